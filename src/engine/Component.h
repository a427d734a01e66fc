#pragma once
// Behaviour attached to an element. Lifecycle, driven by the engine:
//   Awake      once, when the element is first active in the live tree (or when added to such)
//   OnEnable   each time it becomes active and enabled
//   Start      once, before its first Update
//   Update / LateUpdate  every frame while active and enabled
//   OnDisable  each time it stops being active and enabled
//   OnDestroy  once, when the deferred destruction takes effect
// Routines belong to a component and stop when its element is deactivated or destroyed.
#include <cstdint>
#include <vector>

#include "engine/Element.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {

class Component : public Object {
 public:
  // What the frame loop looks for in a component, known without asking its type each frame:
  // the parts of drawing (graphics, layers, fades, masks, effects) and layout groups.
  enum class Kind : uint8_t { Plain, Graphic, Canvas, CanvasGroup, Mask, Effect, LayoutGroup };

  Component() = default;
  ~Component() override;

  Kind kind() const { return m_kind; }

  Element* element() const { return m_element; }

  bool enabled() const { return m_enabled; }
  // OnEnable / OnDisable when it changes in the live tree; routines keep running either way.
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  // Whether the frame loop still calls it: until it has started, and while its Update or
  // LateUpdate may do something.
  bool TakesFrames() const { return !m_started || m_updates || m_lateUpdates; }

  // Starts the routine at once; it runs until its first wait. Returns 0 (and runs nothing) when
  // the element is not active in the live tree.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();
  bool IsRoutineRunning(RoutineId id) const;
  int RunningRoutineCount() const;

  void Destroy();  // this component only, deferred to the end of the frame
  bool IsDestroying() const { return m_destroying; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The defaults do nothing and say so: a started component that has neither is no longer
  // called each frame.
  virtual void Update(float /*dt*/) { m_updates = false; }
  virtual void LateUpdate(float /*dt*/) { m_lateUpdates = false; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 protected:
  explicit Component(Kind kind) : m_kind(kind) {}

 private:
  friend class Element;
  friend class Engine;
  Kind m_kind = Kind::Plain;
  Element* m_element = nullptr;
  bool m_enabled = true;
  bool m_awoken = false;
  bool m_started = false;
  bool m_updates = true;      // until the default Update ran
  bool m_lateUpdates = true;  // until the default LateUpdate ran
  bool m_enabledCalled = false;  // OnEnable ran without a matching OnDisable
  bool m_destroying = false;
  bool m_destroyCalled = false;  // OnDestroy ran
};

}  // namespace engine
