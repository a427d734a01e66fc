#pragma once

namespace draw {

// A pixel of a picture or a cell of a grid: x from the left, y from the bottom.
struct GridPosition {
  int x = 0;
  int y = 0;
  bool operator==(const GridPosition&) const = default;
};

}  // namespace draw
