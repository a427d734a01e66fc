/*
 * Switches toggles on and off and keeps their groups in step. Clicks and setters go through Set,
 * which may refuse a switch-off, updates the graphic, has the group turn the others off and then
 * raises onValueChanged. Toggle and group refer to each other, so SetGroup and the destructor keep
 * both sides matched.
 */
#include "engine/Toggle.h"

#include <algorithm>

namespace engine {

Toggle::~Toggle() {
  if (ToggleGroup* g = m_group.get()) g->Unregister(this);
}

void Toggle::Refresh() {
  Selectable::Refresh();
  if (graphic) graphic->SetActive(m_isOn);
}

void Toggle::OnEnable() {
  if (graphic) graphic->SetActive(m_isOn);
}

void Toggle::Start() {
  if (graphic) graphic->SetActive(m_isOn);
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::SetGroup(ToggleGroup* group) {
  if (m_group.get() == group) return;
  if (ToggleGroup* old = m_group.get()) old->Unregister(this);
  m_group = group;
  if (group) {
    group->Register(this);
    // A toggle that joins while on wins: members already on are turned off, with their handlers
    // notified.
    if (m_isOn) group->NotifyOn(this, true);
  }
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!isActiveAndEnabled()) return;
  ToggleGroup* g = m_group.get();
  if (m_isOn && g && !g->allowSwitchOff) return;  // one of the group must stay on
  Set(!m_isOn, true);
}

void Toggle::Set(bool on, bool notify) {
  ToggleGroup* g = m_group.get();
  // The only "on" toggle of a group that must keep one on stays on.
  if (!on && m_isOn && g && !g->allowSwitchOff) {
    bool anotherOn = false;
    for (auto& t : g->m_toggles)
      if (t.get() && t.get() != this && t->m_isOn) anotherOn = true;
    // The request is turned back into "on", so the test below sees no change and neither graphic
    // nor handlers react.
    if (!anotherOn) on = true;
  }
  if (on == m_isOn) return;
  m_isOn = on;
  if (graphic) graphic->SetActive(on);
  // The others go off before this toggle's own event, so its handlers already find them off.
  if (on && g) g->NotifyOn(this, notify);
  if (notify) onValueChanged.Invoke(on);
}

Toggle* ToggleGroup::ActiveToggle() const {
  for (auto& t : m_toggles)
    if (t.get() && t->isOn()) return t.get();
  return nullptr;
}

void ToggleGroup::Register(Toggle* t) {
  for (auto& r : m_toggles)
    if (r.get() == t) return;
  m_toggles.push_back(Ref<Toggle>(t));
}

// Also drops entries whose toggle no longer exists.
void ToggleGroup::Unregister(Toggle* t) {
  m_toggles.erase(std::remove_if(m_toggles.begin(), m_toggles.end(),
                                 [t](const Ref<Toggle>& r) { return r.get() == nullptr || r.get() == t; }),
                  m_toggles.end());
}

void ToggleGroup::NotifyOn(Toggle* on, bool notify) {
  // Copy: a handler may add or remove toggles.
  std::vector<Ref<Toggle>> toggles = m_toggles;
  for (auto& r : toggles) {
    Toggle* t = r.get();
    // A handler run earlier in this loop may have destroyed a toggle or switched it off, so each
    // is checked again when its turn comes.
    if (!t || t == on || !t->m_isOn) continue;
    t->m_isOn = false;
    if (t->graphic) t->graphic->SetActive(false);
    if (notify) t->onValueChanged.Invoke(false);
  }
}

}  // namespace engine
