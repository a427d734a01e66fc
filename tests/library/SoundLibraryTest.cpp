// The sound library, used as a child uses it: the child's sounds as cards newest first, a tap
// on a picture plays it, a copy comes as a new card, a sound a story plays is not deleted (the
// refusal says so), one deleted goes to the trash and comes back from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "engine/Audio.h"
#include "library/AssetBrowser.h"
#include "library/LibraryTestData.h"
#include "library/TrashMenu.h"
#include "shell/MessageMenu.h"
#include "support/AppTest.h"
#include "support/LookTest.h"

using data::DataManager;
using library::AssetBrowser;
using library::TrashMenu;
using namespace library_test;

namespace {

class SoundLibraryTest : public testing_support::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    StepSeconds(1);
  }
  data::SoundPtr Sound(const std::string& name, int16_t level) {
    data::SoundPtr s = Store().CreateSound(std::vector<int16_t>(1600, level));
    s->name = name;
    Store().SaveSound(*s);
    return s;
  }
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (shell::FileIcon* card : AssetBrowser::Instance->Cards()) out.push_back(card->Name());
    return out;
  }
  void TapOn(shell::FileIcon* card, engine::Button* button) {
    ASSERT_TRUE(card && button && button->element()->activeInHierarchy());
    Reveal(card->element());
    Step();
    Tap(button->element());
  }
};

TEST_F(SoundLibraryTest, ListPlayCopyRefuseDeleteAndBringBack) {
  data::SoundPtr bark = Sound("Bark", 2000);
  data::SoundPtr hum = Sound("Hum", 900);
  // Bark is played by a story's program.
  data::StoryPtr story = DataManager::NewStory();
  data::ScenePtr scene = AddScene(story, FirstBackground());
  data::CommandData block;
  block.function = data::CommandFunction::PlaySound;
  block.InitArguments();
  block.stringArgs.Set(data::RECORDING_ARG, bark->guid.ToString());
  scene->actorData.Set(data::Guid::NewGuid(), data::ActorData{0, 0, std::vector<data::CommandData>{block}, true});

  AssetBrowser::Show(data::FileType::Sound);
  Step();
  EXPECT_EQ(AssetBrowser::Instance->HeaderText()->text, "Sound Library");
  EXPECT_TRUE(Find("SoundsIcon")->activeSelf());
  EXPECT_FALSE(Find("CharactersIcon")->activeSelf());
  ASSERT_EQ(Names(), (std::vector<std::string>{"Hum", "Bark"}));
  shell::FileIcon* humCard = CardNamed(AssetBrowser::Instance->Cards(), "Hum");
  EXPECT_FALSE(humCard->EditButton()->element()->activeSelf());  // no editor: the picture plays it
  const int plays = engine::Audio::PlayCount();
  TapOn(humCard, humCard->PictureButton());
  EXPECT_EQ(engine::Audio::PlayCount(), plays + 1);
  EXPECT_EQ(engine::Audio::LastPlayed(), hum->guid.ToString());

  TapOn(humCard, humCard->DuplicateButton());
  StepSeconds(1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Copy of Hum", "Hum", "Bark"}));
  EXPECT_EQ(Store().sortedSoundList.size(), 3u);

  shell::FileIcon* barkCard = CardNamed(AssetBrowser::Instance->Cards(), "Bark");
  TapOn(barkCard, barkCard->DeleteButton());
  Step();
  ASSERT_NE(shell::MessageMenu::Instance, nullptr);  // refused, and said so
  Tap("ConfirmButton");
  StepSeconds(0.5);
  EXPECT_TRUE(Store().GetSound(bark->guid));

  humCard = CardNamed(AssetBrowser::Instance->Cards(), "Hum");
  TapOn(humCard, humCard->DeleteButton());
  Step();
  Tap("ConfirmButton");
  StepSeconds(1.5);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Copy of Hum", "Bark"}));
  EXPECT_FALSE(Store().GetSound(hum->guid));

  Tap("TrashButton");
  Step();
  ASSERT_EQ(TopScreen(), TrashMenu::Instance);
  ASSERT_EQ(TrashMenu::Instance->Cards().size(), 1u);
  shell::FileIcon* trashed = TrashMenu::Instance->Cards()[0].get();
  EXPECT_EQ(trashed->Name(), "Hum");
  Tap(trashed->SelectButton()->element());
  StepSeconds(1.5);
  Tap("CloseButton");
  Step();
  ASSERT_TRUE(Store().GetSound(hum->guid));
  EXPECT_EQ(Store().GetSoundAudio(hum->guid)->samples(), std::vector<int16_t>(1600, 900));
  // Back among the others (in its place by its file's time, which a page's clock may give the
  // copy made beside it too).
  std::vector<std::string> names = Names();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Bark", "Copy of Hum", "Hum"}));
}

class SoundLibraryLook : public testing_support::LookTest<testing_support::AppTest> {};

TEST_P(SoundLibraryLook, TheChildsSounds) {
  StepSeconds(1);
  for (int i = 0; i < 3; ++i) {
    std::vector<int16_t> wave(16000);
    for (size_t k = 0; k < wave.size(); ++k) wave[k] = int16_t((k / 40 % 2 ? 1 : -1) * int(k * (i + 1) % 12000));
    Store().CreateSound(wave);
  }
  AssetBrowser::Show(data::FileType::Sound);
  StepSeconds(1);
  Look("sound_library");
}

INSTANTIATE_TEST_SUITE_P(Windows, SoundLibraryLook, testing_support::LookShapes(), testing_support::ShapeParamName);

}  // namespace
