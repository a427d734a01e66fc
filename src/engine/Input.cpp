#include "engine/Input.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/DrawOrder.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Graphic.h"
#include "engine/Selectable.h"
#include "engine/TextInput.h"

namespace engine {

namespace {

bool WantsEvents(const Component* c) { return c->enabled() && !c->IsDestroying(); }

// The components of one element that handle T.
template <class T>
std::vector<Ref<Component>> HandlersOn(Element* e) {
  std::vector<Ref<Component>> out;
  if (!e || !e->activeInHierarchy()) return out;
  for (auto& c : e->components())
    if (WantsEvents(c.get()) && dynamic_cast<T*>(c.get())) out.emplace_back(c.get());
  return out;
}

// The nearest element, from `e` upwards, with a component that handles T.
template <class T>
Element* FindHandler(Element* e) {
  for (; e; e = e->parent()) {
    if (!e->activeInHierarchy()) continue;
    for (auto& c : e->components())
      if (WantsEvents(c.get()) && dynamic_cast<T*>(c.get())) return e;
  }
  return nullptr;
}

// A control that is not interactable is still found (it covers what lies beneath) but is
// handed nothing: the one place where controls are switched off for the pointer.
bool Interactable(const Component* c) {
  auto* s = dynamic_cast<const Selectable*>(c);
  return !s || s->IsInteractable();
}

// Calls every handler of T on the element. Handlers may destroy or disable each other.
template <class T, class F>
void Send(Element* e, F call) {
  for (auto& r : HandlersOn<T>(e)) {
    Component* c = r.get();
    if (!c || !WantsEvents(c) || !Interactable(c)) continue;
    call(*dynamic_cast<T*>(c));
  }
}

bool RaycastTarget(const Element* e) {
  for (auto& c : e->components())
    if (c->kind() == Component::Kind::Graphic && c->enabled() && static_cast<const Graphic*>(c.get())->raycastTarget)
      return true;
  return false;
}

// The threshold of the drag handlers on the element (the smallest), or the default.
float ThresholdOf(Element* drag, float fallback) {
  float threshold = -1;
  if (drag)
    for (auto& r : HandlersOn<IDragHandler>(drag)) {
      float t = dynamic_cast<IDragHandler*>(r.get())->DragThreshold();
      threshold = threshold < 0 ? t : std::min(threshold, t);
    }
  return threshold < 0 ? fallback : threshold;
}

// Within the bounds of a turned rectangle, give or take a rounding step, so that the exact test
// after it never misses a point.
bool NearBounds(const Rect& bounds, Vec2 p) {
  constexpr float slack = 0.01f;
  return p.x >= bounds.xMin() - slack && p.x <= bounds.xMax() + slack && p.y >= bounds.yMin() - slack &&
         p.y <= bounds.yMax() + slack;
}

}  // namespace

float DefaultDragThreshold() {
  return Engine::Exists() ? Engine::Instance().input().defaultDragThreshold() : FALLBACK_DRAG_THRESHOLD;
}

float IDragHandler::DragThreshold() const { return DefaultDragThreshold(); }

Element* HitTest(Vec2 p) {
  if (!Engine::Exists()) return nullptr;
  auto& layers = Engine::Instance().HitOrder().Layers();
  for (auto l = layers.rbegin(); l != layers.rend(); ++l) {
    auto& ops = (*l)->ops;
    for (auto op = ops.rbegin(); op != ops.rend(); ++op) {
      if (op->kind != detail::DrawOp::Graphics || op->hitsPassThrough) continue;
      if (op->clipped && !op->clip.Contains(p)) continue;
      if (!NearBounds(op->bounds, p)) continue;  // a cheap first look
      if (!op->world.Invertible()) continue;  // a zero scale covers nothing
      if (!op->rect.Contains(op->world.Inverse().Apply(p))) continue;
      Element* e = op->element;
      if (!RaycastTarget(e)) continue;
      // Several events can arrive in one slow frame: what is going away at its end still
      // covers what lies beneath, but takes no more input.
      for (const Element* a = e; a; a = a->parent())
        if (a->IsDestroying()) return nullptr;
      return e;
    }
  }
  return nullptr;
}

// --- feeding ----------------------------------------------------------------------------

void Input::PointerDown(Vec2 p) { m_queue.push_back({Queued::Down, p, {}}); }
void Input::PointerMove(Vec2 p) { m_queue.push_back({Queued::Move, p, {}}); }
void Input::PointerUp(Vec2 p) { m_queue.push_back({Queued::Up, p, {}}); }
void Input::BackKeyDown() { m_queue.push_back({Queued::BackDown, {}, {}}); }
void Input::BackKeyUp() { m_pendingBackUp = true; }
void Input::TypeText(const std::string& utf8) {
  if (!utf8.empty()) m_queue.push_back({Queued::Type, {}, utf8});
}
void Input::ComposeText(const std::string& utf8) { m_queue.push_back({Queued::Compose, {}, utf8}); }
void Input::Backspace() { m_queue.push_back({Queued::Backspace, {}, {}}); }
void Input::Return() { m_queue.push_back({Queued::Return, {}, {}}); }

void Input::BeginFrame() {
  m_downThisFrame = m_upThisFrame = false;
  m_backDown = false;
  m_backUp = std::exchange(m_pendingBackUp, false);
}

void Input::ProcessEvents() {
  // Handlers may queue more events; those wait for the next frame.
  std::vector<Queued> events;
  events.swap(m_queue);
  for (const Queued& q : events) {
    switch (q.kind) {
      case Queued::Down: RouteDown(q.pos); break;
      case Queued::Move: RouteMove(q.pos); break;
      case Queued::Up: RouteUp(q.pos); break;
      case Queued::BackDown: RouteBackDown(); break;
      // Keys with no field focused go nowhere.
      case Queued::Type:
        if (TextInput* field = TextInput::Focused()) field->Type(q.text);
        break;
      case Queued::Compose:
        if (TextInput* field = TextInput::Focused()) field->Compose(q.text);
        break;
      case Queued::Backspace:
        if (TextInput* field = TextInput::Focused()) field->Backspace();
        break;
      case Queued::Return:
        if (TextInput* field = TextInput::Focused()) field->DeactivateInputField();
        break;
    }
  }
}

// The back key ends an open text edit first and goes no further: the screen beneath would
// otherwise run its back action (and save) before the field has handed over its text.
void Input::RouteBackDown() {
  if (TextInput* field = TextInput::Focused()) field->DeactivateInputField();
  else m_backDown = true;
}

// --- routing ----------------------------------------------------------------------------

void Input::UpdateHover(Vec2 p) {
  Element* hit = HitTest(p);
  m_data.rawHit = hit;
  // Enter and exit go by the whole chain that got enter, not by the last hit alone: when that
  // element is destroyed its ancestors are still entered and must not be entered again.
  std::vector<Ref<Element>> chain;
  for (Element* e = hit; e; e = e->parent()) chain.emplace_back(e);
  auto contains = [](const std::vector<Ref<Element>>& list, const Element* e) {
    for (auto& r : list)
      if (r.get() == e) return true;
    return false;
  };
  std::vector<Ref<Element>> exits, enters;
  for (auto& r : m_hovered)
    if (Element* e = r.get(); e && !contains(chain, e)) exits.push_back(r);
  for (auto& r : chain)
    if (!contains(m_hovered, r.get())) enters.push_back(r);
  m_hovered = chain;
  for (auto& r : exits)
    if (Element* e = r.get()) Send<IPointerExitHandler>(e, [&](IPointerExitHandler& h) { h.OnPointerExit(m_data); });
  m_data.pointerEnter = hit;
  for (auto& r : enters)
    if (Element* e = r.get()) Send<IPointerEnterHandler>(e, [&](IPointerEnterHandler& h) { h.OnPointerEnter(m_data); });
}

void Input::RouteDown(Vec2 p) {
  m_data.delta = p - m_position;
  m_position = p;
  m_pressed = true;
  m_downThisFrame = true;
  m_data.position = p;
  m_data.pressPosition = p;
  m_data.dragging = false;
  UpdateHover(p);
  Element* hit = m_data.rawHit.get();

  Element* down = FindHandler<IPointerDownHandler>(hit);
  Element* click = FindHandler<IPointerClickHandler>(hit);
  Element* drag = FindHandler<IDragHandler>(hit);
  if (!drag) drag = FindHandler<IBeginDragHandler>(hit);
  m_data.pointerDrag = drag;
  m_data.eligibleForClick = true;
  std::vector<Ref<Element>> holders;
  for (Element* e = hit; e; e = e->parent()) holders.emplace_back(e);
  for (auto& r : holders)
    if (Element* e = r.get()) Send<IPressInsideHandler>(e, [&](IPressInsideHandler& h) { h.OnPressInside(m_data); });
  if (!m_data.eligibleForClick) down = click = nullptr;
  m_data.pointerPress = down ? down : click;
  m_pressHadDrag = m_data.pointerDrag.get() != nullptr;
  m_clickTarget = click;
  if (down) Send<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(m_data); });
}

