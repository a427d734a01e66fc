#include "engine/Tween.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/Engine.h"

namespace engine {

float Evaluate(Ease ease, float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - (-2 * t + 2) * (-2 * t + 2) / 2;
    case Ease::OutCubic: {
      float u = 1 - t;
      return 1 - u * u * u;
    }
    case Ease::OutBack: {
      constexpr float c1 = 1.70158f, c3 = c1 + 1;
      float u = t - 1;
      return 1 + c3 * u * u * u + c1 * u * u;
    }
    case Ease::OutBounce: {
      constexpr float n1 = 7.5625f, d1 = 2.75f;
      if (t < 1 / d1) return n1 * t * t;
      if (t < 2 / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
      }
      if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
      }
      t -= 2.625f / d1;
      return n1 * t * t + 0.984375f;
    }
  }
  return t;
}

Tween::Tween(Element* target, float duration, std::function<void(float eased)> apply)
    : m_target(target), m_hasTarget(target != nullptr), m_duration(duration), m_apply(std::move(apply)) {}

void Tween::Kill() { m_killed = true; }

void Tween::Complete() {
  if (!IsAlive()) return;
  m_elapsed = m_duration;
  m_complete = true;
  if (m_hasTarget && !m_target) return;
  if (m_apply) m_apply(Evaluate(m_ease, 1));
  if (m_onComplete) {
    auto f = m_onComplete;
    f();
  }
}

bool Tween::Step(float dt) {
  if (!IsAlive()) return false;
  if (m_hasTarget && !m_target) {
    m_complete = true;  // target gone: end without touching anything
    return false;
  }
  m_elapsed += dt;
  // The tolerance keeps a 0.5 s tween at 60 fps ending on frame 30 despite float sums.
  float progress = m_duration <= 0 || m_elapsed >= m_duration - 1e-5f ? 1.0f : m_elapsed / m_duration;
  if (m_apply) m_apply(Evaluate(m_ease, progress));
  if (progress < 1) return true;
  if (!IsAlive()) return false;  // killed from inside apply
  m_complete = true;
  if (m_onComplete) {
    auto f = m_onComplete;
    f();
  }
  return false;
}

namespace Tweens {

namespace {

TweenPtr Make(Element* e, float duration, std::function<void(float)> apply) {
  auto t = std::make_shared<Tween>(e, duration, std::move(apply));
  if (Engine::Exists()) Engine::Instance().AddTween(t);
  return t;
}

// Every property tween writes through a weak handle, so a tween never touches a dead element
// even between its element's destruction and its own next step.
template <class F>
TweenPtr OnElement(Element* e, float duration, F write) {
  Ref<Element> ref(e);
  return Make(e, duration, [ref, write](float t) {
    if (Element* el = ref.get()) write(*el, t);
  });
}

}  // namespace

TweenPtr AnchorPos(Element* e, Vec2 to, float duration) {
  Vec2 from = e ? e->anchoredPosition : Vec2{};
  return OnElement(e, duration, [from, to](Element& el, float t) { el.anchoredPosition = Lerp(from, to, t); });
}

TweenPtr AnchorPosX(Element* e, float to, float duration) {
  float from = e ? e->anchoredPosition.x : 0;
  return OnElement(e, duration, [from, to](Element& el, float t) { el.anchoredPosition.x = Lerp(from, to, t); });
}

TweenPtr AnchorPosY(Element* e, float to, float duration) {
  float from = e ? e->anchoredPosition.y : 0;
  return OnElement(e, duration, [from, to](Element& el, float t) { el.anchoredPosition.y = Lerp(from, to, t); });
}

TweenPtr Size(Element* e, Vec2 to, float duration) {
  Vec2 from = e ? e->size() : Vec2{};
  return OnElement(e, duration, [from, to](Element& el, float t) { el.SetSize(Lerp(from, to, t)); });
}

TweenPtr Scale(Element* e, Vec3 to, float duration) {
  Vec3 from = e ? e->localScale : Vec3{1, 1, 1};
  return OnElement(e, duration, [from, to](Element& el, float t) {
    el.localScale = {Lerp(from.x, to.x, t), Lerp(from.y, to.y, t), Lerp(from.z, to.z, t)};
  });
}

TweenPtr Rotation(Element* e, float toDegrees, float duration) {
  float from = e ? e->localRotation : 0;
  return OnElement(e, duration, [from, toDegrees](Element& el, float t) { el.localRotation = Lerp(from, toDegrees, t); });
}

namespace {

// Punches still shaking, by element: a new punch first finishes the running one, so that it
// starts from the scale before that punch rather than from one caught mid-swing.
std::vector<std::pair<Ref<Element>, std::weak_ptr<Tween>>>& RunningPunches() {
  static std::vector<std::pair<Ref<Element>, std::weak_ptr<Tween>>> punches;
  return punches;
}

}  // namespace

TweenPtr PunchScale(Element* e, Vec3 punch, float duration, int vibrato, float elasticity) {
  auto& running = RunningPunches();
  std::vector<TweenPtr> earlier;
  running.erase(std::remove_if(running.begin(), running.end(),
                               [&](const auto& entry) {
                                 TweenPtr t = entry.second.lock();
                                 if (!entry.first || !t || !t->IsAlive()) return true;
                                 if (entry.first.get() != e) return false;
                                 earlier.push_back(t);
                                 return true;
                               }),
                running.end());
  for (const TweenPtr& t : earlier) t->Complete();  // puts the scale back exactly
  Vec3 start = e ? e->localScale : Vec3{1, 1, 1};
  int swings = std::max(1, vibrato);
  float elastic = Clamp(elasticity, 0, 1);
  auto t = OnElement(e, duration, [start, punch, swings, elastic](Element& el, float p) {
    if (p >= 1) {
      el.localScale = start;  // exactly back, whatever the rounding on the way
      return;
    }
    // `swings` half waves whose amplitude falls linearly to nothing; the swings back past the
    // start value are scaled by the elasticity.
    float wave = std::sin(3.14159265358979f * float(swings) * p);
    if (wave < 0) wave *= elastic;
    float k = wave * (1 - p);
    el.localScale = start + punch * k;
  });
  t->SetEase(Ease::Linear);
  if (e) RunningPunches().emplace_back(e, t);
  return t;
}

TweenPtr Value(float from, float to, float duration, std::function<void(float)> set) {
  return Make(nullptr, duration, [from, to, set](float t) {
    if (set) set(Lerp(from, to, t));
  });
}

void KillAll(Element* e) {
  if (e && Engine::Exists()) Engine::Instance().KillTweens(e);
}

}  // namespace Tweens

}  // namespace engine
