// Screenshots of a run at the reference size, to look at: closed curtains, the countdown, a
// busy scene, the closing title.
#include <gtest/gtest.h>

#include "playback/PlaybackFixture.h"

namespace {

using namespace testing_playback;

class PlaybackScreenshotTest : public PlaybackTest {
 protected:
  engine::EngineOptions Options() const override { return testing_support::WindowOptions(1920, 1080); }

  // The background with the most animated tiles.
  data::Guid AnimatedBackground() const {
    data::Guid best = Background(0);
    size_t bestCount = 0;
    for (auto& bg : store->PremadeBackgrounds) {
      size_t count = 0;
      for (auto& id : bg->drawnTiles) {
        auto it = store->tileTable.find(id);
        if (it != store->tileTable.end() && it->second->frames.size() > 1) ++count;
      }
      if (count > bestCount) {
        bestCount = count;
        best = bg->guid;
      }
    }
    return best;
  }
};

TEST_F(PlaybackScreenshotTest, ARunFromCurtainsToTheEnd) {
  Guid a = Character(0), b = Character(1), c = Character(2), d = Character(3);
  Program walker;
  Guid loop = walker.Repeat(3);
  walker.Move(0, 0, loop);
  walker.Say("What a sunny day!", 3);
  Program talker;
  talker.Say("Hello! Do you want to play with me?", 4);
  Program happy;
  happy.Emote(4, 4);
  Program friendly;
  friendly.Move(2, 1);
  friendly.Say("Yes! Let's build a big castle!", 4);
  auto scene = MakeSceneOn(AnimatedBackground(),
                           {{a, 1, 3, walker.list}, {b, 5, 6, talker.list}, {c, 9, 3, happy.list}, {d, 11, 6, friendly.list}});
  auto story = MakeStory("The Big Day Out", {scene});
  playback::StoryPlayer::Show(story, scene);
  Step(10);
  Shot("playback_curtains_closed.png");
  Step(62 - 10);
  Shot("playback_countdown.png");
  Step(SCENE_START - 62 + 50);
  ASSERT_EQ(TextBoxes().size(), 3u);
  Shot("playback_scene.png");
  Step(60 * 3 + 20);
  Shot("playback_scene_later.png");
  while (Player()->m_introText->text != "The End") Step();
  Step(30);
  Shot("playback_the_end.png");
  Step(120 - 30 + 22);  // the curtains half-way in
  ASSERT_TRUE(Player()->m_stopping);
  Shot("playback_closing.png");
}

}  // namespace
