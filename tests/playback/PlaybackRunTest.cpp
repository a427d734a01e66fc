// The story run and the scene run on the fixed clock: cover, curtains, countdown, title, scenes,
// "The End", closing; stopping; the back key; failures in the documents.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "playback/PlaybackFixture.h"
#include "shell/MainMenu.h"

namespace {

using namespace testing_playback;
using Changes = std::vector<std::pair<int, std::string>>;

// Plays made-up scenes and stories through the player and checks at which frame each visible thing
// changes. A test registers its scenes and story, calls Show with one scene or with nullptr for
// the whole story, then steps the clock. Timing tests hand the stepping to Record, which samples
// the player once per frame and returns a Timeline; the others step to a known frame and look at
// tokens, bubbles, curtains or the screen stack. The player instance outlives a run, so several
// tests call Show twice to see what is carried over.
class PlaybackRunTest : public PlaybackTest {
 protected:
  // Every change of the intro text and of the cover, with its frame, until the player closes.
  struct Timeline {
    Changes text;
    std::vector<std::pair<int, bool>> cover;
    int rightCurtainMoves = -1;  // first frame the right curtain moved out
    int leftCurtainMoves = -1;
    int closingStarts = -1;      // first frame the curtains moved back in
    int closedAt = -1;
  };

  // Call this straight after Show: frames are counted from the first step made here, and the
  // starting text, cover and curtain position are the baseline, not changes. If the player is
  // still open after `limit` frames, closedAt stays -1.
  Timeline Record(int limit = 60 * 60) {
    Timeline t;
    std::string text = IntroText()->text;
    bool cover = Cover()->activeSelf();
    float lastX = RightCurtain()->anchoredPosition.x;
    for (int frame = 1; frame <= limit; ++frame) {
      Step();
      // The assignment inside the argument records the new text and also makes it the baseline, so
      // a text that stays for many frames gives one entry.
      if (IntroText()->text != text) t.text.emplace_back(frame, text = IntroText()->text);
      if (Cover()->activeSelf() != cover) t.cover.emplace_back(frame, cover = !cover);
      float x = RightCurtain()->anchoredPosition.x;
      if (t.rightCurtainMoves < 0 && x > 0) t.rightCurtainMoves = frame;
      if (t.leftCurtainMoves < 0 && LeftCurtain()->anchoredPosition.x < 0) t.leftCurtainMoves = frame;
      // Needs the previous frame at the open position and this one inside it. The opening does not
      // trigger it: on the way out lastX is still below 560, and the overshoot comes back to 560
      // from above. The 0.01 absorbs float rounding.
      if (t.closingStarts < 0 && x < 560 - 0.01f && lastX >= 560 - 0.01f) t.closingStarts = frame;
      lastX = x;
      // Tested after the sampling, so changes made in the closing frame itself are still recorded.
      if (!PlayerOpen()) {
        t.closedAt = frame;
        break;
      }
    }
    return t;
  }
};

TEST_F(PlaybackRunTest, SingleSceneTimeline) {
  auto scene = MakeScene({});
  auto story = MakeStory("The Picnic", {scene});
  playback::StoryPlayer::Show(story, scene);
  ASSERT_TRUE(PlayerOpen());
  EXPECT_TRUE(Cover()->activeSelf());  // the cover at once
  Timeline t = Record();

  // 3 at 1.0 s, 2 at 1.25, 1 at 2.0; the scene at 2.75 runs 2 s; The End for 2 s.
  EXPECT_EQ(t.text, (Changes{{60, "3"}, {75, "2"}, {120, "1"}, {285, "The End"}}));
  // The cover is off exactly while the scene plays: 165 + 120 = 285.
  EXPECT_EQ(t.cover, (std::vector<std::pair<int, bool>>{{165, false}, {285, true}}));
  EXPECT_EQ(t.rightCurtainMoves, 30);
  EXPECT_EQ(t.leftCurtainMoves, 30);
  // The End stays for 120 frames: 285 + 120 = 405.
  EXPECT_EQ(t.closingStarts, 405);
  EXPECT_EQ(t.closedAt, 450);  // the closing takes 0.75 s
  EXPECT_FLOAT_EQ(RightCurtain()->anchoredPosition.x, 0);
  EXPECT_FLOAT_EQ(LeftCurtain()->anchoredPosition.x, 0);
  EXPECT_EQ(TopScreen(), shell::MainMenu::Instance);
  EXPECT_EQ(StackSize(), 1);
}

TEST_F(PlaybackRunTest, WholeStoryTimeline) {
  auto first = MakeScene({});
  auto second = MakeScene({});
  auto story = MakeStory("Two Friends", {first, second});
  playback::StoryPlayer::Show(story, nullptr);
  Timeline t = Record();
  // The name from 2.75 s, the first scene at 4.75, each scene 2 s.
  EXPECT_EQ(t.text, (Changes{{60, "3"}, {75, "2"}, {120, "1"}, {165, "Two Friends"}, {525, "The End"}}));
  // One pair of changes for two scenes: the cover stays up behind the story's name and is not
  // raised again between the scenes. 285 + 2 * 120 = 525.
  EXPECT_EQ(t.cover, (std::vector<std::pair<int, bool>>{{285, false}, {525, true}}));
  EXPECT_EQ(t.closedAt, 525 + 120 + 45);
}

TEST_F(PlaybackRunTest, CurtainsOpenWithOvershootAndCloseLinearly) {
  auto scene = MakeScene({});
  playback::StoryPlayer::Show(MakeStory("S", {scene}), scene);
  Step(30 + 45);  // three quarters into the opening: OutBack has passed its target
  EXPECT_GT(RightCurtain()->anchoredPosition.x, 560);
  EXPECT_LT(LeftCurtain()->anchoredPosition.x, -560);
  Step(15);
  EXPECT_FLOAT_EQ(RightCurtain()->anchoredPosition.x, 560);
  EXPECT_FLOAT_EQ(LeftCurtain()->anchoredPosition.x, -560);
  // This lands on frame 90 + 329 = 419. Frame 405 is the first with movement, so 419 is the 15th
  // of the 30 closing steps, and a linear move is then at 560 / 2 = 280.
  Step(405 - 90 + 14);  // half-way through the 0.5 s closing
  EXPECT_NEAR(RightCurtain()->anchoredPosition.x, 280, 0.5f);
  EXPECT_NEAR(LeftCurtain()->anchoredPosition.x, -280, 0.5f);
}

// A replay opens on an empty cover, not on the last run's "The End".
TEST_F(PlaybackRunTest, AReplayStartsWithAnEmptyIntroTextUntilTheCountdown) {
  auto scene = MakeScene({});
  auto story = MakeStory("S", {scene});
  playback::StoryPlayer::Show(story, scene);
  EXPECT_EQ(StepUntilClosed(), 450);
  ASSERT_EQ(IntroText()->text, "The End");
  playback::StoryPlayer::Show(story, scene);
  EXPECT_EQ(IntroText()->text, "");
  for (int frame = 1; frame < 60; ++frame) {
    Step();
    ASSERT_EQ(IntroText()->text, "") << "frame " << frame;
  }
  Step(1);
  EXPECT_EQ(IntroText()->text, "3");
}

TEST_F(PlaybackRunTest, SceneRunPlacesTokensOnTheBackground) {
  auto* bg = store->PremadeBackgrounds[1].get();
  Actor a{Character(0), 2, 3, {}};
  // Listed between the two visible actors, so that leaving it out shifts the indexes: Token(1)
  // below is `b`, not this one.
  Actor hidden{Character(1), 5, 5, {}, false};  // taken off the grid
  Actor b{Character(2), 12, 12, {}};
  auto scene = MakeSceneOn(bg->guid, {a, hidden, b});
  PlaySceneToStart(MakeStory("S", {scene}), scene);

  playback::StoryPlayer* p = Player();
  ASSERT_EQ(p->Characters().size(), 2u);
  EXPECT_EQ(StageElement()->GetComponent<draw::TileCanvas>()->GetTiles(), bg->drawnTiles);
  EXPECT_EQ(StageElement()->GetComponent<engine::Image>()->color, bg->skyColor);
  const engine::Vec2 cell = p->tileSize;
  // The stage is a grid of 13 by 13 cells, numbered 0 to 12, so `b` at 12, 12 checks the far
  // corner.
  EXPECT_FLOAT_EQ(cell.x, StageElement()->size().x / 13);
  EXPECT_FLOAT_EQ(cell.y, StageElement()->size().y / 13);
  EXPECT_EQ(Token(0)->tileX, 2);
  EXPECT_EQ(Token(0)->tileY, 3);
  // The half added to each index gives the cell's centre: cell 2 spans 2 to 3 cell widths, so its
  // centre is at 2.5.
  EXPECT_EQ(Token(0)->element()->anchoredPosition, (engine::Vec2{2.5f * cell.x, 3.5f * cell.y}));
  EXPECT_EQ(Token(0)->element()->size(), cell);
  EXPECT_EQ(Token(1)->element()->anchoredPosition, (engine::Vec2{12.5f * cell.x, 12.5f * cell.y}));
  // Drawn in the table's order, after the canvas picture.
  EXPECT_EQ(Token(0)->element()->GetSiblingIndex(), 1);
  EXPECT_EQ(Token(1)->element()->GetSiblingIndex(), 2);
  // The token's pivot is placed on the cell centre: its world centre is the cell's centre.
  engine::Rect world = Token(1)->element()->WorldRect();
  engine::Rect stage = StageElement()->WorldRect();
  EXPECT_NEAR(world.center().x - stage.x, 12.5f * cell.x, 0.01f);
}

TEST_F(PlaybackRunTest, StandingCharactersMakeASceneOfOneFramePlusTwoSeconds) {
  // The first actor has an empty command list and the second has none at all; both must count as
  // finished after one frame.
  auto scene = MakeScene({{Character(0), 1, 1, {}}, {Character(1), 4, 1, {}, true, false}});
  playback::StoryPlayer::Show(MakeStory("S", {scene}), scene);
  Timeline t = Record();
  ASSERT_GE(t.text.size(), 4u);
  // Entry 3 follows the three countdown texts. 165 + 1 + 120 = 286, one frame later than for a
  // scene with no actors.
  EXPECT_EQ(t.text[3], (std::pair<int, std::string>{SCENE_START + 1 + 120, "The End"}));
}

TEST_F(PlaybackRunTest, ScenesWithoutBackgroundOrUnknownAreSkipped) {
  auto noBackground = MakeSceneOn(Guid(), {{Character(0), 1, 1, {}}});
  // MakeStory puts a fresh GUID in place of the null scene, which gives the story an entry that
  // cannot be looked up.
  auto story = MakeStory("Empty", {noBackground, nullptr /* a scene the store does not hold */});
  playback::StoryPlayer::Show(story, nullptr);
  Timeline t = Record();
  // The End comes at the very frame the first scene would have started, so skipped scenes take no
  // time, not even the 2 s that end a played scene.
  EXPECT_EQ(t.text.back(), (std::pair<int, std::string>{STORY_SCENE_START, "The End"}));
  EXPECT_TRUE(log().Contains(engine::LogLevel::Warning, "scene " + story->scenes[1].ToString() + " not found"));
  EXPECT_EQ(Player()->Characters().size(), 0u);
}

TEST_F(PlaybackRunTest, EmptyStoryShowsItsNameThenTheEnd) {
  auto story = MakeStory("Nothing Yet", {});
  playback::StoryPlayer::Show(story, nullptr);
  Timeline t = Record();
  EXPECT_EQ(t.text, (Changes{{60, "3"}, {75, "2"}, {120, "1"}, {165, "Nothing Yet"}, {285, "The End"}}));
}

TEST_F(PlaybackRunTest, UnknownBackgroundKeepsTheStageAndCharactersStillPerform) {
  Program walk;
  walk.Move(0);
  auto known = MakeScene({});
  auto unknown = MakeSceneOn(Guid::NewGuid(), {{Character(0), 3, 3, walk.list}});
  auto story = MakeStory("S", {known, unknown});
  playback::StoryPlayer::Show(story, nullptr);
  // The first scene has no actors and lasts 120 frames, so the second starts at 285 + 120 = 405
  // and this is 5 frames into it.
  Step(STORY_SCENE_START + 120 + 5);  // into the second scene
  playback::StoryPlayer* p = Player();
  // The first scene's background is the first built-in one, and its tiles must still be on the
  // stage.
  EXPECT_EQ(StageElement()->GetComponent<draw::TileCanvas>()->GetTiles(), store->PremadeBackgrounds[0]->drawnTiles);
  ASSERT_EQ(p->Characters().size(), 1u);
  // 75 frames into the scene, enough for the single move to take the character from column 3 to 4.
  Step(70);
  EXPECT_EQ(Token(0)->tileX, 4);
}

TEST_F(PlaybackRunTest, UnknownCharacterIsLeftOut) {
  Guid stranger = Guid::NewGuid();
  auto scene = MakeScene({{stranger, 1, 1, {}}, {Character(0), 2, 2, {}}});
  PlaySceneToStart(MakeStory("S", {scene}), scene);
  EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "Failed to find character of ID" + stranger.ToString()));
  ASSERT_EQ(Player()->Characters().size(), 1u);
  EXPECT_EQ(Token(0)->tileX, 2);
  // StepUntilClosed returns -1 when it gives up, so a positive result means the run still reached
  // its end.
  EXPECT_GT(StepUntilClosed(), 0);
}

