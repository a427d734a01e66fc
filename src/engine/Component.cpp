/*
 * Switches a component on and off, forwards its routine calls to the engine with itself as owner,
 * and removes it from its element. Lifecycle calls run only while the element is live and active;
 * a flag changed outside that is picked up when the element's subtree is activated.
 */
#include "engine/Component.h"

#include <algorithm>

#include "engine/Engine.h"

namespace engine {

Component::~Component() {
  // A routine must never resume into a component that is gone.
  if (Engine::Exists()) Engine::Instance().StopRoutines(this);
}

bool Component::isActiveAndEnabled() const {
  return m_enabled && m_element && m_element->activeInHierarchy() && m_element->IsLive();
}

void Component::SetEnabled(bool enabled) {
  if (m_enabled == enabled) return;
  m_enabled = enabled;
  // The element's mask of enabled kinds decides what the draw walk looks at, so it is refreshed
  // even when no lifecycle call follows.
  if (m_element) m_element->CountKinds();
  detail::TreeChanged();
  if (!m_element || !m_element->IsLive() || !m_element->activeInHierarchy()) return;
  if (enabled) {
    Ref<Component> self(this);
    if (!m_awoken) {
      m_awoken = true;
      Awake();
      // Awake may have disabled the component again or ended its life, so both are checked before
      // OnEnable.
      if (!self || !m_enabled) return;
    }
    if (!m_enabledCalled) {
      m_enabledCalled = true;
      OnEnable();
    }
  } else if (m_enabledCalled) {
    m_enabledCalled = false;
    OnDisable();
  }
}

RoutineId Component::StartRoutine(Routine routine) {
  if (!routine || !Engine::Exists() || !m_element || !m_element->IsLive() || !m_element->activeInHierarchy())
    return 0;
  return Engine::Instance().StartRoutine(this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
  if (Engine::Exists()) Engine::Instance().StopRoutine(id);
}

void Component::StopAllRoutines() {
  if (Engine::Exists()) Engine::Instance().StopRoutines(this);
}

bool Component::IsRoutineRunning(RoutineId id) const {
  return Engine::Exists() && Engine::Instance().IsRoutineRunning(id);
}

int Component::RunningRoutineCount() const {
  return Engine::Exists() ? Engine::Instance().RoutineCount(this) : 0;
}

void Component::Destroy() {
  if (m_destroying) return;
  m_destroying = true;
  detail::TreeChanged();
  if (Engine::Exists()) {
    Engine::Instance().ScheduleDestroy(this);
    return;
  }
  if (!m_element) return;
  auto& list = m_element->m_components;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == this) {
      // Ownership leaves the list first, so the destructor runs on return, once the list and kinds
      // no longer include this component.
      std::unique_ptr<Component> self = std::move(*it);
      list.erase(it);
      m_element->CountKinds();
      return;  // deleted here
    }
  }
}

}  // namespace engine
