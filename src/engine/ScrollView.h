#pragma once
// Scroll view: drags move `content` inside `viewport` (which should carry a Mask so the content
// is clipped), horizontally and/or vertically, kept within bounds. Buttons inside still get
// clicks unless the pointer moved far enough to start a drag. A released drag glides on and
// slows down; any press inside stops it, so what the finger pressed stays under it until the
// release. A press on content still going faster than `tapThroughSpeed` only stops it, as on
// every touch screen: nobody aims at an item flying by. On content slower than that the press is
// a tap on what it landed on as well, since a drift that slow looks like standing still.
#include "engine/Component.h"
#include "engine/Input.h"

namespace engine {

class ScrollView : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IPressInsideHandler {
 public:
  Ref<Element> content;
  Ref<Element> viewport;   // defaults to the element itself
  bool horizontal = false;
  bool vertical = true;
  float decelerationRate = 0.135f;  // velocity kept per second after release
  // Canvas units a second, about a fifth of the canvas's width: slower, content moves under 7
  // units a frame and less than half of a 100-unit button in the tenth of a second a finger
  // takes to come down, so the press lands where it was aimed.
  float tapThroughSpeed = 400;

  // 0..1 per axis: 0 = left / bottom end shown, 1 = right / top end shown.
  Vec2 normalizedPosition() const;
  void SetNormalizedPosition(Vec2 p);

  void OnBeginDrag(PointerEventData&) override;
  void OnDrag(PointerEventData&) override;
  void OnEndDrag(PointerEventData&) override;
  void OnPressInside(PointerEventData&) override;
  void LateUpdate(float dt) override;

 private:
  struct Bounds {
    Rect view;     // viewport rectangle, in the viewport's local space
    Rect content;  // content's bounds, in the same space
  };
  bool GetBounds(Bounds& out) const;
  Element* View() const;
  // Moves the content by a distance in the viewport's local space.
  void MoveContent(Vec2 viewDelta);
  // Viewport-space offset that brings the content back within bounds.
  Vec2 ClampOffset(const Bounds& b) const;
  void Clamp();
  // The glide's speed in canvas units a second.
  float CanvasSpeed() const;
  Vec2 m_velocity;  // viewport units per second
  bool m_dragging = false;
  Vec2 m_dragStartPointer;   // viewport space
  Vec2 m_dragStartContent;   // content's anchoredPosition at the drag start
  Vec2 m_lastContentPos;     // for the drag velocity
};

}  // namespace engine
