#include "support/LookTest.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Graphic.h"
#include "engine/Input.h"
#include "engine/ScrollView.h"
#include "engine/Selectable.h"

namespace testing_support {

using engine::Element;
using engine::Rect;
using engine::Vec2;

namespace {

struct Control {
  const Element* element;
  Rect shown;  // its world rectangle within the masks and viewports above
  bool tappable;
  bool cut = false;  // the clip it lies in cuts it along a way that clip does not scroll
};

// The way a clip lets what it cuts come into view: scrolled there.
struct Scrolls {
  bool x = true, y = true;  // nothing clips yet
};

Rect Intersect(const Rect& a, const Rect& b) {
  const Vec2 mn{std::max(a.xMin(), b.xMin()), std::max(a.yMin(), b.yMin())};
  const Vec2 mx{std::min(a.xMax(), b.xMax()), std::min(a.yMax(), b.yMax())};
  return Rect::MinMax(mn, {std::max(mn.x, mx.x), std::max(mn.y, mx.y)});
}

// A scroll view passes the taps on its content to the controls there: it is no control itself.
bool HandlesPointer(const engine::Component* c) {
  if (dynamic_cast<const engine::ScrollView*>(c)) return false;
  return dynamic_cast<const engine::IPointerClickHandler*>(c) || dynamic_cast<const engine::IPointerDownHandler*>(c) ||
         dynamic_cast<const engine::IBeginDragHandler*>(c) || dynamic_cast<const engine::IDragHandler*>(c);
}

bool Interactable(const engine::Component* c) {
  auto* s = dynamic_cast<const engine::Selectable*>(c);
  return !s || s->IsInteractable();
}

// The scroll view whose viewport is e (the scroll view's own element unless it names another).
const engine::ScrollView* ScrollOf(const Element* e) {
  for (const Element* a = e; a; a = a->parent())
    for (auto& c : a->components())
      if (auto* scroll = dynamic_cast<const engine::ScrollView*>(c.get());
          scroll && scroll->enabled() && (scroll->viewport ? scroll->viewport.get() == e : a == e))
        return scroll;
  return nullptr;
}

// A mask clips what lies inside it, and so does a scroll view's viewport.
bool Clips(const Element* e) {
  for (auto& c : e->components())
    if (c->enabled() && c->kind() == engine::Component::Kind::Mask) return true;
  return ScrollOf(e) != nullptr;
}

constexpr Rect UNCLIPPED{-1e9f, -1e9f, 2e9f, 2e9f};

struct Walk {
  Rect canvas;
  std::vector<Control> controls;
};

bool Contains(const Rect& outer, const Rect& inner) {
  return outer.xMin() <= inner.xMin() && outer.yMin() <= inner.yMin() && outer.xMax() >= inner.xMax() &&
         outer.yMax() >= inner.yMax();
}

// Depth-first, in drawing order. `inControl`: e lies inside a control.
void Collect(const Element* e, Rect view, Scrolls scrolls, float alpha, bool passThrough, bool inControl, Walk& walk) {
  if (!e->activeSelf()) return;
  bool control = false, interactable = false, hit = false;
  for (auto& c : e->components()) {
    if (!c->enabled()) continue;
    if (c->kind() == engine::Component::Kind::Canvas) view = UNCLIPPED;  // a layer of its own
    if (c->kind() == engine::Component::Kind::CanvasGroup) {
      auto* group = static_cast<const engine::CanvasGroup*>(c.get());
      alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
      passThrough = passThrough || !group->blocksRaycasts;
    }
    if (c->kind() == engine::Component::Kind::Graphic && static_cast<const engine::Graphic*>(c.get())->raycastTarget) hit = true;
    if (HandlesPointer(c.get())) {
      control = true;
      interactable = interactable || Interactable(c.get());
    }
  }
  if (alpha <= 0) return;  // faded out, and all inside it
  const Rect shown = Intersect(e->WorldRect(), view);
  const bool seen = shown.width > 0 && shown.height > 0;
  // What a panel drawn in front covers takes no taps: the panel gets them (a folder behind
  // another). So with a backdrop over the whole canvas (a popup's tint), which itself takes
  // only the taps beside what lies in front of it.
  const bool backdrop = hit && !passThrough && Contains(shown, walk.canvas);
  if (seen && hit && !passThrough && (backdrop || !(control || inControl)))
    for (Control& c : walk.controls)
      if (Contains(shown, c.shown)) c.tappable = false;
  if (control && seen) {
    const Rect whole = e->WorldRect();
    const bool cut = (shown.width < whole.width - 0.5f && !scrolls.x) || (shown.height < whole.height - 0.5f && !scrolls.y);
    walk.controls.push_back({e, shown, interactable && !passThrough && !backdrop, cut});
  }
  if (Clips(e)) {
    if (!seen) return;  // all inside it is clipped away
    const Rect whole = e->WorldRect();
    view = shown;
    // A scroll view lets its content come into view its own ways; a mask cuts for good, but what
    // a clip above cuts of the mask itself comes into view as that clip lets it (a code block's
    // mask in the scrolled code).
    if (const engine::ScrollView* scroll = ScrollOf(e))
      scrolls = {scroll->horizontal, scroll->vertical};
    else
      scrolls = {scrolls.x && shown.width < whole.width - 0.5f, scrolls.y && shown.height < whole.height - 0.5f};
  }
  for (auto& child : e->children()) Collect(child.get(), view, scrolls, alpha, passThrough, inControl || control, walk);
}

bool Known(const std::vector<LayoutException>& known, const std::string& shape, const Element* a, const Element* b) {
  for (const LayoutException& k : known) {
    if (!k.shape.empty() && k.shape != shape) continue;
    if (!b && k.control == a->name && k.other.empty()) return true;
    if (b && ((k.control == a->name && k.other == b->name) || (k.control == b->name && k.other == a->name))) return true;
  }
  return false;
}

// "*" stands for any name, "Swatch*" for any that begins with "Swatch", "*Block" for any that
// ends with "Block".
bool Matches(const std::string& pattern, const std::string& name) {
  if (pattern.empty()) return name.empty();
  const size_t n = pattern.size() - 1;
  if (pattern.back() == '*') return name.compare(0, n, pattern, 0, n) == 0;
  if (pattern.front() == '*') return name.size() >= n && name.compare(name.size() - n, n, pattern, 1, n) == 0;
  return pattern == name;
}

bool KnownFinger(const std::vector<FingerException>& known, const std::string& shape, const Element* a, const Element* b) {
  for (const FingerException& k : known) {
    if (!k.shape.empty() && k.shape != shape) continue;
    if (k.control == "*") return true;
    if (!b && Matches(k.control, a->name) && k.other.empty()) return true;
    if (b && !k.other.empty() &&
        ((Matches(k.control, a->name) && Matches(k.other, b->name)) || (Matches(k.control, b->name) && Matches(k.other, a->name))))
      return true;
  }
  return false;
}

// The distance between two rectangles that do not overlap.
float Gap(const Rect& a, const Rect& b) {
  const float dx = std::max({0.0f, b.xMin() - a.xMax(), a.xMin() - b.xMax()});
  const float dy = std::max({0.0f, b.yMin() - a.yMax(), a.yMin() - b.yMax()});
  return std::sqrt(dx * dx + dy * dy);
}

std::string Describe(const Rect& r) {
  std::ostringstream s;
  s << "(" << r.xMin() << ", " << r.yMin() << ") - (" << r.xMax() << ", " << r.yMax() << ")";
  return s.str();
}

}  // namespace

float LookPixelsPerDp(Vec2 shape) {
  for (const LookDevice& d : LOOK_DEVICES)
    if (d.shape == shape) return d.pixelsPerDp;
  return 0;
}

engine::EngineOptions LookOptions(Vec2 shape) {
  engine::EngineOptions options = WindowOptions(int(shape.x), int(shape.y));
  options.displayDpi = engine::DP_PER_INCH * LookPixelsPerDp(shape);
  return options;
}

std::string ShapeName(Vec2 shape) { return std::to_string(int(shape.x)) + "x" + std::to_string(int(shape.y)); }

std::string ShotName(const std::string& what, Vec2 shape) { return what + "_" + ShapeName(shape) + ".png"; }

void ExpectInsideCanvas(const Element* e, const std::string& name) {
  ASSERT_NE(e, nullptr) << "no element named " << name;
  const Rect r = e->WorldRect();
  const Vec2 canvas = engine::Engine::Instance().CanvasSize();
  EXPECT_TRUE(r.xMin() >= 0 && r.yMin() >= 0 && r.xMax() <= canvas.x && r.yMax() <= canvas.y)
      << name << " at " << Describe(r) << " reaches outside the canvas (" << canvas.x << " x " << canvas.y << ")";
}

void ExpectLayoutFits(const Element* root, Vec2 shape, const std::vector<LayoutException>& known) {
  ASSERT_NE(root, nullptr);
  ASSERT_TRUE(root->activeInHierarchy());
  const std::string shapeName = ShapeName(shape);
  const Vec2 canvas = engine::Engine::Instance().CanvasSize();
  constexpr float slack = 0.01f;  // rounding in the layout's sums
  Walk walk{Rect{0, 0, canvas.x, canvas.y}, {}};
  Collect(root, UNCLIPPED, Scrolls{}, 1, false, false, walk);
  const std::vector<Control>& controls = walk.controls;
  for (const Control& c : controls) {
    const Rect& r = c.shown;
    const bool inside = r.xMin() >= -slack && r.yMin() >= -slack && r.xMax() <= canvas.x + slack && r.yMax() <= canvas.y + slack;
    if (!inside && !Known(known, shapeName, c.element, nullptr))
      ADD_FAILURE() << c.element->name << " at " << Describe(r) << " reaches outside the canvas (" << canvas.x << " x "
                    << canvas.y << ") at " << shapeName;
  }
  for (size_t i = 0; i < controls.size(); ++i)
    for (size_t j = i + 1; j < controls.size(); ++j) {
      const Control &a = controls[i], &b = controls[j];
      if (!a.tappable || !b.tappable) continue;
      if (b.element->IsChildOf(a.element) || a.element->IsChildOf(b.element)) continue;
      const Rect both = Intersect(a.shown, b.shown);
      if (both.width <= slack || both.height <= slack) continue;
      if (Known(known, shapeName, a.element, b.element)) continue;
      ADD_FAILURE() << a.element->name << " at " << Describe(a.shown) << " and " << b.element->name << " at "
                    << Describe(b.shown) << " overlap by " << both.width << " x " << both.height << " at " << shapeName;
    }
}

}  // namespace testing_support

