#pragma once
// Whether a finger can hit the controls of a screen: each at least 48 dp on both sides and at
// least 8 dp from the next, measured in window pixels at a window shape and the display's
// density (pixels per dp). The editors' look tests run it at every shape of FINGER_SHAPES.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Renderer.h"
#include "engine/ScrollView.h"
#include "engine/Selectable.h"
#include "support/LookTest.h"

namespace testing_support {

constexpr float FINGER_DP = 48;
constexpr float FINGER_GAP_DP = 8;

struct FingerShape {
  engine::Vec2 window;  // pixels
  float pxPerDp;
};

// The look shapes with their densities: a 16:9 tablet, a 4:3 tablet, a phone, a phone's browser
// held sideways (CSS pixels).
inline const std::vector<FingerShape> FINGER_SHAPES = {
    {{1920, 1080}, 2.0f}, {{1024, 768}, 1.0f}, {{2340, 1080}, 2.75f}, {{915, 412}, 1.0f}};

inline float PxPerDpAt(engine::Vec2 window) {
  for (const FingerShape& s : FINGER_SHAPES)
    if (s.window == window) return s.pxPerDp;
  return 1;
}

// The controls a finger may aim at under `root`: active elements that take presses, taps or
// drags and are interactable (a scroll view passes its taps on to what it holds), each with
// the part of it a mask above leaves in sight; wholly hidden ones are left out.
struct FingerControl {
  const engine::Element* element;
  engine::Rect shown;
};

inline engine::Rect FingerClip(const engine::Rect& a, const engine::Rect& b) {
  const engine::Vec2 mn{std::max(a.xMin(), b.xMin()), std::max(a.yMin(), b.yMin())};
  const engine::Vec2 mx{std::max(mn.x, std::min(a.xMax(), b.xMax())), std::max(mn.y, std::min(a.yMax(), b.yMax()))};
  return engine::Rect::MinMax(mn, mx);
}

inline void CollectFingerControls(const engine::Element* e, engine::Rect view, std::vector<FingerControl>& out) {
  if (!e->activeSelf()) return;
  bool control = false, clips = false;
  for (auto& c : e->components()) {
    if (!c->enabled()) continue;
    if (c->kind() == engine::Component::Kind::Mask) clips = true;
    if (dynamic_cast<const engine::ScrollView*>(c.get())) continue;
    const bool handles = dynamic_cast<const engine::IPointerClickHandler*>(c.get()) ||
                         dynamic_cast<const engine::IPointerDownHandler*>(c.get()) ||
                         dynamic_cast<const engine::IBeginDragHandler*>(c.get());
    auto* s = dynamic_cast<const engine::Selectable*>(c.get());
    if (handles && (!s || s->IsInteractable())) control = true;
  }
  const engine::Rect shown = FingerClip(e->WorldRect(), view);
  const bool seen = shown.width > 0 && shown.height > 0;
  if (control && seen) out.push_back({e, shown});
  if (clips) {
    if (!seen) return;
    view = shown;
  }
  for (auto& child : e->children()) CollectFingerControls(child.get(), view, out);
}

// Every control under the `roots` (but those named in `exempt`, which have a tap alternative or a
// zoom) is at least 48 dp square and, unless one holds the other, 8 dp from every other.
// Returns how many controls it found.
inline size_t ExpectFingerSized(const std::vector<const engine::Element*>& roots, engine::Vec2 window,
                              const std::vector<std::string>& exempt = {}) {
  const float pxPerUnit = engine::Engine::Instance().renderer().PixelsPerUnit();
  const float dpPerUnit = pxPerUnit / PxPerDpAt(window);
  const std::string shape = std::to_string(int(window.x)) + "x" + std::to_string(int(window.y));
  std::vector<FingerControl> controls;
  for (const engine::Element* root : roots) {
    EXPECT_NE(root, nullptr);
    if (root) CollectFingerControls(root, engine::Rect{-1e9f, -1e9f, 2e9f, 2e9f}, controls);
  }
  auto exempted = [&](const engine::Element* e) {
    return std::find(exempt.begin(), exempt.end(), e->name) != exempt.end();
  };
  constexpr float slack = 0.5f;  // dp of rounding
  for (const FingerControl& control : controls) {
    const engine::Element* c = control.element;
    if (exempted(c)) continue;
    const engine::Rect r = c->WorldRect();  // a control half scrolled away is whole when scrolled back
    EXPECT_GE(std::min(r.width, r.height) * dpPerUnit + slack, FINGER_DP)
        << c->name << " is " << r.width * dpPerUnit << " x " << r.height * dpPerUnit << " dp at " << shape;
  }
  for (size_t i = 0; i < controls.size(); ++i)
    for (size_t j = i + 1; j < controls.size(); ++j) {
      const engine::Element *a = controls[i].element, *b = controls[j].element;
      if (exempted(a) && exempted(b)) continue;
      if (a->IsChildOf(b) || b->IsChildOf(a)) continue;
      const engine::Rect &ra = controls[i].shown, &rb = controls[j].shown;
      const float dx = std::max(ra.xMin() - rb.xMax(), rb.xMin() - ra.xMax());
      const float dy = std::max(ra.yMin() - rb.yMax(), rb.yMin() - ra.yMax());
      const float gap = std::max(dx, dy) * dpPerUnit;
      EXPECT_GE(gap + slack, FINGER_GAP_DP) << a->name << " and " << b->name << " are " << gap << " dp apart at " << shape;
    }
  return controls.size();
}

// A look test whose display tells the density of its shape, as a phone's or a tablet's does.
template <class Base>
class FingerLookTest : public LookTest<Base> {
 protected:
  engine::EngineOptions Options() const override {
    engine::EngineOptions options = LookTest<Base>::Options();
    options.displayDpi = engine::DPI_PER_DP * PxPerDpAt(this->GetParam());
    return options;
  }
  size_t ExpectFingerSized(const engine::Element* root, const std::vector<std::string>& exempt = {}) const {
    return testing_support::ExpectFingerSized(std::vector<const engine::Element*>{root}, this->GetParam(), exempt);
  }
  size_t ExpectFingerSized(const std::vector<const engine::Element*>& roots) const {
    return testing_support::ExpectFingerSized(roots, this->GetParam());
  }
};

}  // namespace testing_support
