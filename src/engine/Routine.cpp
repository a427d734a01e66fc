/*
 * Records on the routine's shared state what it now waits for, stamped with the current frame,
 * phase and time if an engine exists.
 */
#include "engine/Routine.h"

#include "engine/Engine.h"

namespace engine::detail {

void IssueWait(RoutineState* state, WaitKind kind, double seconds, std::weak_ptr<Tween> tween) {
  if (!state) return;
  state->wait = kind;
  state->waitSeconds = seconds;
  state->waitTween = std::move(tween);
  if (Engine::Exists()) {
    Engine& e = Engine::Instance();
    state->waitFrame = e.FrameCount();
    state->waitPhase = e.CurrentPhase();
    state->waitStart = e.Time();
  }
}

}  // namespace engine::detail
