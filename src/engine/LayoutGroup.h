#pragma once
// Layout groups place their active children in a row (horizontal) or a column (vertical,
// top to bottom) with padding and spacing, in the layout phase of every frame. Children keep
// their own sizes unless the group controls them. With fitToContent the group's own element
// grows to hold its children (the axis of the group, and the other axis too when asked).
#include <vector>

#include "engine/Component.h"

namespace engine {

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

enum class ChildAlign { Start, Center, End };  // across the group's axis (top/left = Start)

// Base of every layout group. The engine lays out every active group once a frame, in the
// layout phase, innermost first; LayoutNow does the same at once for one subtree.
class LayoutGroup : public Component {
 public:
  LayoutGroup() : Component(Kind::LayoutGroup) {}
  Padding padding;
  virtual void Layout() = 0;
};

// Lays out every active layout group in `subtree` (itself included) now, innermost first, so a
// group measures children that are already laid out. For code that changes sizes and reads the
// result in the same frame (a block that grows moves the blocks below it).
void LayoutNow(Element* subtree);

namespace detail {
// The two halves of LayoutNow, for the engine's own layout phase, which keeps the list while
// the tree's structure stays as it is: the active layout groups of a subtree, innermost first
// (a group's children are laid out before the group measures them), and laying them out.
void CollectLayouts(Element* subtree, std::vector<Ref<Component>>& out);
void Layout(const std::vector<Ref<Component>>& groups);
}  // namespace detail

// A row or a column.
class LinearLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  ChildAlign childAlignment = ChildAlign::Start;
  // Along the axis: where the row starts when there is spare room.
  ChildAlign mainAlignment = ChildAlign::Start;
  bool controlChildCrossSize = false;   // stretch children across the axis
  bool fitToContent = false;            // grow along the axis to the content
  bool fitCrossToContent = false;       // grow across the axis to the largest child

  void Layout() override;
  virtual bool IsHorizontal() const = 0;
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
 public:
  bool IsHorizontal() const override { return true; }
};

class VerticalLayoutGroup : public LinearLayoutGroup {
 public:
  bool IsHorizontal() const override { return false; }
};

// Places children in a grid of fixed cell size, rows top to bottom, left to right.
class GridLayoutGroup : public LayoutGroup {
 public:
  Vec2 cellSize{200, 200};
  Vec2 spacing{20, 20};
  int columns = 0;              // 0: as many as fit the width
  bool fitToContent = true;     // grow the height to the rows
  void Layout() override;
};

}  // namespace engine
