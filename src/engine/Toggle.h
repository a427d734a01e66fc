#pragma once
// Toggle: an on/off switch; `graphic` (a checkmark or highlight element) is shown while on.
// In a ToggleGroup at most one toggle is on; turning one on turns the others off. The on state
// and interactable are set through setters that return at once when nothing changes.
#include <vector>

#include "engine/Event.h"
#include "engine/Input.h"
#include "engine/Selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  ~Toggle() override;
  Event<bool> onValueChanged;
  Ref<Element> graphic;

  bool isOn() const { return m_isOn; }
  void SetIsOn(bool on);                // raises onValueChanged when it changes
  void SetIsOnWithoutNotify(bool on);   // for values set by code
  void SetGroup(ToggleGroup* group);
  ToggleGroup* group() const { return m_group.get(); }

  void OnEnable() override;  // the graphic follows the state even when wired after Awake
  void Start() override;
  void OnPointerClick(PointerEventData&) override;

 protected:
  void Refresh() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  bool m_isOn = false;
  Ref<ToggleGroup> m_group;
};

class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;
  const std::vector<Ref<Toggle>>& toggles() const { return m_toggles; }
  Toggle* ActiveToggle() const;

 private:
  friend class Toggle;
  void Register(Toggle* t);
  void Unregister(Toggle* t);
  void NotifyOn(Toggle* t, bool notify);
  std::vector<Ref<Toggle>> m_toggles;
};

}  // namespace engine
