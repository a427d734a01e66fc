// Easing curves and tweens stepped by the frame loop.
#include <gtest/gtest.h>

#include <functional>

#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Tween.h"
#include "support/HeadlessApp.h"

using namespace engine;
using testing_support::HeadlessApp;

namespace {

TEST(EngineEase, CurvesAtKnownPoints) {
  // Each row holds the curve's value at 0.25 and at 0.5. InQuad gives 0.25 * 0.25 = 0.0625,
  // OutCubic gives 1 - 0.75^3 = 0.578125, and OutBounce at 0.25 is still on its first arc, 7.5625
  // * 0.0625, about 0.4727.
  struct Case {
    Ease ease;
    float quarter, half;
  };
  const Case cases[] = {
      {Ease::Linear, 0.25f, 0.5f},
      {Ease::InQuad, 0.0625f, 0.25f},
      {Ease::OutQuad, 0.4375f, 0.75f},
      {Ease::InOutQuad, 0.125f, 0.5f},
      {Ease::OutCubic, 0.578125f, 0.875f},
      {Ease::OutBack, 0.8174f, 1.0877f},
      {Ease::OutBounce, 0.4727f, 0.7656f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.ease));
    // The two ends are compared exactly, because a tween lands on its target only if its curve
    // gives exactly 1 there. The points between get a tolerance, as the table's values are
    // rounded.
    EXPECT_EQ(Evaluate(c.ease, 0), 0.0f);
    EXPECT_EQ(Evaluate(c.ease, 1), 1.0f);
    EXPECT_NEAR(Evaluate(c.ease, 0.25f), c.quarter, 1e-3f);
    EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.half, 1e-3f);
    EXPECT_EQ(Evaluate(c.ease, -1), 0.0f);  // clamped
    EXPECT_EQ(Evaluate(c.ease, 2), 1.0f);
  }
  // OutBack overshoots on the way; OutBounce touches the end early and bounces back.
  float peak = 0;
  // Samples 101 points, since the top of the overshoot lies between the table's two points.
  for (int i = 0; i <= 100; ++i) peak = std::max(peak, Evaluate(Ease::OutBack, i / 100.0f));
  EXPECT_GT(peak, 1.09f);
  // The first arc is 7.5625 * t * t, which reaches 1 at t = 1 / 2.75, about 0.364. By 0.5 the
  // curve has dropped back to about 0.766.
  EXPECT_NEAR(Evaluate(Ease::OutBounce, 1 / 2.75f), 1.0f, 1e-4f);
  EXPECT_LT(Evaluate(Ease::OutBounce, 0.5f), 1.0f);
  // The second half mirrors the first: 1 - 2 * 0.25 * 0.25 = 0.875.
  EXPECT_NEAR(Evaluate(Ease::InOutQuad, 0.75f), 0.875f, 1e-5f);
}

class EngineTween : public ::testing::Test {
 protected:
  HeadlessApp app;
  Element* e = nullptr;
  void SetUp() override { e = app.root()->CreateChild("e"); }
};

TEST_F(EngineTween, MovesFromItsStartValueOverItsDuration) {
  e->anchoredPosition = {10, 20};
  int completed = 0;
  auto t = Tweens::AnchorPosX(e, 110, 1.0f);
  t->SetEase(Ease::Linear).OnComplete([&] { ++completed; });
  e->anchoredPosition.y = 99;  // other fields are not touched
  // A frame is 1/60 s, so 30 frames are half of the one-second duration and the linear curve gives
  // 10 + (110 - 10) * 0.5 = 60.
  app.Step(30);
  EXPECT_NEAR(e->anchoredPosition.x, 60, 1e-3f);
  EXPECT_TRUE(t->IsAlive());
  app.Step(30);
  EXPECT_FLOAT_EQ(e->anchoredPosition.x, 110);
  EXPECT_FLOAT_EQ(e->anchoredPosition.y, 99);
  EXPECT_TRUE(t->IsComplete());
  // Frames after the end must not run the callback again.
  app.Step(5);
  EXPECT_EQ(completed, 1);
}

