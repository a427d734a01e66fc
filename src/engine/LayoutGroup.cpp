/*
 * Computes sizes and positions for the children of row, column and grid groups. A subtree is first
 * walked into a list of groups, children before parents, and then each group measures its active
 * children, resizes its own element if asked, and writes every child's anchors, size and position
 * through Place. The order matters: a group that fits its content changes its size, which its
 * parent reads afterwards.
 */
#include "engine/LayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

// Puts the child's rectangle with its top-left corner at `offset` from the group's top-left
// corner (x to the right, y downwards), keeping `size`.
void Place(Element* child, Vec2 offset, Vec2 size) {
  // Both anchors sit on the parent's top-left corner, so sizeDelta is the whole size and y is
  // negative downwards. Offset (10, 20), size (100, 50) and a centred pivot give the position (60,
  // -45), which is where the pivot lies.
  child->anchorMin = child->anchorMax = {0, 1};
  child->sizeDelta = size;
  child->anchoredPosition = {offset.x + child->pivot.x * size.x, -offset.y - (1 - child->pivot.y) * size.y};
}

float AlignOffset(ChildAlign align, float room) {
  // Content larger than the group stays at the start and runs over the end, whatever the
  // alignment.
  if (room <= 0) return 0;
  switch (align) {
    case ChildAlign::Start: return 0;
    case ChildAlign::Center: return room * 0.5f;
    case ChildAlign::End: return room;
  }
  return 0;
}

void ActiveChildren(const Element* e, std::vector<Element*>& out) {
  for (auto& c : e->children())
    if (c->activeSelf() && !c->IsDestroying()) out.push_back(c.get());
}

}  // namespace

void detail::CollectLayouts(Element* e, std::vector<Ref<Component>>& out) {
  if (!e->activeSelf()) return;
  for (auto& ch : e->children()) CollectLayouts(ch.get(), out);
  for (auto& c : e->components())
    if (c->enabled() && c->kind() == Component::Kind::LayoutGroup) out.emplace_back(c.get());
}

void LayoutNow(Element* subtree) {
  if (!subtree) return;
  detail::TreeChanged();  // sizes and places move at once: a walk cached this frame is out of date
  std::vector<Ref<Component>> groups;
  detail::CollectLayouts(subtree, groups);
  detail::Layout(groups);
}

void detail::Layout(const std::vector<Ref<Component>>& groups) {
  // Activity is checked again here because the list may be older than the current state. The cast
  // relies on the list holding only LayoutGroup components, as CollectLayouts fills it.
  for (auto& r : groups) {
    Component* c = r.get();  // a layout may not destroy, but stay safe
    if (c && c->isActiveAndEnabled()) static_cast<LayoutGroup*>(c)->Layout();
  }
}

void LinearLayoutGroup::Layout() {
  Element* e = element();
  if (!e) return;
  std::vector<Element*> kids;
  ActiveChildren(e, kids);
  const bool h = IsHorizontal();
  // Main axis index 0, cross axis 1, whatever the direction.
  auto main = [h](Vec2 v) { return h ? v.x : v.y; };
  auto cross = [h](Vec2 v) { return h ? v.y : v.x; };
  auto make = [h](float m, float c) { return h ? Vec2{m, c} : Vec2{c, m}; };
  const float padMainStart = h ? padding.left : padding.top;
  const float padMainEnd = h ? padding.right : padding.bottom;
  const float padCrossStart = h ? padding.top : padding.left;
  const float padCrossEnd = h ? padding.bottom : padding.right;

  // Sizes are taken before SetSize and Place run, so later steps work from one measurement even if
  // resizing the group would alter a child.
  std::vector<Vec2> sizes;
  sizes.reserve(kids.size());
  float total = 0, largest = 0;
  for (Element* k : kids) {
    Vec2 s = k->size();
    sizes.push_back(s);
    total += main(s);
    largest = std::max(largest, cross(s));
  }
  // Without the check, size() - 1 would wrap to a huge number for an empty group. Two children of
  // 100 with spacing 20 total 220; with padding of 10 at each end a fitted group is 240 long and
  // places them at 10 and 130.
  if (!kids.empty()) total += spacing * float(kids.size() - 1);

  Vec2 own = e->size();
  float ownMain = main(own), ownCross = cross(own);
  if (fitToContent) ownMain = padMainStart + total + padMainEnd;
  if (fitCrossToContent) ownCross = padCrossStart + largest + padCrossEnd;
  if (fitToContent || fitCrossToContent) e->SetSize(make(ownMain, ownCross));

  float room = ownCross - padCrossStart - padCrossEnd;
  float cursor = padMainStart + AlignOffset(mainAlignment, ownMain - padMainStart - padMainEnd - total);
  for (size_t i = 0; i < kids.size(); ++i) {
    Vec2 s = sizes[i];
    // A stretched child takes all the room, so its alignment offset is 0; padding wider than the
    // group gives size 0 instead of a negative one.
    if (controlChildCrossSize) s = make(main(s), std::max(0.0f, room));
    float at = padCrossStart + AlignOffset(childAlignment, room - cross(s));
    Place(kids[i], make(cursor, at), s);
    cursor += main(s) + spacing;
  }
}

void GridLayoutGroup::Layout() {
  Element* e = element();
  if (!e) return;
  std::vector<Element*> kids;
  ActiveChildren(e, kids);
  Vec2 own = e->size();
  int cols = columns;
  if (cols <= 0) {
    float inner = own.x - padding.left - padding.right;
    // n cells have n - 1 gaps, so one more gap is added to divide evenly: 640 wide with cells of
    // 200 and gaps of 20 gives 660 / 220 = 3. The small addition keeps rounding from losing a
    // column that fits exactly, and at least one column keeps the divisions below valid.
    cols = std::max(1, int(std::floor((inner + spacing.x) / (cellSize.x + spacing.x) + 1e-4f)));
  }
  // Rounds up: 7 children in 3 columns need 3 rows. An empty grid has none, and its fitted height
  // is the padding alone.
  int rows = kids.empty() ? 0 : (int(kids.size()) + cols - 1) / cols;
  if (fitToContent) {
    float height = padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
    e->SetSize({own.x, height});
  }
  for (size_t i = 0; i < kids.size(); ++i) {
    // Index 4 in 3 columns lands in column 1, row 1. Each child takes cellSize, whatever its own
    // size was.
    int col = int(i) % cols, row = int(i) / cols;
    Place(kids[i], {padding.left + col * (cellSize.x + spacing.x), padding.top + row * (cellSize.y + spacing.y)},
          cellSize);
  }
}

}  // namespace engine