TEST_F(PlaybackRunTest, TokensAndBubblesAreClearedBeforeEachSceneOfAStory) {
  Program talk;
  talk.Say("Still here?", 30);
  auto first = MakeScene({{Character(0), 1, 1, talk.list}});
  auto second = MakeScene({{Character(1), 6, 6, {}}});
  auto story = MakeStory("S", {first, second});
  playback::StoryPlayer::Show(story, nullptr);
  Step(STORY_SCENE_START + 1);
  // Held as Refs because both elements are destroyed before the final checks; a Ref then tests
  // false, where a raw pointer would dangle.
  engine::Ref<engine::Element> oldToken = Token(0)->element();
  ASSERT_EQ(TextBoxes().size(), 1u);
  engine::Ref<engine::Element> bubble = TextBoxes()[0];

  // The Say holds the first scene for 30 s; then 2 s and the second scene.
  Step(60 * 30 + 2 + 120);
  ASSERT_EQ(Player()->Characters().size(), 1u);
  EXPECT_EQ(Token(0)->tileX, 6);
  EXPECT_FALSE(oldToken);
  EXPECT_FALSE(bubble);
  // Only the canvas picture and the new token are on the stage.
  EXPECT_EQ(StageElement()->childCount(), 2);
}

TEST_F(PlaybackRunTest, StopTwiceClosesOnce) {
  auto scene = MakeScene({{Character(0), 1, 1, {}}});
  PlaySceneToStart(MakeStory("S", {scene}), scene);
  // Drops what was logged while starting, so the error count below covers only the stopping.
  log().Clear();
  Player()->Stop();
  Player()->Stop();
  EXPECT_TRUE(Player()->IsStopping());
  EXPECT_EQ(Player()->RunningRoutineCount(), 1);  // only the closing
  EXPECT_EQ(StepUntilClosed(), 45);
  EXPECT_FALSE(Player()->IsStopping());
  EXPECT_EQ(TopScreen(), shell::MainMenu::Instance);
  EXPECT_EQ(log().Count(engine::LogLevel::Error), 0);
  EXPECT_TRUE(Player()->Characters().empty());
  // Another second on the main menu, in case a second closing were to arrive late.
  Step(60);
  EXPECT_EQ(TopScreen(), shell::MainMenu::Instance);
}

