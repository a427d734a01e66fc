#pragma once
// A whole picture or tile grid kept by an edit so that undo is one write: each distinct value
// once, and per position the index of its value. A drawing uses few colours or tiles, so this
// is a fraction of the plain array (a grid of 169 tile ids is 2,704 bytes plain, about 250
// kept this way), which keeps long histories small. With more than 256 distinct values the
// values are kept plainly.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace draw {

template <class T>
class GridSnapshot {
 public:
  GridSnapshot() = default;
  explicit GridSnapshot(const std::vector<T>& values) {
    m_index.reserve(values.size());
    for (const T& v : values) {
      auto it = std::find(m_distinct.begin(), m_distinct.end(), v);
      if (it == m_distinct.end()) {
        if (m_distinct.size() == 256) {  // one byte per position no longer tells them apart
          m_distinct = values;
          m_index.clear();
          break;
        }
        it = m_distinct.insert(m_distinct.end(), v);
      }
      m_index.push_back(uint8_t(it - m_distinct.begin()));
    }
    m_distinct.shrink_to_fit();
    m_index.shrink_to_fit();
  }

  std::vector<T> Values() const {
    if (m_index.empty()) return m_distinct;
    std::vector<T> values;
    values.reserve(m_index.size());
    for (uint8_t i : m_index) values.push_back(m_distinct[i]);
    return values;
  }

 private:
  std::vector<T> m_distinct;
  std::vector<uint8_t> m_index;  // empty: m_distinct holds every value
};

}  // namespace draw
