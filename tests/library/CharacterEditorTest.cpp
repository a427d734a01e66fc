// The character editor: what it shows, the preview's timing on the fixed clock, the name and
// its save points, and the characters it will not open.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "data/DataManager.h"
#include "engine/App.h"
#include "engine/Image.h"
#include "library/AnimatedCharacterPreview.h"
#include "draw/PixelEditor.h"
#include "library/CharacterEditor.h"
#include "support/AppTest.h"
#include "library/LibraryTestData.h"

using data::DataManager;
using library::CharacterEditor;
using testing_support::AppTest;
using namespace library_test;

namespace {

class CharacterEditorTest : public AppTest {
 protected:
  CharacterEditor* editor() { return CharacterEditor::Instance; }
  library::AnimatedCharacterPreview* preview() { return FindComponent<library::AnimatedCharacterPreview>("Preview"); }
  // The frame the preview shows now, 0 to 3 (-1: another picture).
  int PreviewFrame(const data::CharacterData& c) {
    const engine::TexturePtr shown = Find("Preview")->GetComponent<engine::Image>()->texture;
    for (int i = 0; i < 4; ++i)
      if (shown == Store().GetTexture(c.frames[size_t(i)])) return i;
    return -1;
  }
  void Open(const data::Guid& id) {
    CharacterEditor::Show(id);
    Step();
  }
};

TEST_F(CharacterEditorTest, ShowsTheNameAndTheFourFramesItPaints) {
  auto kitty = UserCharacter("Kitty", "Kitty");
  Open(kitty->guid);
  EXPECT_EQ(editor()->OpenCharacter(), kitty);
  EXPECT_EQ(FindComponent<engine::TextInput>("NameEntry")->text(), "Kitty");
  EXPECT_TRUE(log().Contains(engine::LogLevel::Info, "Loading character " + kitty->guid.ToString()));
  for (int i = 0; i < 4; ++i) {
    engine::Element* frame = Find("Frame" + std::to_string(i));
    EXPECT_EQ(frame->FindDeep("Picture")->GetComponent<engine::Image>()->texture, Store().GetTexture(kitty->frames[size_t(i)]));
  }
  EXPECT_EQ(PreviewFrame(*kitty), 0);
  // A change to a frame shows at once: the editor shows the shared pictures.
  Store().GetTexture(kitty->frames[2])->SetPixel(0, 0, {255, 0, 0, 255});
  EXPECT_EQ(Find("Frame2")->FindDeep("Picture")->GetComponent<engine::Image>()->texture->GetPixel(0, 0),
            (engine::Color32{255, 0, 0, 255}));
}

TEST_F(CharacterEditorTest, AFrameOpensInThePixelEditorAndComesBackPainted) {
  auto kitty = UserCharacter("Kitty", "Kitty");
  Open(kitty->guid);
  Tap("Frame2");
  Step();
  auto* painter = draw::PixelEditor::Instance;
  ASSERT_NE(painter, nullptr);
  EXPECT_EQ(painter->OpenCharacter(), kitty);
  EXPECT_EQ(painter->CurrentFrame(), 2);
  Tap("ClearButton");
  BackKey();
  Step();
  ASSERT_EQ(TopScreen(), editor());
  const engine::TexturePtr frame = Find("Frame2")->FindDeep("Picture")->GetComponent<engine::Image>()->texture;
  ASSERT_EQ(frame, Store().GetTexture(kitty->frames[2]));
  for (const engine::Color32& c : frame->Pixels()) EXPECT_EQ(c.a, 0);
  // The preview shows the same picture when it comes to frame 2.
  StepSeconds(1.0);
  EXPECT_EQ(PreviewFrame(*kitty), 2);
}

TEST_F(CharacterEditorTest, ThePreviewStepsEveryHalfSecondAndStartsAgainWhenShownAgain) {
  auto kitty = UserCharacter("Kitty", "Kitty");
  Open(kitty->guid);
  std::vector<int> frames;
  for (int i = 0; i < 5; ++i) {
    frames.push_back(PreviewFrame(*kitty));
    StepSeconds(0.5);
  }
  EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3, 0}));
  EXPECT_EQ(preview()->AnimationFrame(), 5);  // one step a frame time, counted on

  // Hidden and shown again: the wait starts afresh, the count goes on from where it was.
  StepSeconds(0.25);
  Find("Preview")->SetActive(false);
  Find("Preview")->SetActive(true);
  StepSeconds(0.4);
  EXPECT_EQ(preview()->AnimationFrame(), 5);
  StepSeconds(0.15);
  EXPECT_EQ(preview()->AnimationFrame(), 6);

  // The template may give another frame time: seconds per frame, despite the name. The wait
  // under way keeps its length.
  preview()->FramesPerSecond = 0.25f;
  StepSeconds(0.5);
  EXPECT_EQ(preview()->AnimationFrame(), 7);
  StepSeconds(0.25);
  EXPECT_EQ(preview()->AnimationFrame(), 8);
  StepSeconds(0.25);
  EXPECT_EQ(preview()->AnimationFrame(), 9);
}

