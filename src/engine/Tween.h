#pragma once
// Tweens move one property of an element from its value at creation to a target over a
// duration. They advance by the frame loop's dt in the tween phase, starting in the frame they
// are created in, and run on when routines stop. A tween whose element is destroyed ends
// quietly (it counts as complete for waiters). `co_await tween` waits until it completes.
#include <functional>
#include <memory>

#include "engine/Element.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic, OutBack, OutBounce };

// Eases t in [0, 1]; 0 -> 0 and 1 -> 1 for every curve.
float Evaluate(Ease ease, float t);

constexpr Ease DEFAULT_EASE = Ease::OutQuad;

class Tween {
 public:
  // apply(progress) writes the property for a raw progress in [0, 1] (easing is applied here).
  Tween(Element* target, float duration, std::function<void(float eased)> apply);

  Tween& SetEase(Ease ease) { m_ease = ease; return *this; }
  Tween& OnComplete(std::function<void()> f) { m_onComplete = std::move(f); return *this; }

  bool IsComplete() const { return m_complete; }
  bool IsAlive() const { return !m_complete && !m_killed; }
  void Kill();          // stops where it is; counts as complete for waiters
  void Complete();      // jumps to the end value at once
  float elapsed() const { return m_elapsed; }
  float duration() const { return m_duration; }
  Element* target() const { return m_target.get(); }  // null for a free value or once destroyed

  // Advances by dt; returns false once finished. Called by the engine.
  bool Step(float dt);

 private:
  Ref<Element> m_target;
  bool m_hasTarget;
  float m_duration;
  float m_elapsed = 0;
  Ease m_ease = DEFAULT_EASE;
  std::function<void(float)> m_apply;
  std::function<void()> m_onComplete;
  bool m_complete = false;
  bool m_killed = false;
};

using TweenPtr = std::shared_ptr<Tween>;

namespace Tweens {
TweenPtr AnchorPos(Element* e, Vec2 to, float duration);
TweenPtr AnchorPosX(Element* e, float to, float duration);
TweenPtr AnchorPosY(Element* e, float to, float duration);
TweenPtr Size(Element* e, Vec2 to, float duration);
TweenPtr Scale(Element* e, Vec3 to, float duration);
TweenPtr Rotation(Element* e, float toDegrees, float duration);
// Shakes the scale around its value at creation and returns exactly to it. `punch` is the
// largest offset, `vibrato` the number of swings, `elasticity` (0..1) how far each swing goes
// back past the start value. A punch on an element still shaking from another first completes
// that one, so repeated punches settle on the scale from before them.
TweenPtr PunchScale(Element* e, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
// A free value (no element).
TweenPtr Value(float from, float to, float duration, std::function<void(float)> set);
// Kills every running tween on the element.
void KillAll(Element* e);
}  // namespace Tweens

}  // namespace engine