namespace testing_support {

void ExpectFingerSized(const Element* root, Vec2 shape, const std::vector<FingerException>& known) {
  ASSERT_NE(root, nullptr);
  ASSERT_TRUE(root->activeInHierarchy());
  const std::string shapeName = ShapeName(shape);
  std::vector<FingerException> lets = known;
  for (const ScreenFingerException& s : FINGER_EXCEPTIONS)
    if (s.screen == root->name) lets.push_back(s.exception);
  const engine::Engine& engine = engine::Engine::Instance();
  const float perDp = engine.UnitsPerDp();
  const Vec2 canvas = engine.CanvasSize();
  constexpr float slack = 0.01f;
  Walk walk{Rect{0, 0, canvas.x, canvas.y}, {}};
  Collect(root, UNCLIPPED, Scrolls{}, 1, false, false, walk);
  std::vector<const Control*> tappable;
  for (const Control& c : walk.controls)
    if (c.tappable) tappable.push_back(&c);
  for (const Control* c : tappable)
    if (c->cut && !KnownFinger(lets, shapeName, c->element, nullptr))
      ADD_FAILURE() << c->element->name << " at " << Describe(c->element->WorldRect()) << " is cut to "
                    << Describe(c->shown) << " by a clip that cannot scroll it into view at " << shapeName << " on "
                    << root->name;
  for (const Control* c : tappable) {
    const Rect r = c->element->WorldRect();  // its whole size, though a viewport shows a part
    if (std::min(r.width, r.height) >= FINGER_DP * perDp - slack || KnownFinger(lets, shapeName, c->element, nullptr)) continue;
    ADD_FAILURE() << c->element->name << " at " << Describe(r) << " is " << r.width / perDp << " x " << r.height / perDp
                  << " dp, under " << FINGER_DP << " dp at " << shapeName << " on " << root->name;
  }
  for (size_t i = 0; i < tappable.size(); ++i)
    for (size_t j = i + 1; j < tappable.size(); ++j) {
      const Control &a = *tappable[i], &b = *tappable[j];
      if (b.element->IsChildOf(a.element) || a.element->IsChildOf(b.element)) continue;
      if (Contains(a.shown, b.shown) || Contains(b.shown, a.shown)) continue;
      const Rect both = Intersect(a.shown, b.shown);
      if (both.width > slack && both.height > slack) continue;  // an overlap, ExpectLayoutFits's
      const float gap = Gap(a.shown, b.shown);
      if (gap >= FINGER_GAP_DP * perDp - slack || KnownFinger(lets, shapeName, a.element, b.element)) continue;
      ADD_FAILURE() << a.element->name << " at " << Describe(a.shown) << " and " << b.element->name << " at "
                    << Describe(b.shown) << " are " << gap / perDp << " dp apart, under " << FINGER_GAP_DP << " dp at "
                    << shapeName << " on " << root->name;
    }
}

// A surface that takes taps as a whole is one control and needs no entry; the character token
// on the scene grid is a stage cell, which the tap alternative (a tap on the cast, then on a
// cell) and the grid's own size serve.
const std::vector<ScreenFingerException> FINGER_EXCEPTIONS = {
    {"SceneEditor", {"", "DragToken", "", "a stage cell: placed by a tap on the cast, then on a cell"}},
};

}  // namespace testing_support
