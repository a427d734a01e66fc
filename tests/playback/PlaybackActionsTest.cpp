// Stage actions: moving one cell (edges, facing, speeds), visibility, sounds and waiting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Audio.h"
#include "playback/PlaybackFixture.h"

namespace {

using namespace testing_playback;

// Runs small command lists on a stage and checks position, facing, visibility, sounds and the
// number of frames used. A test builds a Program, puts it on a character in a scene and plays that
// scene up to its start; from there it steps frame by frame, at 60 frames a second. Perform does
// all this for one character and counts frames until it stops performing. Tests that play several
// scenes press Back after each to leave the player before the next begins.
class PlaybackActionsTest : public PlaybackTest {
 protected:
  // Plays a scene with one character running `program` from (x, y); returns the number of
  // frames from the scene's start until the performance ended.
  int Perform(const Program& program, int x, int y) {
    auto scene = MakeScene({{Character(0), x, y, program.list}});
    PlaySceneToStart(MakeStory("S", {scene}), scene);
    int frames = 0;
    // Stops after 3600 frames, one minute of play, so a command that never ends fails the test
    // instead of hanging it. The token is tested first because it may be null.
    while (Token(0) && Token(0)->performing && frames < 60 * 60) {
      Step();
      ++frames;
    }
    return frames;
  }
};

TEST_F(PlaybackActionsTest, CellSteps) {
  struct Case {
    int x, y, direction;
    int toX, toY;
  };
  // Directions 0 to 3 are right, up, left and down, with y growing upwards. Cells run from 0 to
  // 12, so a step right from (12, 5) stays at (12, 5). Directions outside the four, such as 4 and
  // -1, do not move at all.
  const Case cases[] = {
      {5, 5, 0, 6, 5},   {5, 5, 1, 5, 6},   {5, 5, 2, 4, 5},  {5, 5, 3, 5, 4},
      {12, 5, 0, 12, 5}, {5, 12, 1, 5, 12}, {0, 5, 2, 0, 5},  {3, 0, 3, 3, 0},
      {12, 12, 0, 12, 12}, {0, 0, 3, 0, 0}, {4, 4, 4, 4, 4},  {4, 4, -1, 4, 4},
      {11, 11, 0, 12, 11}, {1, 1, 2, 0, 1},
  };
  // An empty scene is enough: it provides the player whose cell arithmetic is tested directly.
  auto scene = MakeScene({});
  PlaySceneToStart(MakeStory("S", {scene}), scene);
  playback::StoryPlayer* p = Player();
  for (const Case& c : cases) {
    auto [x, y] = p->IncrementInDirection(c.x, c.y, c.direction);
    EXPECT_EQ(x, c.toX) << c.x << "," << c.y << " dir " << c.direction;
    EXPECT_EQ(y, c.toY) << c.x << "," << c.y << " dir " << c.direction;
    EXPECT_EQ(p->GetTilePosInDirection(c.x, c.y, c.direction), p->GetTilePos(c.toX, c.toY));
  }
}

// One move on the stage per case: where the character ends, which way it faces, how long it took.
TEST_F(PlaybackActionsTest, MovesAtTheEdgesAndFacing) {
  struct Case {
    const char* what;
    int x, y, direction, speed;
    int toX, toY;
    float facing;
    int frames;  // the table duration in frames
  };
  // Speeds 0, 1 and 2 take 60, 45 and 30 frames. Others are brought into that range: 9 counts as 2
  // and takes 30, -4 counts as 0 and takes 60. A blocked move still takes its full time.
  const Case cases[] = {
      {"right at the right edge walks on the spot", 12, 5, 0, 1, 12, 5, 1, 45},
      {"down at the bottom keeps its facing", 3, 0, 3, 0, 3, 0, 1, 60},
      {"left at the left edge still turns", 0, 7, 2, 2, 0, 7, -1, 30},
      {"up at the top", 6, 12, 1, 2, 6, 12, 1, 30},
      {"left in the middle", 6, 6, 2, 0, 5, 6, -1, 60},
      {"unknown direction walks on the spot", 6, 6, 7, 1, 6, 6, 1, 45},
      {"speed above the table is the fastest", 6, 6, 0, 9, 7, 6, 1, 30},
      {"negative speed is the slowest", 6, 6, 1, -4, 6, 7, 1, 60},
  };
  // -1 means not measured yet. The first case sets it, for example 47 - 45 = 2, and each later
  // case must give the same difference.
  int extra = -1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Program p;
    p.Move(c.direction, c.speed);
    int frames = Perform(p, c.x, c.y);
    playback::CharacterToken* token = Token(0);
    ASSERT_NE(token, nullptr);
    EXPECT_EQ(token->tileX, c.toX);
    EXPECT_EQ(token->tileY, c.toY);
    // Facing is the sign of the horizontal scale: 1 is right, -1 is left. Up and down leave it
    // alone.
    EXPECT_EQ(token->element()->localScale.x, c.facing);
    EXPECT_EQ(token->element()->localScale.y, 1);
    EXPECT_EQ(token->element()->anchoredPosition, Player()->GetTilePos(c.toX, c.toY));
    // Every move takes its table duration plus the same fixed number of frames.
    if (extra < 0) extra = frames - c.frames;
    EXPECT_EQ(frames - c.frames, extra);
    BackKey();
  }
  // The move's own frame, plus one: the first command runs at the end of the scene's first
  // frame, so its movement first advances in the next frame.
  EXPECT_EQ(extra, 2);
}