TEST_F(EngineTween, PropertyTweensReachTheirTargets) {
  Tweens::AnchorPos(e, {5, 6}, 0.2f);
  Tweens::Size(e, {300, 40}, 0.2f);
  // Curves that overshoot or bounce on the way must still end on the plain target.
  Tweens::Rotation(e, 90, 0.2f)->SetEase(Ease::OutBack);
  Tweens::Scale(e, {2, 3, 1}, 0.2f)->SetEase(Ease::OutBounce);
  float value = 0;
  Tweens::Value(1, 4, 0.2f, [&](float v) { value = v; });
  Tweens::AnchorPosY(app.root()->CreateChild("zero"), 50, 0);  // no duration: done at the first step
  // 12 frames of 1/60 s make exactly the 0.2 s that the other tweens last, so the checks below see
  // them on their last step.
  app.Step(12);
  EXPECT_EQ(e->anchoredPosition, (Vec2{5, 6}));
  EXPECT_EQ(e->size(), (Vec2{300, 40}));
  EXPECT_FLOAT_EQ(e->localRotation, 90);
  EXPECT_EQ(e->localScale, (Vec3{2, 3, 1}));
  EXPECT_FLOAT_EQ(value, 4);
  EXPECT_FLOAT_EQ(app.root()->Find("zero")->anchoredPosition.y, 50);
}

