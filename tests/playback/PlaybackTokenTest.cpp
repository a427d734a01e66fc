// The character token's two-frame animations on the fixed clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/StoryPlayerTemplate.h"
#include "data/DataManager.h"
#include "engine/Texture.h"
#include "playback/CharacterToken.h"
#include "support/AppTest.h"

namespace {

using playback::CharacterAnimation;

// Times a character token's two animations by stepping the clock frame by frame, 60 frames to the
// second, and asking which of four known pictures is on show. SetUp enters the pictures in the
// shared texture table under the character's frame names and creates a token without a character;
// a test calls Init when it wants one. Pictures 0 and 1 belong to standing, 2 and 3 to walking, so
// the index from Shown tells both the animation and the step within it.
class PlaybackTokenTest : public testing_support::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    auto* store = data::DataManager::Instance;
    character.guid = data::Guid::NewGuid();
    for (int i = 0; i < 4; ++i) {
      // The same name goes into the character and the table, because the token finds its pictures
      // by name.
      character.frames[size_t(i)] = data::DataManager::CharacterFrameName(character.guid, i);
      frames[i] = engine::Texture::Create(13, 13, engine::Color32(uint8_t(40 * i), 100, 200, 255));
      store->textureTable[character.frames[size_t(i)]] = frames[i];
    }
    token = content::CharacterTokenPrefab().InstantiateAs<playback::CharacterToken>(app().root());
    // A fatal failure in SetUp makes the framework skip the test body, so no test runs on a null
    // token.
    ASSERT_NE(token, nullptr);
  }

  // Which of the four frames the picture shows (-1: none of them).
  int Shown() const {
    // Compares texture pointers, so the empty picture counts as none of the four.
    for (int i = 0; i < 4; ++i)
      if (token->sprite()->texture == frames[i]) return i;
    return -1;
  }

  data::CharacterData character;
  engine::TexturePtr frames[4];
  playback::CharacterToken* token = nullptr;
};

TEST_F(PlaybackTokenTest, StandsOnTheFirstFrameAndChangesEverySecond) {
  EXPECT_EQ(token->sprite(), token->element()->GetComponent<engine::Image>());
  EXPECT_EQ(token->rectTransform(), token->element());
  token->Init(character);
  EXPECT_EQ(Shown(), 0);
  // Frame 59 is one short of a second; the 60th makes the change.
  Step(59);
  EXPECT_EQ(Shown(), 0);
  Step(1);
  EXPECT_EQ(Shown(), 1);
  Step(60);
  EXPECT_EQ(Shown(), 0);
}

TEST_F(PlaybackTokenTest, WalkingStartsOnItsFirstFrameAtOnce) {
  token->Init(character);
  Step(30);
  token->PlayAnimation(CharacterAnimation::Walk, 5);
  EXPECT_EQ(Shown(), 2);
  // The frame counts within the animation: 0 here is picture 2.
  EXPECT_EQ(token->frame, 0);
  // At 5 pictures a second one lasts 60 / 5 = 12 frames.
  Step(11);
  EXPECT_EQ(Shown(), 2);
  Step(1);
  EXPECT_EQ(Shown(), 3);
  Step(12);
  EXPECT_EQ(Shown(), 2);
}

TEST_F(PlaybackTokenTest, AFasterWalkKeepsTheFrameAndHalvesTheRemainingTime) {
  token->Init(character);
  token->PlayAnimation(CharacterAnimation::Walk, 5);
  Step(12);
  ASSERT_EQ(Shown(), 3);
  Step(6);  // half-way to the next change at 5 frames per second
  token->PlayAnimation(CharacterAnimation::Walk, 10);
  EXPECT_EQ(Shown(), 3);
  EXPECT_FLOAT_EQ(token->fps(), 10);
  Step(2);
  EXPECT_EQ(Shown(), 3);
  Step(1);  // 6 frames were left at 5 fps: 3 at 10 fps
  EXPECT_EQ(Shown(), 2);
  Step(6);
  EXPECT_EQ(Shown(), 3);
}

TEST_F(PlaybackTokenTest, StandingAgainOnAStandingTokenChangesNothing) {
  token->Init(character);
  Step(40);
  const float timer = token->timer;
  // The 40 frames already waited must still count: 40 + 20 = 60 brings the change below.
  token->PlayAnimation(CharacterAnimation::Idle, 1);
  EXPECT_EQ(Shown(), 0);
  EXPECT_FLOAT_EQ(token->timer, timer);
  EXPECT_EQ(token->animationSwitches, 1);
  Step(20);
  EXPECT_EQ(Shown(), 1);
}

TEST_F(PlaybackTokenTest, AnUninitialisedTokenDoesNotAnimate) {
  Step(120);
  EXPECT_EQ(token->timer, 0);
  EXPECT_EQ(token->currentAnimation, nullptr);
  EXPECT_EQ(token->CurrentTexture(), nullptr);
}

TEST_F(PlaybackTokenTest, MissingFramePicturesShowNothing) {
  auto* store = data::DataManager::Instance;
  // Two ways to be missing: a table entry holding null for standing, and no entry at all for
  // walking.
  store->textureTable[character.frames[1]] = nullptr;
  store->textureTable.erase(character.frames[3]);
  token->Init(character);
  EXPECT_EQ(Shown(), 0);
  Step(60);
  // Nothing drawn (a plain rectangle would be a white box on the stage).
  EXPECT_EQ(token->sprite()->texture, engine::EmptyPicture());
  token->PlayAnimation(CharacterAnimation::Walk, 10);
  Step(6);
  EXPECT_EQ(token->sprite()->texture, engine::EmptyPicture());
  // The animation runs on past a missing picture and reaches the next one on time.
  Step(6);
  EXPECT_EQ(Shown(), 2);
}

}  // namespace