void Input::RouteMove(Vec2 p) {
  m_data.delta = p - m_position;
  m_position = p;
  m_data.position = p;
  UpdateHover(p);
  if (!m_pressed) return;
  Element* drag = m_data.pointerDrag.get();
  if (drag) m_pressHadDrag = true;  // a press handler may hand the drag on
  if (!m_pressHadDrag) return;
  if (!m_data.dragging) {
    if ((p - m_data.pressPosition).Length() <= ThresholdOf(drag, m_defaultDragThreshold)) return;
    // From here on no click, even when the dragged element went away before the drag began.
    m_data.dragging = true;
    if (!drag) return;
    Send<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(m_data); });
    drag = m_data.pointerDrag.get();
  }
  if (drag) Send<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(m_data); });
}

void Input::RouteUp(Vec2 p) {
  m_data.delta = p - m_position;
  m_position = p;
  m_pressed = false;
  m_upThisFrame = true;
  m_data.position = p;
  Element* hit = HitTest(p);
  m_data.rawHit = hit;
  Ref<Element> clickAtRelease(FindHandler<IPointerClickHandler>(hit));

  // The press gets its release wherever the pointer is now.
  if (Element* press = m_data.pointerPress.get())
    Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(m_data); });
  if (m_data.dragging)
    if (Element* drag = m_data.pointerDrag.get())
      Send<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(m_data); });
  if (!m_data.dragging)
    if (Element* click = m_clickTarget.get(); click && click == clickAtRelease.get())
      Send<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(m_data); });

  m_data.dragging = false;
  m_data.pointerPress = nullptr;
  m_data.pointerDrag = nullptr;
  m_pressHadDrag = false;
  m_clickTarget = nullptr;
  UpdateHover(p);
}

void Input::OtherFingerDown(int64_t id, Vec2 canvasPos) {
  OtherFingerUp(id);
  m_otherFingers.push_back({id, canvasPos});
}

void Input::OtherFingerMove(int64_t id, Vec2 canvasPos) {
  for (Finger& f : m_otherFingers)
    if (f.id == id) f.position = canvasPos;
}

void Input::OtherFingerUp(int64_t id) {
  std::erase_if(m_otherFingers, [id](const Finger& f) { return f.id == id; });
}

}  // namespace engine