// Left, up and down from (6, 6) pass through (5, 6) and (5, 7) and end at (5, 6), still facing
// left.
TEST_F(PlaybackActionsTest, FacingLastsUntilTheNextSidewaysMove) {
  Program p;
  p.Move(2, 2);
  p.Move(1, 2);
  p.Move(3, 2);
  Perform(p, 6, 6);
  EXPECT_EQ(Token(0)->element()->localScale.x, -1);
  EXPECT_EQ(Token(0)->tileX, 5);
  EXPECT_EQ(Token(0)->tileY, 6);
}

TEST_F(PlaybackActionsTest, TheCellChangesOnlyWhenTheMovementEnds) {
  Program p;
  p.Move(0, 0);
  auto scene = MakeScene({{Character(0), 2, 2, p.list}});
  PlaySceneToStart(MakeStory("S", {scene}), scene);
  playback::StoryPlayer* player = Player();
  // At speed 0 the move lasts 60 frames, so 30 steps bring the character about halfway. At an even
  // pace one frame is 1/60 of a cell, about 0.017, so the tolerance of 0.05 allows for the start
  // delay.
  Step(30);
  playback::CharacterToken* token = Token(0);
  EXPECT_EQ(token->tileX, 2);
  float half = token->element()->anchoredPosition.x;
  EXPECT_NEAR(half, player->GetTilePos(2, 2).x + player->tileSize.x * 0.5f, player->tileSize.x * 0.05f);
  EXPECT_TRUE(token->IsPlaying(playback::CharacterAnimation::Walk));
  EXPECT_FLOAT_EQ(token->fps(), 5);
  // 65 steps in all, past the 60 of the move and its two extra frames.
  Step(35);
  EXPECT_EQ(token->tileX, 3);
  EXPECT_TRUE(token->IsPlaying(playback::CharacterAnimation::Idle));
}

TEST_F(PlaybackActionsTest, HiddenCharacterStillSpeaksAndMoves) {
  Program p;
  // 1 hides the character and 0 shows it again.
  p.Visible(1);
  p.Say("You can't see me", 2);
  p.Move(0, 2);
  p.Visible(0);
  auto scene = MakeScene({{Character(0), 4, 4, p.list}});
  PlaySceneToStart(MakeStory("S", {scene}), scene);
  playback::CharacterToken* token = Token(0);
  EXPECT_FALSE(token->sprite()->enabled());
  Step(1);
  ASSERT_EQ(TextBoxes().size(), 1u);
  EXPECT_TRUE(token->performing);
  // Checks every frame of the walk. It also ends when the performance does, so a move that never
  // changes the cell cannot loop forever.
  while (token->tileX == 4 && token->performing) {
    Step();
    EXPECT_FALSE(token->sprite()->enabled());
  }
  EXPECT_EQ(token->tileX, 5);
  while (token->performing) Step();
  EXPECT_TRUE(token->sprite()->enabled());
}

TEST_F(PlaybackActionsTest, SoundsPlayByNameAndOthersAreSilent) {
  ASSERT_NE(store->GetAudioClip("Pop"), nullptr);
  Program p;
  p.Sound("None");
  p.Sound("No such sound");
  p.Sound("Pop");
  p.Sound("Bell");
  auto scene = MakeScene({{Character(0), 4, 4, p.list}});
  // The count runs on across scenes, so only the difference from here is compared.
  const int before = engine::Audio::PlayCount();
  PlaySceneToStart(MakeStory("S", {scene}), scene);
  // One frame per sound, silent or not.
  EXPECT_EQ(engine::Audio::PlayCount(), before);
  // "None" was already handled when the scene started, so the four steps below cover the unknown
  // name, "Pop", "Bell" and the end of the performance.
  Step(1);
  EXPECT_EQ(engine::Audio::PlayCount(), before);
  Step(1);
  EXPECT_EQ(engine::Audio::PlayCount(), before + 1);
  EXPECT_EQ(engine::Audio::LastPlayed(), "Pop");
  Step(1);
  EXPECT_EQ(engine::Audio::PlayCount(), before + 2);
  EXPECT_EQ(engine::Audio::LastPlayed(), "Bell");
  Step(1);
  EXPECT_FALSE(Token(0)->performing);
}

TEST_F(PlaybackActionsTest, WaitsTakeTheirWholeSeconds) {
  struct Case {
    int seconds;
    int frames;
  };
  // A wait of zero or less still uses one frame; longer ones take 60 frames per second asked for.
  for (const Case& c : {Case{0, 1}, Case{1, 60}, Case{3, 180}, Case{-2, 1}}) {
    SCOPED_TRACE(c.seconds);
    Program p;
    p.Wait(c.seconds);
    EXPECT_EQ(Perform(p, 1, 1), c.frames);
    BackKey();
  }
}

}  // namespace
