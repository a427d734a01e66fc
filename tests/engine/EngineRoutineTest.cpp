// Step routines on the fixed clock: when each wait resumes, nesting, and stopping.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "support/HeadlessApp.h"

using namespace engine;
using testing_support::HeadlessApp;

namespace {

// Records "<what>@<frame>" lines.
struct Trace {
  std::vector<std::string> lines;
  // Reads the frame number when called, so it needs a running engine. Before the first Step the
  // number is 0, and the first Step is frame 1.
  void Add(const std::string& what) { lines.push_back(what + "@" + std::to_string(Engine::Instance().FrameCount())); }
};

// Counts how many of its kind are alive, to see a stopped frame's locals go.
struct Alive {
  // Belongs to the test and must outlive every routine that holds an Alive, since the destructor
  // writes through it.
  int* count;
  explicit Alive(int* c) : count(c) { ++*count; }
  ~Alive() { --*count; }
  // A copy would count down at its end without ever having counted up.
  Alive(const Alive&) = delete;
  Alive& operator=(const Alive&) = delete;
};

// Logs its phases so routine resumptions can be placed inside a frame.
class PhaseSpy : public Component {
 public:
  // Both callbacks use it unchecked, so it has to be set before the first Step.
  Trace* trace = nullptr;
  void Update(float) override { trace->Add("update"); }
  void LateUpdate(float) override { trace->Add("late"); }
};

class EngineRoutine : public ::testing::Test {
 protected:
  HeadlessApp app;
  Trace trace;
  Component* host = nullptr;

  // Routines belong to a component, so each test gets a plain one on a live element to start them
  // from.
  void SetUp() override { host = app.root()->CreateChild("host")->AddComponent<Component>(); }
};

Routine TwoWaits(Trace* t) {
  t->Add("start");
  // The clock runs at 60 frames a second: 0.5 s is 30 frames. The next wait counts from there, and
  // 0.75 s adds 45 to reach frame 75.
  co_await Seconds(0.5);
  t->Add("half");
  co_await Seconds(0.75);
  t->Add("three quarters");
}

TEST_F(EngineRoutine, SecondsWaitsAddUpOnTheFixedClock) {
  // Runs the routine up to its first wait before returning, which is why "start" is logged in
  // frame 0.
  host->StartRoutine(TwoWaits(&trace));
  app.Step(100);
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"start@0", "half@30", "three quarters@75"}));
}

Routine Frames(Trace* t) {
  co_await NextFrame{};
  t->Add("a");
  co_await NextFrame{};
  t->Add("b");
  // A wait of zero still gives up the rest of the frame; it does not fall straight through.
  co_await Seconds(0);
  t->Add("zero");
}

TEST_F(EngineRoutine, NextFrameAndZeroSecondsResumeOneFrameLater) {
  host->StartRoutine(Frames(&trace));
  app.Step(5);
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"a@1", "b@2", "zero@3"}));
}

Routine EndOfFrames(Trace* t) {
  co_await EndOfFrame{};
  t->Add("eof");
  co_await EndOfFrame{};  // issued inside the end-of-frame phase: the next frame's
  t->Add("eof");
  co_await NextFrame{};
  t->Add("next");
  co_await EndOfFrame{};  // issued in the routine phase: this frame's
  t->Add("eof");
}

TEST_F(EngineRoutine, EndOfFrameResumesAfterLateUpdate) {
  auto* spy = host->element()->AddComponent<PhaseSpy>();
  spy->trace = &trace;
  host->StartRoutine(EndOfFrames(&trace));
  app.Step(3);
  // Routines run between Update and LateUpdate, as "next@3" shows. An end-of-frame wait made in
  // that phase can therefore still be met in the same frame.
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"update@1", "late@1", "eof@1", "update@2", "late@2", "eof@2",
                                                   "update@3", "next@3", "late@3", "eof@3"}));
}

Routine Child(Trace* t, int* alive) {
  Alive a(alive);
  t->Add("child start");
  co_await Seconds(0.5);
  t->Add("child end");
}

Routine Parent(Trace* t, int* alive) {
  Alive a(alive);
  t->Add("parent start");
  // Awaiting starts the child at once, in the same frame, and keeps the parent's locals alive
  // meanwhile. That is why alive is 2 right after the start.
  co_await Child(t, alive);
  t->Add("parent resumed");
  co_await NextFrame{};
  t->Add("parent end");
}

TEST_F(EngineRoutine, AWaitingRoutineResumesInTheFrameTheOtherEnds) {
  int alive = 0;
  RoutineId id = host->StartRoutine(Parent(&trace, &alive));
  // An id of 0 is what StartRoutine returns when it starts nothing.
  EXPECT_NE(id, 0u);
  EXPECT_EQ(alive, 2);
  app.Step(40);
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"parent start@0", "child start@0", "child end@30",
                                                   "parent resumed@30", "parent end@31"}));
  EXPECT_EQ(alive, 0);
  EXPECT_FALSE(host->IsRoutineRunning(id));
}

