// A still screen costs nothing: frames are drawn only when something may have changed what
// they show, and the loop knows how long it may rest.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/TextInput.h"
#include "engine/Texture.h"
#include "engine/Tween.h"
#include "support/HeadlessApp.h"

using namespace engine;
using testing_support::HeadlessApp;

namespace {

EngineOptions DrawingChangedFrames() {
  EngineOptions o = HeadlessApp::DefaultOptions();
  o.drawChangedFrames = true;
  return o;
}

// Waits, then does nothing a frame would show.
class Sleeper : public Component {
 public:
  double seconds = 1;
  int woke = 0;
  void Start() override { StartRoutine(Sleep()); }

 private:
  Routine Sleep() {
    co_await Seconds(seconds);
    ++woke;
  }
};

class EngineStillFrame : public ::testing::Test {
 protected:
  HeadlessApp app{DrawingChangedFrames()};
  Element* box = nullptr;
  Image* picture = nullptr;
  TexturePtr shown = Texture::Create(4, 4, Color32::White());
  TexturePtr unseen = Texture::Create(4, 4, Color32::White());
  Text* label = nullptr;

  void SetUp() override {
    box = app.root()->CreateChild("box");
    box->AddComponent<Image>()->color = Color32::Hex(0x6c5ce7);
    Element* p = app.root()->CreateChild("picture");
    p->anchoredPosition = {300, 0};
    picture = p->AddComponent<Image>();
    picture->texture = shown;
    Element* l = app.root()->CreateChild("label");
    l->anchoredPosition = {-300, 0};
    l->sizeDelta = {300, 80};
    label = l->AddComponent<Text>();
    label->text = "Hello";
    app.Step(2);
  }
  uint64_t Drawn() { return app.engine().FramesDrawn(); }
};

TEST_F(EngineStillFrame, AStillScreenDrawsNoFrame) {
  const uint64_t drawn = Drawn();
  EXPECT_GE(drawn, 1u);
  app.Step(30);
  EXPECT_EQ(Drawn(), drawn);
  EXPECT_TRUE(std::isinf(app.engine().IdleSeconds()));
  // A finger held still keeps the frames coming (what it presses may time the hold), though
  // nothing is drawn for them.
  app.Press(100, 100);
  app.Step(2);
  const uint64_t pressed = Drawn();
  app.Step(10);
  EXPECT_EQ(app.engine().IdleSeconds(), 0);
  EXPECT_EQ(Drawn(), pressed);
  app.Release();
  app.Step(2);
  EXPECT_TRUE(std::isinf(app.engine().IdleSeconds()));
}

TEST_F(EngineStillFrame, EachKindOfChangeDrawsTheNextFrame) {
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"a pointer event", [&] { app.MoveTo(100, 100); }},
      {"a picture's pixels applied", [&] {
         shown->SetPixel(0, 0, Color32::Black());
         shown->Apply();
       }},
      {"a text changed", [&] { label->SetText("Goodbye"); }},
      {"a place changed", [&] { box->anchoredPosition.x += 40; }},
      {"a size changed", [&] { box->sizeDelta = {120, 60}; }},
      {"a colour changed", [&] { box->GetComponent<Image>()->color = Color32::Hex(0xff9f43); }},
      {"an element switched off", [&] { picture->element()->SetActive(false); }},
      {"a redraw asked for", [&] { app.engine().RequestRedraw(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const uint64_t before = Drawn();
    c.change();
    app.Step();
    EXPECT_EQ(Drawn(), before + 1);
    app.Step(10);
    EXPECT_EQ(Drawn(), before + 1);  // and still again
  }
  // A picture that is not shown changes nothing on screen.
  unseen->Apply();
  const uint64_t before = Drawn();
  app.Step();
  EXPECT_EQ(Drawn(), before);
}

TEST_F(EngineStillFrame, ATweenDrawsEveryFrameUntilItEnds) {
  const uint64_t before = Drawn();
  Tweens::Scale(box, {1.5f, 1.5f, 1}, 0.5f);
  EXPECT_EQ(app.engine().IdleSeconds(), 0);
  app.StepSeconds(0.5);
  EXPECT_EQ(Drawn(), before + 30);
  app.Step(10);
  EXPECT_LE(Drawn(), before + 31);  // the frame that saw it end, then nothing
  EXPECT_TRUE(std::isinf(app.engine().IdleSeconds()));
}

TEST_F(EngineStillFrame, ARoutineWakeUpDrawsAFrameAndTheLoopKnowsWhenItIsDue) {
  auto* sleeper = box->AddComponent<Sleeper>();
  sleeper->seconds = 2;
  app.Step(2);
  const uint64_t before = Drawn();
  EXPECT_NEAR(app.engine().IdleSeconds(), 2 - HeadlessApp::DT, 1e-4);  // it began waiting a frame ago
  app.StepSeconds(1.9);
  EXPECT_EQ(Drawn(), before);
  app.StepSeconds(0.2);
  EXPECT_EQ(sleeper->woke, 1);
  EXPECT_EQ(Drawn(), before + 1);
  EXPECT_TRUE(std::isinf(app.engine().IdleSeconds()));
}

TEST_F(EngineStillFrame, AFocusedFieldWakesForItsCaret) {
  Element* e = app.root()->CreateChild("field");
  auto* shownText = e->AddComponent<Text>();
  auto* field = e->AddComponent<TextInput>();
  field->textComponent = shownText;
  field->ActivateInputField();
  app.Step(2);
  const double idle = app.engine().IdleSeconds();
  EXPECT_GT(idle, 0);
  EXPECT_LE(idle, 0.5);
  const uint64_t before = Drawn();
  app.StepSeconds(1.0);
  EXPECT_GE(Drawn(), before + 2);  // off and on again
}

TEST_F(EngineStillFrame, NothingIsDrawnInTheBackground) {
  SDL_Event away{};
  away.type = SDL_APP_DIDENTERBACKGROUND;
  app.engine().HandleEvent(away);
  const uint64_t before = Drawn();
  Tweens::Scale(box, {2, 2, 1}, 0.2f);
  app.Step(20);
  EXPECT_EQ(Drawn(), before);
  SDL_Event back{};
  back.type = SDL_APP_DIDENTERFOREGROUND;
  app.engine().HandleEvent(back);
  app.Step();
  EXPECT_EQ(Drawn(), before + 1);
}

// The real loop's step: a still screen is not ticked until an event comes.
TEST_F(EngineStillFrame, TheLoopStepDoesNotTickAStillScreen) {
  const uint64_t frames = app.engine().FrameCount();
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(app.engine().RunFrame());
  EXPECT_LE(app.engine().FrameCount(), frames + 1);  // the loop's first step takes its clock's start
  const uint64_t rested = app.engine().FrameCount();
  SDL_Delay(600);  // however long it rests: no wake-up of its own
  EXPECT_TRUE(app.engine().RunFrame());
  EXPECT_EQ(app.engine().FrameCount(), rested);
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 10;
  motion.motion.y = 10;
  ASSERT_EQ(SDL_PushEvent(&motion), 1);
  EXPECT_TRUE(app.engine().RunFrame());
  EXPECT_EQ(app.engine().FrameCount(), rested + 1);
}

// After the loop rested, the whole rest counts for waits, but a tween that the wake-up started
// takes one frame's step: it starts at its start rather than jumping ahead by the rest.
TEST_F(EngineStillFrame, AfterARestWaitsCountItAndNewTweensStartAtTheirStart) {
  struct Waker : Component {
    TweenPtr tween;
    void Start() override { StartRoutine(Wake()); }
    Routine Wake() {
      co_await Seconds(0.03);
      tween = Tweens::Scale(element(), {2, 2, 1}, 1.0f);
    }
  };
  auto* waker = box->AddComponent<Waker>();
  app.Step();
  EXPECT_TRUE(app.engine().RunFrame());  // the loop's clock starts
  EXPECT_GT(app.engine().IdleSeconds(), 0);
  SDL_Delay(60);
  EXPECT_TRUE(app.engine().RunFrame());
  ASSERT_TRUE(waker->tween);
  EXPECT_LE(waker->tween->elapsed(), 1.0f / 60 + 1e-4f);
}

}  // namespace
