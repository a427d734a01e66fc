// The document card: buttons bound by the screen (rebinding drops every old action), the
// pictures it holds, select mode and the selected mark; and how it looks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/FileIconTemplate.h"
#include "content/Theme.h"
#include "content/UiKit.h"
#include "data/DataManager.h"
#include "engine/Graphic.h"
#include "engine/LayoutGroup.h"
#include "engine/Text.h"
#include "shell/FileIcon.h"
#include "support/AppTest.h"
#include "support/LookTest.h"

namespace {

using testing_support::AppTest;

// Tests a document card on its own, outside the library screens that normally hold it. NewCard
// puts a card into a row on a high canvas layer and steps once, so that it is laid out before a
// test touches it. The tests then bind actions and tap the buttons, hand over pictures and watch
// their lifetime through weak pointers, and switch the select button and the selected mark. The
// derived fixture runs the same helpers in a 1920 by 1080 window and takes a shot of four typical
// cards.
class FileIconTest : public AppTest {
 protected:
  // A layer above every screen, holding the cards in a row like a library does.
  engine::Element* Row() {
    // Built on first use and then shared, so several cards made in one test stand side by side in
    // the same row.
    if (!m_row) {
      engine::Element* layer = app().root()->CreateChild("CardLayer");
      layer->Stretch();
      // Far above the menu's canvas, so taps meant for a card are not taken by the screen beneath.
      layer->AddComponent<engine::Canvas>()->sortingOrder = 100;
      m_row = layer->CreateChild("Row");
      m_row->Stretch(60, 200, 60, 200);
      auto* layout = m_row->AddComponent<engine::HorizontalLayoutGroup>();
      layout->spacing = 60;
      layout->childAlignment = engine::ChildAlign::Center;
    }
    return m_row;
  }
  shell::FileIcon* NewCard() {
    auto* card = content::FileIconTemplate().InstantiateAs<shell::FileIcon>(Row());
    Step();
    return card;
  }
  engine::Element* m_row = nullptr;
};

TEST_F(FileIconTest, RebindingDropsEveryOldAction) {
  shell::FileIcon* card = NewCard();
  std::vector<std::string> calls;
  card->SetActions({.edit = [&] { calls.push_back("edit 0"); },
                    .duplicate = [&] { calls.push_back("duplicate 0"); },
                    .remove = [&] { calls.push_back("delete 0"); },
                    .select = [&] { calls.push_back("select 0"); },
                    .open = [&] { calls.push_back("open 0"); }});
  card->SetSelectable(true);
  Step();
  const auto buttons = {card->EditButton(), card->DuplicateButton(), card->DeleteButton(), card->SelectButton(),
                        card->PictureButton()};
  for (auto* b : buttons) app().Tap(b->element());
  EXPECT_EQ(calls, (std::vector<std::string>{"edit 0", "duplicate 0", "delete 0", "select 0", "open 0"}));

  // Relabelled: only the new actions run; a button given none does nothing.
  calls.clear();
  card->SetActions({.edit = [&] { calls.push_back("edit 1"); }, .select = [&] { calls.push_back("select 1"); }});
  for (auto* b : buttons) app().Tap(b->element());
  EXPECT_EQ(calls, (std::vector<std::string>{"edit 1", "select 1"}));

  calls.clear();
  card->SetActions({});
  for (auto* b : buttons) app().Tap(b->element());
  EXPECT_TRUE(calls.empty());

  // A picture that opens nothing does not press in under a finger either.
  engine::Element* picture = card->PictureButton()->element();
  app().Press(picture->WorldRect().center().x, picture->WorldRect().center().y);
  Step();
  EXPECT_EQ(picture->localScale.x, 1);
  app().Release();
  Step();
}

TEST_F(FileIconTest, AMadePictureIsFreedWhenReplacedOrWhenTheCardGoes) {
  shell::FileIcon* card = NewCard();
  // Weak pointers watch the textures without keeping them alive.
  std::weak_ptr<engine::Texture> first, second;
  {
    engine::TexturePtr picture = engine::Texture::Create(169, 169);
    first = picture;
    // Moving the pointer in leaves the card's side holding the picture; a copy kept in this test
    // would hide a leak.
    card->SetPicture(std::move(picture));
  }
  EXPECT_FALSE(first.expired());
  {
    engine::TexturePtr picture = engine::Texture::Create(169, 169);
    second = picture;
    card->SetPicture(std::move(picture));
  }
  // Freed as soon as the second picture is set, with no frame in between. This needs every holder
  // on the card to let go, the preview image included.
  EXPECT_TRUE(first.expired());
  EXPECT_EQ(card->Picture(), second.lock());

  card->element()->Destroy();
  // Gives the destruction a frame to finish; the card pointer must not be used from here on.
  Step();
  EXPECT_TRUE(second.expired());
}

TEST_F(FileIconTest, ASharedFrameShowsItsChangesAndNoPictureShowsTheCheckerboard) {
  shell::FileIcon* card = NewCard();
  auto* store = data::DataManager::Instance;
  ASSERT_NE(store, nullptr);
  ASSERT_FALSE(store->premadeCharacterList.empty());
  // A picture owned by the data store's table, unlike the ones made for a single card above.
  engine::TexturePtr frame = store->GetCharacterFrame(store->premadeCharacterList[0], 0);
  card->SetPicture(frame);
  EXPECT_EQ(card->PreviewImage()->texture.get(), frame.get());  // the table's own image, not a copy

  card->SetPicture(nullptr);
  EXPECT_EQ(card->Picture(), nullptr);
  // Transparent over the checkerboard, never a plain white square.
  EXPECT_EQ(card->PreviewImage()->texture, engine::EmptyPicture());
}

TEST_F(FileIconTest, SelectModeAndTheSelectedMark) {
  shell::FileIcon* card = NewCard();
  EXPECT_FALSE(card->SelectButton()->element()->activeSelf());  // browsing: no select button
  EXPECT_FALSE(card->IsSelected());
  card->SetSelectable(true);
  card->SetSelected(true);
  EXPECT_TRUE(card->SelectButton()->element()->activeSelf());
  EXPECT_TRUE(card->SelectedOverlay()->activeSelf());
  // Both switches are turned back as well, since cards can go from choosing to browsing again.
  card->SetSelectable(false);
  card->SetSelected(false);
  EXPECT_FALSE(card->SelectButton()->element()->activeSelf());
  EXPECT_FALSE(card->SelectedOverlay()->activeSelf());
}

TEST_F(FileIconTest, AHiddenButtonLeavesNoGap) {
  shell::FileIcon* card = NewCard();
  card->DeleteButton()->element()->SetActive(false);
  // The layout needs a frame to close up after the button is hidden.
  Step();
  const float centre = card->element()->WorldRect().center().x;
  const float left = card->EditButton()->element()->WorldRect().center().x;
  const float right = card->DuplicateButton()->element()->WorldRect().center().x;
  // With the card's centre at 500 and the edit button at 460, the duplicate button must be at 540,
  // give or take half a pixel.
  EXPECT_NEAR(centre - left, right - centre, 0.5f);  // the two left stand centred
}

class FileIconLook : public testing_support::LookTest<FileIconTest> {};

// Cards as the screens use them: a tile frame, a character in browsing mode, a background in
// select mode, the chosen one with a long name.
TEST_P(FileIconLook, Cards) {
  auto* store = data::DataManager::Instance;
  ASSERT_NE(store, nullptr);
  ASSERT_FALSE(store->PremadeBackgrounds.empty());
  ASSERT_FALSE(store->premadeCharacterList.empty());
  const data::BackgroundData& bg = *store->PremadeBackgrounds[0];
  const data::Guid character = store->premadeCharacterList[0];

  shell::FileIcon* frame = NewCard();
  frame->SetName("Frame 1");
  frame->SetPicture(store->GetTexture(store->tileTable.at(bg.tileset[0])->frames[0]));
  frame->DuplicateButton()->element()->SetActive(false);

  shell::FileIcon* browsing = NewCard();
  browsing->SetName(store->GetCharacter(character)->name);
  browsing->SetPicture(store->GetCharacterFrame(character, 0));

  shell::FileIcon* choice = NewCard();
  choice->SetName(bg.name);
  choice->SetPicture(data::DataManager::CreateBackgroundTexture(bg));
  choice->SetSelectable(true);

  shell::FileIcon* chosen = NewCard();
  chosen->SetName("A very long background name!");
  chosen->SetPicture(data::DataManager::CreateBackgroundTexture(bg));
  chosen->SetSelectable(true);
  chosen->SetSelected(true);
  chosen->DeleteButton()->element()->SetActive(false);
  StepSeconds(0.2);
  testing_support::ExpectLayoutFits(Row(), GetParam());
  testing_support::ExpectFingerSized(Row(), GetParam());
  Shot(Name("card_file_icons"));
}

// A name goes on two lines before it shrinks, never below the smallest readable size, and what
// does not fit there is cut with an ellipsis; at every shape's density.
TEST_P(FileIconLook, ANameWrapsBeforeItShrinksAndIsCutBelowAReadableSize) {
  struct Case {
    std::string name;
    int lines;  // as drawn
    bool cut;
  };
  const Case cases[] = {
      {"Robo", 1, false},
      {"Princess Sparkle Rainbow Pony", 2, false},
      {"Copy of Copy of Princess Sparkle", 2, false},
      {"Abcdefghijklmnopqrstuvwxyzabc", 2, false},  // one long word, broken
      // Wider than two lines of the widest card (a phone's): a name from a document made elsewhere.
      {"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", 2, true},
  };
  shell::FileIcon* card = NewCard();
  engine::Text* name = card->NameText();
  const engine::Vec2 box = name->element()->rect().size();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    card->SetName(c.name);
    Step();
    if (c.lines == 1) {
      EXPECT_FLOAT_EQ(name->FittedFontSize(), content::Theme::FONT_CARD);
    }
    EXPECT_GE(name->FittedFontSize(), content::Theme::FONT_CARD_MIN - 1);  // give or take a pixel
    const std::string shown = name->Shown();
    const std::string ellipsis = "\xE2\x80\xA6";
    if (c.cut) {
      ASSERT_GT(shown.size(), ellipsis.size());
      EXPECT_EQ(shown.substr(shown.size() - ellipsis.size()), ellipsis);
      EXPECT_EQ(c.name.rfind(shown.substr(0, shown.size() - ellipsis.size()), 0), 0u);  // the name's start
    } else {
      EXPECT_EQ(shown, c.name);
    }
    const engine::Vec2 size = name->PreferredSize();
    EXPECT_LE(size.x, box.x + 0.5f);
    EXPECT_LE(size.y, box.y + 0.5f);
    // Andika's line is about 1.6 times its size high.
    const float lineHeight = 1.61f * name->FittedFontSize();
    EXPECT_NEAR(size.y / lineHeight, float(c.lines), 0.25f);
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, FileIconLook, testing_support::LookShapes(), testing_support::ShapeParamName);

}  // namespace
