#pragma once
// The flood fill both painting editors share, on pictures and on tile grids alike: from a start
// position it changes every position of the start's value that is connected to it through
// left, right, down and up steps.
#include <deque>
#include <vector>

#include "draw/GridPosition.h"

namespace draw {

// `get(x, y)` reads and `set(x, y, value)` writes a position of a width x height grid.
// Returns false when nothing changed: a start outside the grid, or one that already holds
// `fill`.
template <class Value, class Get, class Set>
bool FloodFill(int width, int height, int startX, int startY, const Value& fill, Get get, Set set) {
  auto inside = [&](int x, int y) { return x >= 0 && x < width && y >= 0 && y < height; };
  if (!inside(startX, startY)) return false;
  const Value target = get(startX, startY);
  if (target == fill) return false;

  std::vector<bool> visited(size_t(width) * size_t(height), false);
  std::deque<GridPosition> queue{{startX, startY}};
  while (!queue.empty()) {
    const GridPosition p = queue.front();
    queue.pop_front();
    // Borders, and positions queued more than once that are already filled.
    if (!(get(p.x, p.y) == target)) continue;
    set(p.x, p.y, fill);
    visited[size_t(p.x + p.y * width)] = true;
    const GridPosition neighbours[4] = {{p.x - 1, p.y}, {p.x + 1, p.y}, {p.x, p.y - 1}, {p.x, p.y + 1}};
    for (const GridPosition& n : neighbours)
      if (inside(n.x, n.y) && !visited[size_t(n.x + n.y * width)]) queue.push_back(n);
  }
  return true;
}

}  // namespace draw