// A tween ends on its target value exactly, also where start + (end - start) rounds off it.
TEST_F(EngineTween, PropertyTweensLandExactlyOnAwkwardTargets) {
  // The free value has no element property behind it: its tween writes here and its reader reads
  // here. It is captured by reference, so it has to outlive the table and the tweens.
  float value = 0;
  struct Case {
    const char* what;
    float from, to;
    // Sets the property to the from value before creating the tween, because property tweens are
    // given only their target and start from what the element holds.
    std::function<TweenPtr(Element*, float from, float to)> start;
    std::function<float(const Element*)> read;
  };
  const Case cases[] = {
      {"position x", -45.6f, -200.2f,
       [](Element* el, float from, float to) {
         el->anchoredPosition.x = from;
         return Tweens::AnchorPosX(el, to, 0.25f);
       },
       [](const Element* el) { return el->anchoredPosition.x; }},
      {"position y", 100.7f, 2.9f,
       [](Element* el, float from, float to) {
         el->anchoredPosition.y = from;
         return Tweens::AnchorPosY(el, to, 0.25f);
       },
       [](const Element* el) { return el->anchoredPosition.y; }},
      {"rotation", 333.3f, 45.6f,
       [](Element* el, float from, float to) {
         el->localRotation = from;
         return Tweens::Rotation(el, to, 0.25f);
       },
       [](const Element* el) { return el->localRotation; }},
      {"scale", 12.3f, 0.3f,
       [](Element* el, float from, float to) {
         el->localScale = {from, 1, 1};
         return Tweens::Scale(el, {to, 1, 1}, 0.25f);
       },
       [](const Element* el) { return el->localScale.x; }},
      {"free value", -7.7f, 1.1f,
       [&value](Element*, float from, float to) {
         return Tweens::Value(from, to, 0.25f, [&value](float v) { value = v; });
       },
       [&value](const Element*) { return value; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Lerp itself has to be exact at both ends, or no tween built on it could be. Checking it
    // first tells a rounding error there from one in the tween.
    EXPECT_EQ(Lerp(c.from, c.to, 0), c.from);
    EXPECT_EQ(Lerp(c.from, c.to, 1), c.to);
    TweenPtr t = c.start(e, c.from, c.to);
    t->SetEase(Ease::OutBack);
    // 15 frames are 0.25 s, the whole duration. The comparison below is exact on purpose: a
    // tolerance would hide the rounding this test looks for.
    app.Step(15);
    ASSERT_TRUE(t->IsComplete());
    EXPECT_EQ(c.read(e), c.to);
  }
}

TEST_F(EngineTween, PunchShakesAndReturnsExactlyToTheStart) {
  e->localScale = {1.5f, 0.75f, 1};
  auto t = Tweens::PunchScale(e, {0.2f, 0.2f, 0}, 0.5f, 6, 0.5f);
  // Both start outside the range the scale can reach, so the first frame replaces them.
  float highest = 0, lowest = 10;
  int frames = 0;
  // The frame limit ends the loop if the punch never finishes. The expected count is 0.5 s * 60 =
  // 30.
  while (t->IsAlive() && frames < 100) {
    app.Step();
    ++frames;
    highest = std::max(highest, e->localScale.x);
    lowest = std::min(lowest, e->localScale.x);
  }
  EXPECT_EQ(frames, 30);
  EXPECT_GT(highest, 1.5f + 0.15f);                   // first swing nearly the full punch
  EXPECT_LT(lowest, 1.5f - 0.03f);                    // swings back past the start...
  // With a punch of 0.2 and an elasticity of 0.5, the backward swing may reach 1.5 - 0.1 = 1.4 at
  // the lowest.
  EXPECT_GT(lowest, 1.5f - 0.2f * 0.5f - 1e-4f);      // ...but only by the elasticity
  EXPECT_EQ(e->localScale, (Vec3{1.5f, 0.75f, 1}));   // exactly, not nearly
}

// Punching again while a punch is still shaking (a menu opened twice in quick succession)
// settles on the scale from before the first punch, not on a scale caught mid-swing.
TEST_F(EngineTween, APunchOverARunningPunchSettlesOnTheFirstStart) {
  const Vec3 start{1.5f, 0.75f, 1};
  // A punch of 0.25 s lasts 15 frames, so each of these gaps catches the first one still running,
  // at a different point of its swing.
  for (int gap : {1, 3, 7, 12}) {
    SCOPED_TRACE(gap);
    e->localScale = start;
    int completed = 0;
    auto first = Tweens::PunchScale(e, {0.3f, 0.3f, 0}, 0.25f, 6, 1);
    first->OnComplete([&] { ++completed; });
    app.Step(gap);
    ASSERT_NE(e->localScale, start);  // caught mid-swing
    auto second = Tweens::PunchScale(e, {0.3f, 0.3f, 0}, 0.25f, 6, 1);
    // Starting the second punch completes the first within the call: its callback has run and the
    // scale is back at the start before another frame passes. The second punch therefore takes the
    // true scale as its own start.
    EXPECT_FALSE(first->IsAlive());
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(e->localScale, start);
    app.Step(20);
    EXPECT_TRUE(second->IsComplete());
    EXPECT_EQ(e->localScale, start);
  }
}

TEST_F(EngineTween, KillCompleteAndADestroyedTargetEndQuietly) {
  int completed = 0;
  auto killed = Tweens::AnchorPosX(e, 100, 1);
  killed->OnComplete([&] { ++completed; });
  app.Step(6);
  float where = e->anchoredPosition.x;
  // Kill leaves the property where the last frame put it and does not run the callback. Complete,
  // further down, jumps to the target and does run it.
  killed->Kill();
  app.Step(6);
  EXPECT_FLOAT_EQ(e->anchoredPosition.x, where);
  EXPECT_FALSE(killed->IsAlive());
  EXPECT_EQ(completed, 0);

  auto finished = Tweens::Rotation(e, 45, 10);
  finished->OnComplete([&] { ++completed; });
  // Works without a frame: nine-tenths and more of the 10 s are skipped, and the value and
  // callback are checked before the next step.
  finished->Complete();
  EXPECT_FLOAT_EQ(e->localRotation, 45);
  EXPECT_EQ(completed, 1);
  app.Step();
  EXPECT_EQ(completed, 1);

  Element* doomed = app.root()->CreateChild("doomed");
  auto orphan = Tweens::AnchorPosY(doomed, 100, 1);
  orphan->OnComplete([&] { ++completed; });
  app.Step(3);
  doomed->Destroy();
  // The tween outlives its element here, so the frames after Destroy must drop it without writing
  // to the element or reporting completion. The count stays at 1 from the tween completed above.
  app.Step(3);
  EXPECT_FALSE(orphan->IsAlive());
  EXPECT_EQ(completed, 1);

  // KillAll reaches every tween on the element and no other.
  auto x = Tweens::AnchorPosX(e, 500, 1);
  auto y = Tweens::AnchorPosY(e, 500, 1);
  Element* other = app.root()->CreateChild("other");
  auto z = Tweens::AnchorPosX(other, 500, 1);
  Tweens::KillAll(e);
  EXPECT_FALSE(x->IsAlive());
  EXPECT_FALSE(y->IsAlive());
  EXPECT_TRUE(z->IsAlive());
}

TEST_F(EngineTween, ATweenStartedFromItsOwnCompletionRunsOn) {
  int rounds = 0;
  std::function<void()> again;
  again = [&] {
    // The first tween ends with rounds at 1 and starts one to 100, the next ends with 2 and starts
    // one to 200, and the third ends with 3 and starts nothing. The last x is therefore 200.
    if (++rounds < 3) Tweens::AnchorPosX(e, float(rounds * 100), 0.1f)->OnComplete(again);
  };
  Tweens::AnchorPosX(e, 0, 0.1f)->OnComplete(again);
  // Three tweens of 6 frames take 18 frames or a few more, so 30 leave room for each to begin a
  // frame after the one before it.
  app.Step(30);
  EXPECT_EQ(rounds, 3);
  EXPECT_FLOAT_EQ(e->anchoredPosition.x, 200);
}

}  // namespace
