// Bubbles read aloud on the stage, on the frame clock: the line played through the mixer as the
// bubble appears, the bubble kept up until its voice has ended, and nothing said when reading
// aloud is off or there is nothing to say.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/Audio.h"
#include "playback/PlaybackFixture.h"
#include "speech/Speech.h"

using namespace testing_playback;

namespace {

// A quarter of a second of a tone per letter, made at once.
class Letters : public speech::Synthesizer {
 public:
  speech::Samples Synthesize(const std::string& text) override {
    speech::Samples s;
    s.rate = 8000;
    s.mono.assign(text.size() * 2000, 4000);
    return s;
  }
};

class PlaybackReadAloudTest : public PlaybackTest {
 protected:
  void SetUp() override {
    PlaybackTest::SetUp();
    speech::Speaker::SetShared(std::make_unique<speech::Speaker>(std::make_unique<Letters>(), false));
  }
  void TearDown() override {
    speech::Speaker::SetShared(nullptr);
    PlaybackTest::TearDown();
  }
  // Frames from the scene's start for which the one bubble of `text` said for `time` stays up,
  // and how many sounds played meanwhile.
  std::pair<int, int> BubbleFrames(const std::string& text, int time, bool readAloud) {
    Program p;
    p.Say(text, time);
    auto scene = MakeScene({{Character(0), 4, 4, p.list}});
    playback::StoryPlayer::Show(MakeStory("S", {scene}), scene);
    Player()->SetReadAloud(readAloud);
    const int playsBefore = engine::Audio::PlayCount();
    Step(SCENE_START);  // the bubble appears, and its voice with it
    EXPECT_EQ(TextBoxes().size(), 1u);
    int frames = 0;
    while (!TextBoxes().empty() && frames < 60 * 30) {
      Step();
      ++frames;
    }
    return {frames, engine::Audio::PlayCount() - playsBefore};
  }
};

TEST_F(PlaybackReadAloudTest, TheBubbleStaysUpAsLongAsItsVoice) {
  const struct {
    const char* text;
    int time;
    bool readAloud;
    int frames;  // the bubble's life, at least
    int plays;
  } cases[] = {
      {"Hello there", 1, true, 165, 1},  // 11 letters: 2.75 s of voice outlasts 1 s
      {"Hello there", 5, true, 300, 1},  // the voice ends first: the bubble keeps its 5 s
      {"Hello there", 1, false, 60, 0},  // not read aloud: its own second, nothing said
      {"   ", 1, true, 60, 0},           // nothing to say
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.time) + (c.readAloud ? " aloud" : " quiet"));
    const auto [frames, plays] = BubbleFrames(c.text, c.time, c.readAloud);
    EXPECT_GE(frames, c.frames);
    EXPECT_LE(frames, c.frames + 2);
    EXPECT_EQ(plays, c.plays);
    if (c.plays) {
      EXPECT_EQ(engine::Audio::LastPlayed(), "Speech");
    }
    BackKey();
    Step();
  }
}

TEST_F(PlaybackReadAloudTest, EveryLineOfTheRunIsPreparedWhenItStarts) {
  Program a, b;
  a.Say("First", 1);
  a.Say("Second", 1);
  b.Say("Other scene", 1);
  auto one = MakeScene({{Character(0), 4, 4, a.list}});
  auto two = MakeScene({{Character(1), 4, 4, b.list}});
  auto story = MakeStory("S", {one, two});
  playback::StoryPlayer::Show(story, nullptr);
  Player()->SetReadAloud(true);
  EXPECT_EQ(speech::Speaker::Shared()->Kept(), 3u);
  // A new run forgets the old one's lines.
  playback::StoryPlayer::Show(story, one);
  EXPECT_EQ(speech::Speaker::Shared()->Kept(), 2u);
}

}  // namespace
