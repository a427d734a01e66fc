#pragma once
// Pointer routing. A press hit-tests the live tree (topmost drawn element first) for the
// topmost element with an active Graphic whose raycastTarget is set, inside every clipping
// mask above it; each event then goes to the nearest element, from the hit upwards, that has a
// component handling that event. The element that took the press gets the release, even when
// the pointer is released elsewhere; a drag that began on an element keeps reporting to it.
// A click goes to the nearest click handler above the pressed point, on release, when the
// release point finds that same handler and no drag began (the press handler may be another,
// e.g. a scroll view above a button). Before any of that, the elements holding the hit may take
// the press for themselves (IPressInsideHandler: a press that stops a fast fling is no tap).
// Mouse and the first touch finger are the primary pointer.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class Element;

struct PointerEventData {
  int pointerId = 0;
  Vec2 position;        // canvas units
  Vec2 delta;           // movement since the last event
  Vec2 pressPosition;
  bool dragging = false;
  Ref<Element> pointerPress;   // element that got the press
  Ref<Element> pointerDrag;    // element that gets the drag events
  Ref<Element> pointerEnter;   // element under the pointer
  Ref<Element> rawHit;         // topmost hit element, before looking for handlers
  bool eligibleForClick = true;  // cleared by a press-inside handler that takes the press
};

struct IPointerDownHandler { virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData&) = 0; };
struct IPointerUpHandler { virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData&) = 0; };
struct IPointerEnterHandler { virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData&) = 0; };
struct IPointerExitHandler { virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData&) = 0; };
struct IPointerClickHandler { virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData&) = 0; };
struct IBeginDragHandler { virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData&) = 0; };
struct IDragHandler {
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData&) = 0;
  // Canvas units the pointer must move from its press before this handler's drag begins:
  // the display's default unless a handler wants another (a pan tool drags at once, 0).
  virtual float DragThreshold() const;
};
struct IEndDragHandler { virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData&) = 0; };
// Told of every press that lands inside its element (the hit or a child of it), before the
// press is handed to anything: a scroll view stops its fling there. A handler that takes the
// press for itself clears `eligibleForClick` (nothing then gets the press or its click) and may
// set `pointerDrag` to its own element, so that the same finger can drag on.
struct IPressInsideHandler {
  virtual ~IPressInsideHandler() = default;
  virtual void OnPressInside(PointerEventData&) = 0;
};

// How far a pointer must move before a press becomes a drag: about 2 mm on the display, so a
// child's wobbling tap stays a tap on any screen; 32 canvas units when the display does not
// tell its density (headless, some desktops).
constexpr float DRAG_THRESHOLD_MM = 2.0f;
constexpr float FALLBACK_DRAG_THRESHOLD = 32.0f;
// The display's default threshold in canvas units (the running engine's; the fallback without one).
float DefaultDragThreshold();

class Input {
 public:
  // --- state read by components ---
  Vec2 pointerPosition() const { return m_position; }
  bool pointerPressed() const { return m_pressed; }
  bool pointerDownThisFrame() const { return m_downThisFrame; }
  bool pointerUpThisFrame() const { return m_upThisFrame; }
  // Back key went down this frame and no focused text field took it.
  bool backDown() const { return m_backDown; }
  bool backUp() const { return m_backUp; }         // back key came up this frame

  // --- feeding (the engine from SDL events; tests directly), canvas units ---
  // Pointer events, the back key going down, typed text, Backspace and Return are routed in the
  // order they came: an on-screen keyboard may send a burst of them within one frame, and each
  // reaches the text field focused at that moment.
  void PointerDown(Vec2 canvasPos);
  void PointerMove(Vec2 canvasPos);
  void PointerUp(Vec2 canvasPos);
  void BackKeyDown();
  void BackKeyUp();
  void TypeText(const std::string& utf8);
  void ComposeText(const std::string& utf8);  // a keyboard's composition so far (empty: cancelled)
  void Backspace();
  void Return();
  // Touch fingers down besides the one that is the pointer, in the order they came down: where
  // each is now, for gestures of two fingers. They hit nothing and send no events.
  struct Finger {
    int64_t id = 0;
    Vec2 position;  // canvas units
  };
  const std::vector<Finger>& otherFingers() const { return m_otherFingers; }
  void OtherFingerDown(int64_t id, Vec2 canvasPos);
  void OtherFingerMove(int64_t id, Vec2 canvasPos);
  void OtherFingerUp(int64_t id);

  // Canvas units of the default drag threshold (the engine sets it from the display).
  void SetDefaultDragThreshold(float units) { m_defaultDragThreshold = units; }
  float defaultDragThreshold() const { return m_defaultDragThreshold; }

  // Events fed since the last frame began, waiting for the next one.
  bool HasPending() const { return !m_queue.empty() || m_pendingBackUp; }

  // Engine internals: route queued events at the start of a frame; clear per-frame flags.
  void BeginFrame();
  void ProcessEvents();
  const PointerEventData& pointer() const { return m_data; }

 private:
  struct Queued {
    enum Kind { Down, Move, Up, BackDown, Type, Compose, Backspace, Return } kind;
    Vec2 pos;          // the pointer's
    std::string text;  // typed or composed
  };
  void RouteDown(Vec2 p);
  void RouteMove(Vec2 p);
  void RouteUp(Vec2 p);
  void UpdateHover(Vec2 p);
  void RouteBackDown();

  std::vector<Queued> m_queue;
  PointerEventData m_data;
  Ref<Element> m_clickTarget;  // click handler found at the press
  std::vector<Ref<Element>> m_hovered;  // the hit element and its ancestors, which got enter
  bool m_pressHadDrag = false; // the press found a drag handler (it may be gone since)
  float m_defaultDragThreshold = FALLBACK_DRAG_THRESHOLD;
  Vec2 m_position;
  bool m_pressed = false;
  bool m_downThisFrame = false, m_upThisFrame = false;
  bool m_backDown = false, m_backUp = false;
  bool m_pendingBackUp = false;
  std::vector<Finger> m_otherFingers;
};

// Topmost element with a raycast target at the canvas point, or null.
Element* HitTest(Vec2 canvasPoint);

}  // namespace engine