TEST_F(PlaybackRunTest, BackKeyClosesAtOnceAndTheNextRunStartsEmpty) {
  Program talk;
  talk.Say("Hello!", 10);
  auto scene = MakeScene({{Character(0), 1, 1, talk.list}, {Character(1), 5, 1, {}}});
  auto story = MakeStory("S", {scene});
  PlaySceneToStart(story, scene);
  Step(2);
  ASSERT_EQ(Player()->Characters().size(), 2u);
  ASSERT_EQ(TextBoxes().size(), 1u);

  BackKey();
  EXPECT_FALSE(PlayerOpen());
  EXPECT_EQ(TopScreen(), shell::MainMenu::Instance);
  // Gives anything left over from the abandoned run two seconds in which to reopen the screen.
  Step(120);
  EXPECT_FALSE(PlayerOpen());

  // The screen is kept; the next run starts on an empty stage with closed curtains.
  playback::StoryPlayer::Show(story, scene);
  ASSERT_TRUE(PlayerOpen());
  EXPECT_TRUE(Player()->Characters().empty());
  EXPECT_TRUE(Player()->TextBoxes().empty());
  EXPECT_FLOAT_EQ(RightCurtain()->anchoredPosition.x, 0);
  Step(1);
  EXPECT_EQ(StageElement()->childCount(), 1);  // the picture alone
  // Together with the step above this makes 165 frames, the start of the scene, where both
  // characters must be back.
  Step(SCENE_START - 1);
  EXPECT_EQ(Player()->Characters().size(), 2u);
  // An empty scene needs 450 - 165 = 285 frames from its start to the closing, which is 120 + 120
  // + 45. The 10 s Say adds 602, giving 887.
  EXPECT_EQ(StepUntilClosed(), 10 * 60 + 1 + 120 + 120 + 45 + 1);
}