TEST_F(CharacterEditorTest, TheNameIsSavedWhenItsEditEndsAndAnEmptiedOneKeepsTheOld) {
  auto kitty = UserCharacter("Kitty");
  Open(kitty->guid);
  auto* field = FindComponent<engine::TextInput>("NameEntry");
  engine::Input& input = app().engine().input();
  // Rubbed out in one burst of keys, as an on-screen keyboard sends them: its card needs a name.
  Tap("NameEntry");
  for (int i = 0; i < 5; ++i) input.Backspace();
  input.TypeText("  ");
  input.Return();
  Step();
  EXPECT_EQ(kitty->name, "Kitty");
  ASSERT_NE(StoredCharacter(kitty->guid), nullptr);
  EXPECT_EQ(StoredCharacter(kitty->guid)->name, "Kitty");
  EXPECT_EQ(field->text(), "Kitty");  // shown again

  // Rubbed out and left with the back key: the same, and the editor stays.
  Tap("NameEntry");
  for (int i = 0; i < 5; ++i) input.Backspace(), Step();
  BackKey();
  EXPECT_EQ(TopScreen(), editor());
  EXPECT_EQ(StoredCharacter(kitty->guid)->name, "Kitty");
  EXPECT_EQ(field->text(), "Kitty");

  // Typed in a burst: saved as typed.
  Tap("NameEntry");
  input.Backspace();
  input.TypeText("ie");
  input.Return();
  Step();
  EXPECT_EQ(StoredCharacter(kitty->guid)->name, "Kittie");

  // Typing stops at 24 letters.
  Tap("NameEntry");
  input.TypeText("abcdefghijklmnopqrstuvwxyz");
  Step();
  input.Return();
  Step();
  EXPECT_EQ(StoredCharacter(kitty->guid)->name, "Kittieabcdefghijklmnopqr");
}

// The dots under the name field, while it is edited: ten, emptying as the 24 letters fill.
TEST_F(CharacterEditorTest, WhileTheNameIsTypedDotsShowTheRoomLeft) {
  auto kitty = UserCharacter("Kitty");
  Open(kitty->guid);
  engine::Element* room = Find("NameEntry")->Find("RoomLeft");
  ASSERT_NE(room, nullptr);
  auto dots = [&] { return testing_support::RoomDotsShown(room); };
  EXPECT_FALSE(room->activeSelf());
  Tap("NameEntry");
  EXPECT_TRUE(room->activeSelf());
  EXPECT_EQ(dots(), 8);  // 19 of 24 letters free
  app().engine().input().TypeText("abcdefghijklmnopqrstuvwxyz");
  Step();
  EXPECT_EQ(dots(), 0);
  // The letters that did not go in make the empty row spring, and it settles again.
  Step();
  EXPECT_NE(room->localScale.x, 1.0f);
  StepSeconds(0.5);
  EXPECT_FLOAT_EQ(room->localScale.x, 1.0f);
  app().engine().input().Backspace();
  Step();
  EXPECT_EQ(dots(), 1);
  app().engine().input().Return();
  Step();
  EXPECT_FALSE(room->activeSelf());
}

TEST_F(CharacterEditorTest, ANameBeingTypedIsSavedWhenTheAppGoesAway) {
  auto kitty = UserCharacter("Kitty");
  Open(kitty->guid);
  Tap("NameEntry");
  app().engine().input().TypeText("!");
  Step();
  SDL_Event away{};
  away.type = SDL_APP_WILLENTERBACKGROUND;
  app().engine().HandleEvent(away);
  EXPECT_EQ(StoredCharacter(kitty->guid)->name, "Kitty!");
}

TEST_F(CharacterEditorTest, AMissingOrBuiltInCharacterOpensNothingEditable) {
  auto kitty = UserCharacter("Kitty");
  Open(kitty->guid);
  const data::Guid missing = data::Guid::NewGuid();
  CharacterEditor::Show(missing);
  Step();
  EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "Failed to find character of ID" + missing.ToString()));
  EXPECT_EQ(editor()->OpenCharacter(), kitty);

  const data::Guid leo = Premade("Leo");
  CharacterEditor::Show(leo);
  Step();
  EXPECT_EQ(editor()->OpenCharacter(), kitty);
  EXPECT_EQ(FindComponent<engine::TextInput>("NameEntry")->text(), "Kitty");
  EXPECT_FALSE(Stored(CharacterFile(leo)));
}

}  // namespace
