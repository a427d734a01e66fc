// An engine beside the app's (a film's stage): what is made and stepped in it lives on its own
// clock and tree, the app's engine is the current one again after each use, and its sounds are
// silent.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "support/HeadlessApp.h"

using namespace engine;
using testing_support::HeadlessApp;

namespace {

Routine WaitThen(double seconds, bool* done) {
  co_await Seconds(seconds);
  *done = true;
}

engine::EngineOptions Nested() {
  engine::EngineOptions options;
  options.nested = true;
  options.windowWidth = 480;
  options.windowHeight = 270;
  options.drawEveryFrame = false;
  return options;
}

TEST(EngineNested, StepsItsOwnTreeOnItsOwnClockAndGivesTheAppsEngineBack) {
  HeadlessApp app;
  Engine* appEngine = &Engine::Instance();
  Engine nested(Nested());
  EXPECT_EQ(&Engine::Instance(), appEngine);  // made, and the app's is current again

  bool done = false;
  Element* moving = nullptr;
  {
    Engine::Use use(nested);
    EXPECT_EQ(&Engine::Instance(), &nested);
    Component* host = nested.Root()->CreateChild("host")->AddComponent<Component>();
    host->StartRoutine(WaitThen(1.0, &done));
    moving = nested.Root()->CreateChild("moving");
    Tweens::AnchorPosX(moving, 100, 1)->SetEase(Ease::Linear);
    const int plays = Audio::PlayCount();
    Audio::PlayOneShot(std::make_shared<AudioClip>("beep", nullptr));
    EXPECT_EQ(Audio::PlayCount(), plays);  // silent, and not counted
    for (int i = 0; i < 19; ++i) nested.Tick(0.05f);
    EXPECT_FALSE(done);
  }
  EXPECT_EQ(&Engine::Instance(), appEngine);
  app.Step(120);  // the app's two seconds move nothing of it
  EXPECT_FALSE(done);
  EXPECT_NEAR(moving->anchoredPosition.x, 95, 0.01f);
  {
    Engine::Use use(nested);
    nested.Tick(0.05f);
  }
  EXPECT_TRUE(done);
  EXPECT_NEAR(moving->anchoredPosition.x, 100, 0.01f);
  EXPECT_EQ(app.root()->Find("host"), nullptr);
  // Sounds play again outside it.
  const int plays = Audio::PlayCount();
  Audio::PlayOneShot(std::make_shared<AudioClip>("beep", nullptr));
  EXPECT_EQ(Audio::PlayCount(), plays + 1);
}

TEST(EngineNested, NeedsTheAppsEngine) { EXPECT_THROW(Engine nested(Nested()), std::logic_error); }

}  // namespace