Routine Instant(int* runs) {
  ++*runs;
  co_return;
}

Routine ManyInstants(int* runs, Trace* t) {
  // None of these children waits, so the whole loop finishes inside StartRoutine. If each one
  // resumed its parent by a nested call, the stack would grow with every round.
  for (int i = 0; i < 100000; ++i) co_await Instant(runs);
  t->Add("instants done");
}

Routine Nested(int depth, Trace* t) {
  // Only the innermost level waits. The outer levels are then resumed one after another, from
  // level 1 up to 3, all in frame 1.
  if (depth == 0) {
    co_await NextFrame{};
    t->Add("innermost");
    co_return;
  }
  co_await Nested(depth - 1, t);
  t->Add("level " + std::to_string(depth));
}

// Every handover between a parent and its child goes through the scheduler: children that end
// without waiting cost no stack, and a deep chain unwinds within the frame its innermost ends.
TEST_F(EngineRoutine, NestedHandoversRunInOneStepWithoutGrowingTheStack) {
  int runs = 0;
  host->StartRoutine(ManyInstants(&runs, &trace));
  EXPECT_EQ(runs, 100000);
  host->StartRoutine(Nested(3, &trace));
  app.Step(2);
  EXPECT_EQ(trace.lines,
            (std::vector<std::string>{"instants done@0", "innermost@1", "level 1@1", "level 2@1", "level 3@1"}));
}

TEST_F(EngineRoutine, StoppingStopsNestedRoutinesAndDestroysTheirLocals) {
  int alive = 0;
  RoutineId a = host->StartRoutine(Parent(&trace, &alive));
  RoutineId b = host->StartRoutine(Parent(&trace, &alive));
  EXPECT_EQ(alive, 4);
  // Counts the routines started on the component, not the ones they await: two here, although four
  // sets of locals are alive.
  EXPECT_EQ(host->RunningRoutineCount(), 2);
  app.Step(10);
  // Takes the awaited child along and destroys the locals of both before it returns, so alive
  // falls from 4 to 2 without a Step.
  host->StopRoutine(a);
  EXPECT_EQ(alive, 2);
  EXPECT_FALSE(host->IsRoutineRunning(a));
  EXPECT_TRUE(host->IsRoutineRunning(b));
  host->StopAllRoutines();
  EXPECT_EQ(alive, 0);
  EXPECT_EQ(host->RunningRoutineCount(), 0);
  // Goes past frame 30, where the children's waits would have ended, so a routine that survived
  // the stop would add a line.
  app.Step(60);
  EXPECT_EQ(trace.lines.size(), 4u);  // two starts each, nothing after the stop
}

TEST_F(EngineRoutine, DeactivatingAnAncestorStopsItsRoutines) {
  Element* parent = app.root()->CreateChild("parent");
  auto* inner = parent->CreateChild("inner")->AddComponent<Component>();
  int alive = 0;
  inner->StartRoutine(Parent(&trace, &alive));
  app.Step(5);
  parent->SetActive(false);
  EXPECT_EQ(alive, 0);
  EXPECT_EQ(inner->RunningRoutineCount(), 0);
  // Inactive elements start nothing; reactivating does not bring the old routine back.
  EXPECT_EQ(inner->StartRoutine(Parent(&trace, &alive)), 0u);
  EXPECT_EQ(alive, 0);
  parent->SetActive(true);
  app.Step(60);
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"parent start@0", "child start@0"}));
}

Routine StopsItsOwner(Component* self, Trace* t, int* alive) {
  Alive a(alive);
  co_await NextFrame{};
  t->Add("stopping");
  // Ends the component's other routines, but this one is still executing and its locals are in
  // use. They are destroyed when it reaches the next wait, still in frame 1.
  self->StopAllRoutines();
  t->Add("still in this step");  // a routine stopping itself finishes its step
  co_await NextFrame{};
  t->Add("never");
}

TEST_F(EngineRoutine, ARoutineStoppingItsOwnComponentEndsAtItsNextWait) {
  int alive = 0;
  host->StartRoutine(Parent(&trace, &alive));
  host->StartRoutine(StopsItsOwner(host, &trace, &alive));
  EXPECT_EQ(alive, 3);
  app.Step(1);
  EXPECT_EQ(alive, 0);
  EXPECT_EQ(host->RunningRoutineCount(), 0);
  app.Step(60);
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"parent start@0", "child start@0", "stopping@1",
                                                   "still in this step@1"}));
}

// The tween is taken by value because a coroutine keeps its own copy of such a parameter across
// waits; a reference could outlive what it refers to.
Routine WaitsForTween(TweenPtr tween, Trace* t) {
  co_await tween;
  t->Add("tween done");
}

