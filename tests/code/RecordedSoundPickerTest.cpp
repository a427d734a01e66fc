// The sound popup's own sounds, as a child uses them: the record card opens the recorder, the
// kept sound comes back as a card beside the built-in ones, on the block with its own picture
// and name, renamed in its field, played when tapped; a built-in choice takes its place again.
#include <gtest/gtest.h>

#include "code/ArgumentPopupManager.h"
#include "code/CodeEditorFixture.h"
#include "content/SoundArt.h"
#include "engine/Audio.h"
#include "engine/BackgroundWriter.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "library/AssetBrowser.h"
#include "recorder/RecorderFixture.h"

namespace testing_code {
namespace {

class RecordedSoundPicker : public testing_recorder::MicrophoneFixture<CodeEditorTest> {
 protected:
  std::string String(const std::string& arg) {
    std::string v = "?";
    BlockAt(0)->GetString(arg, v);
    return v;
  }
  engine::TexturePtr BlockPicture() {
    return FindElement(BlockAt(0)->RectTransform(), "Sound")->GetComponent<engine::Image>()->texture;
  }
  std::string BlockName() { return FindElement(BlockAt(0)->RectTransform(), "Text")->GetComponent<engine::Text>()->text; }
  void OpenPopup() {
    ScrollTo(BlockAt(0));
    Tap(BlockAt(0)->RectTransform()->Find("Argument"));
    StepSeconds(0.25);
    ASSERT_TRUE(Editor()->ArgumentManager()->OpenPopup());
  }
};

TEST_F(RecordedSoundPicker, ARecordedSoundIsKeptChosenRenamedPlayedAndGivesWayToABuiltInOne) {
  Program p;
  p.Sound("None");
  OpenWith(p.list);
  OpenPopup();
  EXPECT_FALSE(Find("Recorded"));  // no sound of the child's yet
  EXPECT_FALSE(Find("SoundName")->activeInHierarchy());

  Tap("RecordCard");
  StepSeconds(0.5);
  ASSERT_TRUE(recorder::RecorderMenu::Instance);
  Tap("RecordButton");
  ASSERT_TRUE(StepUntil([&] { return recorder::RecorderMenu::Instance->take().size() > 3000; }));
  Tap("RecordButton");
  Tap("KeepButton");
  StepSeconds(0.5);
  EXPECT_FALSE(recorder::RecorderMenu::Instance);
  ASSERT_TRUE(Editor()->ArgumentManager()->IsOpen());  // back in the popup, where the child was

  ASSERT_EQ(store->sortedSoundList.size(), 1u);
  const data::Guid id = store->sortedSoundList[0];
  engine::Element* card = Find("Recorded0");
  ASSERT_TRUE(card);
  EXPECT_TRUE(card->GetComponent<engine::Button>()->IsSelected());
  EXPECT_EQ(String("Text"), "None");
  EXPECT_EQ(String(data::RECORDING_ARG), id.ToString());
  EXPECT_NE(BlockPicture(), content::NoSoundPicture());
  EXPECT_EQ(BlockName(), store->GetSound(id)->name);
  EXPECT_FALSE(Find("SoundPop")->GetComponent<engine::Toggle>()->isOn());
  StepSeconds(0.5);
  Shot("code_popup_recorded_sound.png");

  // Renamed in its field: the card, the block and the stored sound follow.
  Tap("NameField");
  app().engine().input().TypeText("!");
  Step();
  const std::string renamed = store->GetSound(id)->name;
  EXPECT_EQ(renamed.back(), '!');
  EXPECT_EQ(card->FindDeep("Name")->GetComponent<engine::Text>()->text, renamed);
  BackKey();

  const int plays = engine::Audio::PlayCount();
  Tap(card);
  EXPECT_EQ(engine::Audio::PlayCount(), plays + 1);
  EXPECT_EQ(engine::Audio::LastPlayed(), id.ToString());

  Tap("CheckButton");
  ASSERT_EQ(Stored().size(), 1u);
  EXPECT_EQ(*Stored()[0].stringArgs.Find(data::RECORDING_ARG), id.ToString());
  EXPECT_EQ(*Stored()[0].stringArgs.Find("Text"), "None");

  // Reopened: the block still shows it; a built-in sound takes its place.
  OpenPopup();
  EXPECT_TRUE(Find("Recorded0")->GetComponent<engine::Button>()->IsSelected());
  Tap("SoundPop");
  EXPECT_EQ(String("Text"), "Pop");
  EXPECT_EQ(String(data::RECORDING_ARG), "?");  // gone from the block
  EXPECT_FALSE(Find("Recorded0")->GetComponent<engine::Button>()->IsSelected());
  EXPECT_FALSE(Find("SoundName")->activeInHierarchy());
  EXPECT_EQ(BlockPicture(), content::SoundPicture("Pop"));
  EXPECT_EQ(BlockName(), "Pop");
  Tap("CheckButton");
  EXPECT_EQ(Stored()[0].stringArgs.Find(data::RECORDING_ARG), nullptr);

  ASSERT_TRUE(engine::BackgroundWriter::Drain(5));
  Restart();
  ASSERT_TRUE(data::DataManager::Instance->GetSound(id));
  EXPECT_EQ(data::DataManager::Instance->GetSound(id)->name, renamed);
}

// "My sounds" opens the sound library over the code; back from it, the row shows what it holds.
TEST_F(RecordedSoundPicker, TheSoundLibraryOpensFromThePopupAndItsChangesShowThere) {
  data::SoundPtr hum = store->CreateSound(std::vector<int16_t>(800, 500));
  Program p;
  p.Sound("None");
  OpenWith(p.list);
  OpenPopup();
  ASSERT_TRUE(Find("Recorded0"));
  EXPECT_FALSE(Find("Recorded1"));
  Tap("LibraryCard");
  Step();
  ASSERT_TRUE(library::AssetBrowser::Instance);
  EXPECT_EQ(TopScreen(), library::AssetBrowser::Instance);
  ASSERT_EQ(library::AssetBrowser::Instance->Cards().size(), 1u);
  store->DuplicateSound(*hum);  // as its copy button does
  BackKey();
  StepSeconds(0.5);
  ASSERT_TRUE(Editor()->ArgumentManager()->IsOpen());
  EXPECT_TRUE(Find("Recorded1"));
}

}  // namespace
}  // namespace testing_code
