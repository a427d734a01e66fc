/*
 * Replaces a running scale tween with one towards the new state's scale, while the outline
 * switches at once.
 */
#include "code/ToggleAnimation.h"

namespace code {

void ToggleAnimation::PlayAnimation(bool on) {
  if (m_tween) m_tween->Kill();
  m_tween = engine::Tweens::Scale(element(), on ? OnScale : OffScale, on ? OnTime : OffTime);
  m_tween->SetEase(on ? OnEase : OffEase);
  if (engine::Outline* outline = Outline.get()) outline->SetEnabled(on);
}

}  // namespace code
