// A recorded sound in a program: the stage asks the mixer for it when its block comes, on the
// fixed clock, as for a built-in sound.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Audio.h"
#include "playback/PlaybackFixture.h"

namespace {

using namespace testing_playback;

class PlaybackRecordedSoundTest : public PlaybackTest {};

TEST_F(PlaybackRecordedSoundTest, ARecordedSoundPlaysWhenItsBlockComesOnTheFixedClock) {
  data::SoundPtr mine = store->CreateSound(std::vector<int16_t>(800, 3000));
  ASSERT_TRUE(mine);
  Program p;
  p.Wait(2);
  p.Sound("None");
  p.list.back().stringArgs.Set(data::RECORDING_ARG, mine->guid.ToString());
  p.Wait(1);
  p.Sound("Pop");
  auto scene = MakeScene({{Character(0), 4, 4, p.list}});
  PlaySceneToStart(MakeStory("S", {scene}), scene);
  // The frame of each play from the scene's start.
  std::vector<std::pair<int, std::string>> plays;
  int count = engine::Audio::PlayCount();
  for (int frame = 1; frame <= 60 * 5 && Token(0) && Token(0)->performing; ++frame) {
    Step();
    if (engine::Audio::PlayCount() != count) plays.emplace_back(frame, engine::Audio::LastPlayed());
    count = engine::Audio::PlayCount();
  }
  // The recording as the two seconds (120 frames) end; Pop after its block's frame and one second more.
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[0], (std::pair<int, std::string>{120, mine->guid.ToString()}));
  EXPECT_EQ(plays[1], (std::pair<int, std::string>{181, "Pop"}));
}

}  // namespace
