#pragma once
// A running 64-bit digest of plain values, folded in one after the other: the same values in
// the same order give the same digest, and almost surely any change gives another. What a frame
// shows is summed up this way, so that a frame that would look like the last one is not drawn.
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>

namespace engine {

class Digest {
 public:
  template <class T>
  void Add(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>, "fold in plain values");
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&value);
    size_t n = sizeof(T);
    for (; n >= 8; n -= 8, bytes += 8) {
      uint64_t word;
      std::memcpy(&word, bytes, 8);
      Mix(word);
    }
    if (n > 0) {
      uint64_t word = 0;
      std::memcpy(&word, bytes, n);
      Mix(word ^ (uint64_t(n) << 56));
    }
  }
  void Add(const std::string& text) { Mix(std::hash<std::string>{}(text) ^ text.size()); }
  uint64_t value() const { return m_value; }

 private:
  void Mix(uint64_t word) {
    m_value = (m_value ^ word) * 0x9E3779B97F4A7C15ull;
    m_value ^= m_value >> 29;
  }
  uint64_t m_value = 0xCBF29CE484222325ull;
};

}  // namespace engine
