#pragma once
// A toggle that grows when turned on and shrinks when turned off, with an outline shown only
// while on. The template binds PlayAnimation to the toggle's value change.
#include "engine/Component.h"
#include "engine/Graphic.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Tween.h"

namespace code {

class ToggleAnimation : public engine::Component {
 public:
  engine::Vec3 OnScale{1, 1, 1};
  float OnTime = 0.2f;
  engine::Ease OnEase = engine::Ease::OutBack;
  engine::Vec3 OffScale{0.8f, 0.8f, 0.8f};
  float OffTime = 0.2f;
  engine::Ease OffEase = engine::Ease::OutBounce;
  engine::Ref<engine::Outline> Outline;  // may be absent

  void PlayAnimation(bool on);

 private:
  // The running scale tween: a quick second change replaces it instead of fighting it.
  engine::TweenPtr m_tween;
};

}  // namespace code