TEST_F(PlaybackRunTest, BackKeyDuringTheClosingDoesNotStopTheNextRunFromClosing) {
  auto scene = MakeScene({});
  auto story = MakeStory("S", {scene});
  playback::StoryPlayer::Show(story, scene);
  // Frame 415, inside the closing that runs from 405 to 450.
  Step(405 + 10);  // in the closing animation
  ASSERT_TRUE(Player()->IsStopping());
  BackKey();
  ASSERT_FALSE(PlayerOpen());
  playback::StoryPlayer::Show(story, scene);
  EXPECT_FALSE(Player()->IsStopping());
  // A full 450 frames from the new Show: the interrupted closing neither shortens this run nor
  // keeps it from ending.
  EXPECT_EQ(StepUntilClosed(), 450);
}

TEST_F(PlaybackRunTest, BackButtonLeavesAScene) {
  Program wait;
  wait.Wait(60);
  auto scene = MakeScene({{Character(0), 1, 1, wait.list}, {Character(1), 2, 1, {}}});
  PlaySceneToStart(MakeStory("S", {scene}), scene);
  Step(60 * 20);
  EXPECT_TRUE(PlayerOpen());
  EXPECT_TRUE(Player()->ActorsActive());
  EXPECT_EQ(IntroText()->text, "1");
  Tap("BackButton");
  Step();
  EXPECT_FALSE(PlayerOpen());
}

