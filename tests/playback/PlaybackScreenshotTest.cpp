// Screenshots of a run at every look shape, to look at: closed curtains, the countdown, a busy
// scene, the closing title. The theatre fills every shape, its controls inside the canvas and
// apart.
#include <gtest/gtest.h>

#include <string>

#include "playback/PlaybackFixture.h"
#include "support/LookTest.h"

namespace {

using namespace testing_playback;

class PlaybackScreenshotTest : public testing_support::LookTest<PlaybackTest> {
 protected:
  // The stage stays square, whole and in the middle of the screen.
  void ExpectStageOnScreen() {
    const engine::Rect stage = Find("Stage")->WorldRect();
    const engine::Vec2 canvas = app().engine().CanvasSize();
    EXPECT_NEAR(stage.width, stage.height, 0.5f);
    EXPECT_GE(stage.xMin(), 0);
    EXPECT_GE(stage.yMin(), 0);
    EXPECT_LE(stage.xMax(), canvas.x);
    EXPECT_LE(stage.yMax(), canvas.y);
    EXPECT_NEAR(stage.center().x, canvas.x * 0.5f, 0.5f);
    EXPECT_GT(stage.height, canvas.y * 0.9f);  // as large as fits
  }

  // The background with the most animated tiles.
  data::Guid AnimatedBackground() const {
    data::Guid best = Background(0);
    size_t bestCount = 0;
    for (auto& bg : store->PremadeBackgrounds) {
      size_t count = 0;
      for (auto& id : bg->drawnTiles) {
        // Ids that are not in the tile table are passed over, and a tile with a single frame does
        // not count as animated.
        auto it = store->tileTable.find(id);
        if (it != store->tileTable.end() && it->second->frames.size() > 1) ++count;
      }
      // Strictly greater, so the earliest background wins a tie, and the first one is used if none
      // has animated tiles.
      if (count > bestCount) {
        bestCount = count;
        best = bg->guid;
      }
    }
    return best;
  }
};

TEST_P(PlaybackScreenshotTest, ARunFromCurtainsToTheEnd) {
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
  Look("playback_curtains_closed");
  Step(62 - 10);
  Look("playback_countdown");
  Step(SCENE_START - 62 + 50);
  ASSERT_EQ(TextBoxes().size(), 3u);
  ExpectStageOnScreen();
  Look("playback_scene");
  Step(60 * 3 + 20);
  Look("playback_scene_later");
  while (IntroText()->text != "The End") Step();
  Step(30);
  Look("playback_the_end");
  Step(120 - 30 + 22);  // the curtains half-way in
  ASSERT_TRUE(Player()->IsStopping());
  Look("playback_closing");
}

// Two neighbours talking at once, a third listening beside them: every bubble readable.
TEST_P(PlaybackScreenshotTest, NeighboursSpeakingAtOnce) {
  Guid a = Character(0), b = Character(1), c = Character(2);
  Program first;
  first.Say("Hello! I am Bo. Who are you?", 5);
  Program second;
  second.Say("I am Kim! Let's play a game!", 5);
  Program listener;
  listener.WaitFor(a, c);  // nobody sends it: the ear stays up while the others talk
  auto scene = MakeSceneOn(AnimatedBackground(), {{a, 5, 4, first.list}, {b, 6, 4, second.list}, {c, 8, 4, listener.list}});
  PlaySceneToStart(MakeStory("Friends", {scene}), scene);
  Step(30);
  ASSERT_EQ(TextBoxes().size(), 3u);
  Look("playback_neighbours_speaking");
}

INSTANTIATE_TEST_SUITE_P(PlaybackWindows, PlaybackScreenshotTest, testing_support::LookShapes(), testing_support::ShapeParamName);

}  // namespace