TEST_F(EngineRoutine, ATweenWaitResumesAfterTheTweenCompletesOrIsKilled) {
  Element* e = host->element();
  TweenPtr slide = Tweens::AnchorPosX(e, 100, 0.5f);
  host->StartRoutine(WaitsForTween(slide, &trace));
  TweenPtr killed = Tweens::AnchorPosY(e, 100, 5);
  host->StartRoutine(WaitsForTween(killed, &trace));
  app.Step(10);
  killed->Kill();  // between frames 10 and 11
  // Brings the count to frame 50. The slide needs 30 frames, and its routine is resumed in the
  // routine phase of frame 31. The killed tween would have run for 300 frames, so only the kill
  // explains frame 11.
  app.Step(40);
  // The slide completes in frame 30's tween phase, after that frame's routines.
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"tween done@11", "tween done@31"}));
  EXPECT_FLOAT_EQ(e->anchoredPosition.x, 100);

  trace.lines.clear();
  // Even a finished tween costs one frame: the routine is not resumed inside StartRoutine but in
  // frame 51.
  host->StartRoutine(WaitsForTween(slide, &trace));  // already complete
  EXPECT_TRUE(trace.lines.empty());
  app.Step(1);
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"tween done@51"}));
}

Routine Throws(int* alive) {
  Alive a(alive);
  co_await NextFrame{};
  throw std::runtime_error("inside a routine");
}

Routine NestedThrow(int* alive, Trace* t) {
  // The child's exception comes out of this co_await, and as nothing here catches it, it goes on
  // through the parent and out of Step. The line below never runs.
  co_await Throws(alive);
  t->Add("not reached");
}

TEST_F(EngineRoutine, AnExceptionInARoutineComesOutOfTheTick) {
  int alive = 0;
  RoutineId id = host->StartRoutine(NestedThrow(&alive, &trace));
  EXPECT_THROW(app.Step(1), std::runtime_error);
  EXPECT_EQ(alive, 0);
  EXPECT_FALSE(host->IsRoutineRunning(id));
  // The failed routine is gone, so later frames do not resume it or throw again.
  EXPECT_NO_THROW(app.Step(2));
  EXPECT_TRUE(trace.lines.empty());
}

Routine StartsAnother(Component* self, Trace* t) {
  co_await NextFrame{};
  t->Add("first");
  self->StartRoutine(Frames(t));  // runs until its first wait now, resumes next frame
}

TEST_F(EngineRoutine, RoutinesStartedDuringTheRoutinePhaseWaitForTheNextFrame) {
  RoutineId a = host->StartRoutine(StartsAnother(host, &trace));
  RoutineId b = host->StartRoutine(Frames(&trace));
  EXPECT_LT(a, b);
  app.Step(3);
  // Within a frame, routines resume in the order they were started. The one started inside frame 1
  // queues behind the second routine, so "b@2" comes before "a@2", and it stays one wait behind to
  // the end.
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"first@1", "a@1", "b@2", "a@2", "zero@3", "b@3"}));
}

TEST(EngineRoutineDetached, StartingOnAnElementOutsideTheLiveTreeRunsNothing) {
  HeadlessApp app;
  auto detached = std::make_unique<Element>("detached");
  auto* c = detached->AddComponent<Component>();
  Trace trace;
  // TwoWaits logs before its first wait, so an empty trace shows that not even its first part ran.
  EXPECT_EQ(c->StartRoutine(TwoWaits(&trace)), 0u);
  EXPECT_TRUE(trace.lines.empty());
}

// A stopped routine's locals may start routines of their own as they go, also while the engine
// ends; those end with it, every local included.
Routine Spawns(Component* c, int* alive, int depth) {
  struct OnEnd {
    Component* c;
    int* alive;
    int depth;
    ~OnEnd() {
      // The depth falls by one with each generation, and at 0 the loop starts nothing, which ends
      // the chain. With depth 2, three routines can lead to at most 3 + 36 + 432 = 471.
      for (int i = 0; depth > 0 && i < 12; ++i) c->StartRoutine(Spawns(c, alive, depth - 1));
    }
  };
  Alive held(alive);
  // Declared after held and so destroyed before it: the new routines are started while this one
  // still counts as alive.
  OnEnd onEnd{c, alive, depth};
  // Far longer than the two frames the test runs, so the routine can end only by being stopped.
  co_await Seconds(100);
}

TEST(EngineRoutineEnd, RoutinesStartedWhileTheEngineEndsEndToo) {
  for (int depth : {1, 2}) {
    SCOPED_TRACE(depth);
    // Lives outside the inner block, because the destructors that run as the engine ends still
    // write to it.
    int alive = 0;
    {
      HeadlessApp app;
      auto* c = app.root()->CreateChild("host")->AddComponent<Component>();
      for (int i = 0; i < 3; ++i) c->StartRoutine(Spawns(c, &alive, depth));
      app.Step(2);
      EXPECT_EQ(alive, 3);
    }
    EXPECT_EQ(alive, 0);
  }
}

}  // namespace
