// Saves in a browser page, where a batch is in the data folder at once and the page's lasting
// storage answers later: a save counts as stored only once the page said so, and one the page
// could not store (its storage full) fails as a full disk would and is written again by the
// next save. A stand-in page, under node, holds the answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DataTestContent.h"
#include "engine/BackgroundWriter.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

extern "C" void storystage_batch_stored(int token, int stored);
#endif

using namespace data;
using namespace testing_data;

namespace {

namespace Writer = engine::BackgroundWriter;

class PageStorageTest : public StoreTest {
 protected:
  void SetUp() override {
#ifndef __EMSCRIPTEN__
    GTEST_SKIP() << "Only the browser build keeps its data folder on a page's storage";
#else
    StoreTest::SetUp();
    EM_ASM({
      Module['storyStageAsked'] = [];
      Module['storyStageStoreChanges'] = function(token) {
        Module['storyStageAsked'].push(token);
        return 1;
      };
    });
#endif
  }
  void TearDown() override {
#ifdef __EMSCRIPTEN__
    EM_ASM({ delete Module['storyStageStoreChanges']; });
    StoreTest::TearDown();
#endif
  }
#ifdef __EMSCRIPTEN__
  // The tokens the page was asked to store since the last call.
  static std::vector<int> Asked() {
    std::vector<int> tokens;
    const int count = EM_ASM_INT({ return Module['storyStageAsked'].length; });
    for (int i = 0; i < count; ++i) tokens.push_back(EM_ASM_INT({ return Module['storyStageAsked'][$0]; }, i));
    EM_ASM({ Module['storyStageAsked'] = []; });
    return tokens;
  }
  static void Answer(int token, bool stored) { storystage_batch_stored(token, stored ? 1 : 0); }
#else
  static std::vector<int> Asked() { return {}; }
  static void Answer(int, bool) {}
#endif
  engine::LogCapture log;
};

TEST_F(PageStorageTest, ABatchIsAnsweredOnlyWhenThePageSaysAndInTheOrderOfTheAnswers) {
  const std::string a = files() / "a", b = files() / "b";
  std::vector<std::string> answers;
  EXPECT_TRUE(Writer::Submit({{a, {'1'}}}, [&](bool ok) { answers.push_back(ok ? "a" : "a failed"); }));
  EXPECT_TRUE(Writer::Submit({{b, {'2'}}}, [&](bool ok) { answers.push_back(ok ? "b" : "b failed"); }));
  EXPECT_EQ(files().Read("a"), "1");  // in the data folder at once
  const std::vector<int> asked = Asked();
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_TRUE(Writer::Drain(Writer::DRAIN_SECONDS));  // nothing for it to wait on: the page keeps the order
  EXPECT_TRUE(answers.empty());
  Answer(asked[0], false);
  Answer(asked[0], true);  // answered twice: the first answer holds
  Answer(asked[1], true);
  EXPECT_TRUE(answers.empty());  // on the main thread, in the frame
  Writer::Deliver();
  EXPECT_EQ(answers, (std::vector<std::string>{"a failed", "b"}));
}

// A write that failed in the folder itself needs no page to say so.
TEST_F(PageStorageTest, AWriteThatFailedInTheFolderIsAnsweredAtOnce) {
  files().Write("plain", "a file where a folder should be");
  bool answer = true;
  EXPECT_FALSE(Writer::Submit({{files() / "plain/frame", {'x'}}}, [&](bool ok) { answer = ok; }));
  EXPECT_FALSE(answer);
  EXPECT_TRUE(Asked().empty());
}

TEST_F(PageStorageTest, ASaveThePageCouldNotStoreIsToldAndWrittenAgainByTheNextSave) {
  DataManager& dm = Create();
  CharacterPtr hero = dm.CreateNewCustomCharacter();
  dm.SaveCharacter(*hero);
  std::vector<int> asked = Asked();
  ASSERT_EQ(asked.size(), 1u);
  int told = 0;
  dm.WhenSavesFail([&] { ++told; });
  Answer(asked[0], false);
  Writer::Deliver();
  EXPECT_EQ(told, 1);

  dm.SaveCharacter(*hero);  // nothing changed, but nothing is stored yet either
  asked = Asked();
  ASSERT_EQ(asked.size(), 1u);
  Answer(asked[0], true);
  Writer::Deliver();
  dm.SaveCharacter(*hero);  // stored now: nothing to write
  EXPECT_TRUE(Asked().empty());
  EXPECT_EQ(told, 1);
}

}  // namespace
