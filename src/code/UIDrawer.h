#pragma once
// A panel that slides open and shut by changing its height. It always starts collapsed (at
// the height its template gives it); ToggleState, bound to a control, flips it.
#include "engine/Component.h"
#include "engine/Tween.h"

namespace code {

enum class UIDrawerState { Collapsed = 0, Expanded = 1 };

class UIDrawer : public engine::Component {
 public:
  static constexpr float SLIDE_TIME = 0.2f;

  UIDrawer(float sizeYCollapsed, float sizeYExpanded)
      : m_sizeYCollapsed(sizeYCollapsed), m_sizeYExpanded(sizeYExpanded) {}

  UIDrawerState State() const { return m_state; }

  void Awake() override;
  void ToggleState();

 private:
  float m_sizeYCollapsed;
  float m_sizeYExpanded;
  UIDrawerState m_state = UIDrawerState::Collapsed;
  engine::Element* m_rectTransform = nullptr;
  // A flip while sliding turns the panel round from where it is.
  engine::TweenPtr m_tween;
};

}  // namespace code
