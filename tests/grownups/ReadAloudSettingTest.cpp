// Reading bubbles aloud, switched by taps: the grown-ups' default, stored and read again by the
// next run of the app, and the player's own switch, which holds until the app ends; off, nothing
// is said.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/Settings.h"
#include "engine/Audio.h"
#include "engine/BackgroundWriter.h"
#include "engine/Files.h"
#include "engine/Toggle.h"
#include "grownups/GrownUpsFixture.h"
#include "library/LibraryTestData.h"
#include "playback/StoryPlayer.h"
#include "speech/Speech.h"
#include "support/Program.h"

using namespace grownups_test;
using playback::StoryPlayer;

namespace {

// A tenth of a second of a tone per letter.
class Tone : public speech::Synthesizer {
 public:
  speech::Samples Synthesize(const std::string& text) override {
    speech::Samples s;
    s.rate = 8000;
    s.mono.assign(text.size() * 800, 3000);
    return s;
  }
};

class ReadAloudSettingTest : public GrownUpsFixture {
 protected:
  void SetUp() override {
    GrownUpsFixture::SetUp();
    speech::Speaker::SetShared(std::make_unique<speech::Speaker>(std::make_unique<Tone>(), false));
  }
  void TearDown() override {
    speech::Speaker::SetShared(nullptr);
    GrownUpsFixture::TearDown();
  }
  // The switch of the top screen: on, and its cross shown only while off.
  bool SwitchOn() {
    auto* toggle = FindComponent<engine::Toggle>("ReadAloudToggle");
    EXPECT_NE(toggle, nullptr);
    if (!toggle) return false;
    EXPECT_EQ(FindElement(toggle->element(), "Off")->activeSelf(), !toggle->isOn());
    return toggle->isOn();
  }
  // A story of one scene in which a character says two lines; its sounds played over the run.
  data::StoryPtr SayingStory() {
    auto story = library_test::MakeStory("Talk", {}, false, 1);
    auto scene = data::DataManager::Instance->GetScene(story->scenes[0]);
    testing_support::Program p;
    p.Say("One line", 1);
    p.Say("And another", 1);
    data::ActorData actor;
    actor.startX = 4;
    actor.startY = 4;
    actor.inScene = true;
    actor.commands = p.list;
    scene->actorData.Set(data::DataManager::Instance->premadeCharacterList[0], actor);
    return story;
  }
  int SpeechPlayedDuring(double seconds) {
    int speech = 0;
    for (int frame = 0; frame < int(seconds * 60); ++frame) {
      const int count = engine::Audio::PlayCount();
      Step();
      if (engine::Audio::PlayCount() > count && engine::Audio::LastPlayed() == "Speech") ++speech;
    }
    return speech;
  }
};

TEST_F(ReadAloudSettingTest, TheCornersDefaultIsStoredAndThePlayerOpensWithIt) {
  EnterCorner();
  EXPECT_TRUE(SwitchOn());  // read aloud unless a grown-up says not
  Tap("ReadAloudToggle");
  Step();
  EXPECT_FALSE(SwitchOn());
  EXPECT_FALSE(data::Settings::ReadAloudDefault());
  ASSERT_TRUE(engine::BackgroundWriter::Drain(5));
  auto stored = engine::Files::ReadText(engine::Files::Join(engine::Files::DataPath(), data::Settings::FILE_NAME));
  ASSERT_TRUE(stored);
  EXPECT_FALSE(data::Settings::ReadReadAloud(*stored));

  // The next run of the app opens the player quiet, and the corner shows it so.
  Restart();
  StepSeconds(1);
  StoryPlayer::Show(SayingStory(), nullptr);
  Step();
  EXPECT_FALSE(StoryPlayer::Instance->ReadsAloud());
  EXPECT_FALSE(SwitchOn());
  EXPECT_EQ(SpeechPlayedDuring(8), 0);
  BackKey();
  StepSeconds(0.5);
  EnterCorner();
  EXPECT_FALSE(SwitchOn());
  Tap("ReadAloudToggle");  // and back on
  Step();
  EXPECT_TRUE(SwitchOn());
  EXPECT_TRUE(data::Settings::ReadAloudDefault());
}

TEST_F(ReadAloudSettingTest, ThePlayersSwitchHoldsForTheAppsRunAndOffSaysNothing) {
  auto story = SayingStory();
  StoryPlayer::Show(story, nullptr);
  Step();
  EXPECT_TRUE(SwitchOn());
  EXPECT_EQ(SpeechPlayedDuring(8), 2);  // both lines said, each as its bubble appears

  BackKey();
  Step();
  StoryPlayer::Show(story, nullptr);
  Step();
  Tap("ReadAloudToggle");  // during the countdown
  Step();
  EXPECT_FALSE(SwitchOn());
  EXPECT_FALSE(StoryPlayer::Instance->ReadsAloud());
  EXPECT_EQ(SpeechPlayedDuring(8), 0);

  // The child's choice holds for the next story; the grown-ups' default is untouched.
  BackKey();
  Step();
  StoryPlayer::Show(story, nullptr);
  Step();
  EXPECT_FALSE(SwitchOn());
  EXPECT_TRUE(data::Settings::ReadAloudDefault());
  Tap("ReadAloudToggle");
  Step();
  EXPECT_TRUE(SwitchOn());
  EXPECT_EQ(SpeechPlayedDuring(8), 2);
}

}  // namespace
