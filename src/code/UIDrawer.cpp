/*
 * Flips the state first and then tweens the height towards it, so State() already reports the
 * target while the panel is sliding.
 */
#include "code/UIDrawer.h"

namespace code {

void UIDrawer::Awake() {
  m_state = UIDrawerState::Collapsed;
  m_rectTransform = element();
}

void UIDrawer::ToggleState() {
  const bool wasCollapsed = m_state == UIDrawerState::Collapsed;
  m_state = wasCollapsed ? UIDrawerState::Expanded : UIDrawerState::Collapsed;
  if (m_tween) m_tween->Kill();
  engine::Element* rect = m_rectTransform ? m_rectTransform : element();
  // The current width goes into the target, so only the height changes.
  const engine::Vec2 to{rect->size().x, wasCollapsed ? m_sizeYExpanded : m_sizeYCollapsed};
  m_tween = engine::Tweens::Size(rect, to, SLIDE_TIME);
  m_tween->SetEase(engine::Ease::InOutQuad);
}

}  // namespace code
