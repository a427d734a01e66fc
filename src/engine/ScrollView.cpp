/*
 * Moves a content element inside a viewport by dragging, lets it glide on after release and holds
 * it at the viewport's edges. The pointer handlers start, follow and end a drag, while LateUpdate
 * turns the content's movement into a velocity during the drag and spends that velocity
 * afterwards. Bounds are compared in the viewport's local space, and the resulting offset is
 * converted to the space of the content's parent before anchoredPosition changes.
 */
#include "engine/ScrollView.h"

#include <cmath>

namespace engine {

namespace {
constexpr float STOP_SPEED = 1.0f;  // units per second under which inertia stops
}

Element* ScrollView::View() const {
  if (Element* v = viewport.get()) return v;
  return element();
}

// Maps the content's four corners into the viewport's space and takes the smallest box around
// them, so scaled or rotated content still gives an upright rectangle. Returns false and leaves
// `out` untouched when there is no content.
bool ScrollView::GetBounds(Bounds& out) const {
  Element* c = content.get();
  Element* view = View();
  if (!c || !view) return false;
  Vec2 corners[4];
  c->GetWorldCorners(corners);
  Vec2 mn = view->ScreenToLocal(corners[0]), mx = mn;
  for (int i = 1; i < 4; ++i) {
    Vec2 p = view->ScreenToLocal(corners[i]);
    mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
    mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
  }
  out.content = Rect::MinMax(mn, mx);
  out.view = view->rect();
  return true;
}

// Mapping both the origin and the delta and subtracting cancels the translation between the two
// spaces and keeps only scale and rotation. If the parent is scaled by 2 relative to the viewport,
// a delta of 10 moves the content by 5.
void ScrollView::MoveContent(Vec2 viewDelta) {
  Element* c = content.get();
  Element* view = View();
  if (!c || !view || !c->parent()) return;
  Element* parent = c->parent();
  Vec2 a = parent->ScreenToLocal(view->LocalToScreen({0, 0}));
  Vec2 b = parent->ScreenToLocal(view->LocalToScreen(viewDelta));
  c->anchoredPosition += b - a;
}

// Content larger than the view may leave no gap at either edge: with a view from 0 to 100 and
// content from 20 to 320, the x offset is -20. An axis with scrolling turned off keeps 0.
Vec2 ScrollView::ClampOffset(const Bounds& b) const {
  Vec2 off;
  if (horizontal) {
    if (b.content.width > b.view.width) {
      if (b.content.xMin() > b.view.xMin()) off.x = b.view.xMin() - b.content.xMin();
      else if (b.content.xMax() < b.view.xMax()) off.x = b.view.xMax() - b.content.xMax();
    } else {
      off.x = b.view.xMin() - b.content.xMin();  // short content sits at the left
    }
  }
  if (vertical) {
    if (b.content.height > b.view.height) {
      if (b.content.yMin() > b.view.yMin()) off.y = b.view.yMin() - b.content.yMin();
      else if (b.content.yMax() < b.view.yMax()) off.y = b.view.yMax() - b.content.yMax();
    } else {
      off.y = b.view.yMax() - b.content.yMax();  // short content sits at the top
    }
  }
  return off;
}

void ScrollView::Clamp() {
  Bounds b;
  if (!GetBounds(b)) return;
  Vec2 off = ClampOffset(b);
  if (std::abs(off.x) > 1e-3f || std::abs(off.y) > 1e-3f) MoveContent(off);
}

Vec2 ScrollView::normalizedPosition() const {
  Bounds b;
  if (!GetBounds(b)) return {0, 0};
  float rangeX = b.content.width - b.view.width, rangeY = b.content.height - b.view.height;
  float x = rangeX > 0 ? engine::Clamp((b.view.xMin() - b.content.xMin()) / rangeX, 0, 1) : 0;
  // Without a range y reads 1, matching short content that sits at the top.
  float y = rangeY > 0 ? engine::Clamp((b.view.yMin() - b.content.yMin()) / rangeY, 0, 1) : 1;
  return {x, y};
}

void ScrollView::SetNormalizedPosition(Vec2 p) {
  Bounds b;
  if (!GetBounds(b)) return;
  m_velocity = {};
  float rangeX = b.content.width - b.view.width, rangeY = b.content.height - b.view.height;
  Vec2 off;
  // With content 300 wide and a view of 100 the range is 200, so 0.5 puts the content's left edge
  // 100 left of the view's.
  if (rangeX > 0) off.x = (b.view.xMin() - engine::Clamp(p.x, 0, 1) * rangeX) - b.content.xMin();
  if (rangeY > 0) off.y = (b.view.yMin() - engine::Clamp(p.y, 0, 1) * rangeY) - b.content.yMin();
  MoveContent(off);
}

void ScrollView::OnBeginDrag(PointerEventData& data) {
  Element* c = content.get();
  Element* view = View();
  if (!c || !view) return;
  m_dragging = true;
  m_velocity = {};
  m_dragStartPointer = view->ScreenToLocal(data.position);
  m_dragStartContent = c->anchoredPosition;
  m_lastContentPos = c->anchoredPosition;
}

void ScrollView::OnDrag(PointerEventData& data) {
  Element* c = content.get();
  Element* view = View();
  if (!m_dragging || !c || !view) return;
  // Measured from the drag's start rather than the last event, so after pulling 50 past an end the
  // finger must come back those 50 before the content moves again.
  Vec2 d = view->ScreenToLocal(data.position) - m_dragStartPointer;
  if (!horizontal) d.x = 0;
  if (!vertical) d.y = 0;
  // Follow the finger from where the drag began, stopping at the ends.
  c->anchoredPosition = m_dragStartContent;
  MoveContent(d);
  Clamp();
}

void ScrollView::OnEndDrag(PointerEventData&) { m_dragging = false; }

float ScrollView::CanvasSpeed() const {
  Element* c = content.get();
  Element* parent = c ? c->parent() : nullptr;
  if (!parent) return 0;
  return (parent->LocalToScreen(m_velocity) - parent->LocalToScreen({0, 0})).Length();
}

void ScrollView::OnPressInside(PointerEventData& data) {
  if (m_dragging || (m_velocity.x == 0 && m_velocity.y == 0)) return;
  // Read before the velocity is cleared, since CanvasSpeed works from it.
  const bool fast = CanvasSpeed() > tapThroughSpeed;
  m_velocity = {};
  if (!fast) return;
  // The press was for stopping; the finger may still drag the content on from here.
  data.eligibleForClick = false;
  data.pointerDrag = element();
}

void ScrollView::LateUpdate(float dt) {
  Element* c = content.get();
  if (!c || dt <= 0) return;
  if (m_dragging) {
    Vec2 v = (c->anchoredPosition - m_lastContentPos) / dt;
    // At 60 frames a second each frame blends in about a sixth of the new speed, which evens out
    // uneven pointer events. A finger held still feeds in zeros, so a pause before release fades
    // the glide.
    m_velocity = Lerp(m_velocity, v, std::min(1.0f, dt * 10));
    m_lastContentPos = c->anchoredPosition;
    return;
  }
  if (m_velocity.x != 0 || m_velocity.y != 0) {
    // The power of dt keeps the slowdown independent of the frame rate: 0.135 becomes about 0.967
    // per frame at 60 frames a second.
    m_velocity = m_velocity * std::pow(decelerationRate, dt);
    if (!horizontal || std::abs(m_velocity.x) < STOP_SPEED) m_velocity.x = 0;
    if (!vertical || std::abs(m_velocity.y) < STOP_SPEED) m_velocity.y = 0;
    c->anchoredPosition += m_velocity * dt;
  }
  // Taken after the glide step, so the difference below holds only what Clamp corrected. Clamp
  // runs at rest too, which pulls the content back after a size change.
  Vec2 before = c->anchoredPosition;
  Clamp();
  // Hitting an end stops the motion along that axis.
  Vec2 moved = c->anchoredPosition - before;
  if (std::abs(moved.x) > 1e-3f) m_velocity.x = 0;
  if (std::abs(moved.y) > 1e-3f) m_velocity.y = 0;
}

}  // namespace engine