// A tablet turned mid-scene: the theatre refits as a whole, the stage stays square and as large
// as fits, and every character stays on its cell.
TEST_F(PlaybackRunTest, TheTheatreRefitsWhenTheWindowChangesShape) {
  Program walk;
  // Five seconds of waiting keep the scene running through the three resizes, and neither
  // character moves by itself.
  walk.Wait(5);
  auto scene = MakeScene({{Character(0), 2, 3, walk.list}, {Character(1), 10, 9, walk.list}});
  PlaySceneToStart(MakeStory("S", {scene}), scene);
  // Gives a token's centre in cells from the stage's lower edges, whatever the window's size: a
  // token on cell 2, 3 reads 2.5, 3.5. World positions could not be compared, as they change with
  // each refit.
  auto cellOf = [&](int i) {
    const engine::Rect stage = StageElement()->WorldRect();
    const engine::Vec2 at = Token(i)->element()->WorldRect().center();
    return engine::Vec2{(at.x - stage.xMin()) / stage.width * 13, (at.y - stage.yMin()) / stage.height * 13};
  };
  const engine::Vec2 before[2] = {cellOf(0), cellOf(1)};
  for (engine::Vec2 window : {engine::Vec2{1024, 768}, engine::Vec2{2340, 1080}, engine::Vec2{960, 540}}) {
    SCOPED_TRACE(::testing::Message() << window.x << " x " << window.y);
    app().Resize(int(window.x), int(window.y));
    Step();
    const engine::Rect stage = StageElement()->WorldRect();
    const engine::Vec2 canvas = app().engine().CanvasSize();
    EXPECT_NEAR(stage.width, stage.height, 0.5f);
    EXPECT_NEAR(stage.center().x, canvas.x * 0.5f, 0.5f);
    EXPECT_GT(stage.height, canvas.y * 0.9f);
    EXPECT_LE(stage.yMax(), canvas.y);
    for (int i = 0; i < 2; ++i) {
      EXPECT_NEAR(cellOf(i).x, before[i].x, 1e-3f);
      EXPECT_NEAR(cellOf(i).y, before[i].y, 1e-3f);
    }
  }
}

}  // namespace
