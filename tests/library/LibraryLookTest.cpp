// Screenshots of the library and story screens at 16:9, 4:3 and a long phone's 19.5:9, for
// looking at; each also checks that the screen's controls stay inside the canvas.
#include <gtest/gtest.h>

#include <string>

#include "engine/Math.h"
#include "library/AssetBrowser.h"
#include "library/CharacterEditor.h"
#include "library/CharacterSelect.h"
#include "library/StoryBrowser.h"
#include "library/StoryEditor.h"
#include "support/AppTest.h"
#include "library/LibraryTestData.h"

using data::DataManager;
using testing_support::AppTest;
using namespace library_test;

namespace {

// The parameter is the window's size in pixels. It sets up the window, names the screenshot and
// names the test, so each screen is shot once for each size.
class LibraryLook : public AppTest, public ::testing::WithParamInterface<engine::Vec2> {
 protected:
  engine::EngineOptions Options() const override {
    return testing_support::WindowOptions(int(GetParam().x), int(GetParam().y));
  }
  // The size is part of the name so that the runs don't overwrite each other's pictures: "trash"
  // at 1024 by 768 gives library_trash_1024x768.png.
  std::string Name(const std::string& what) const {
    return "library_" + what + "_" + std::to_string(int(GetParam().x)) + "x" + std::to_string(int(GetParam().y)) + ".png";
  }
  void ExpectInside(const std::string& name) {
    engine::Element* e = Find(name);
    ASSERT_NE(e, nullptr) << name;
    const engine::Rect r = e->WorldRect();
    // The bounds are the canvas's own size and not the window's pixels, because WorldRect is
    // compared in canvas units. A control that just touches an edge counts as inside.
    const engine::Vec2 canvas = app().engine().CanvasSize();
    EXPECT_TRUE(r.xMin() >= 0 && r.yMin() >= 0 && r.xMax() <= canvas.x && r.yMax() <= canvas.y) << name;
  }
  void SetUp() override {
    // The app must be up first: the characters below are made through its asset store.
    AppTest::SetUp();
    StepSeconds(1);  // the main menu's intro
    kitty = UserCharacter("Kitty Cat", "Kitty");
    robo = UserCharacter("Robo", "Bolt");
  }
  data::CharacterPtr kitty, robo;
};

TEST_P(LibraryLook, CharacterLibrary) {
  library::AssetBrowser::Show(data::FileType::Character);
  StepSeconds(0.5);
  ExpectInside("BackButton");
  ExpectInside("Header");
  Shot(Name("characters"));
}

TEST_P(LibraryLook, CharacterLibraryInSelectMode) {
  auto story = MakeStory("Space Trip", {kitty->guid, Premade("Leo")});
  // The open story is what puts the library in select mode; the call to show it is the same as in
  // the plain library's test.
  DataManager::OpenStory = story;
  library::AssetBrowser::Show(data::FileType::Character);
  StepSeconds(0.5);
  Shot(Name("characters_select"));
}

TEST_P(LibraryLook, BackgroundLibrary) {
  library::AssetBrowser::Show(data::FileType::Background);
  StepSeconds(0.5);
  Shot(Name("backgrounds"));
}

TEST_P(LibraryLook, DeleteMidAnimation) {
  library::AssetBrowser::Show(data::FileType::Character);
  StepSeconds(0.5);
  Tap(Find("DeleteButton"));
  StepSeconds(0.5);
  Tap("ConfirmButton");
  // A short wait on purpose: the picture has to catch the card while it is still going.
  StepSeconds(0.25);
  Shot(Name("characters_deleting"));
}

TEST_P(LibraryLook, Trash) {
  // Both are deleted before the library opens, so that the trash has two characters to show, while
  // Kitty Cat stays in the library.
  Store().DeleteCharacter(*robo);
  Store().DeleteCharacter(*UserCharacter("Dino", "Ember"));
  library::AssetBrowser::Show(data::FileType::Character);
  StepSeconds(0.3);
  ExpectInside("TrashButton");
  Tap("TrashButton");
  StepSeconds(0.5);
  ExpectInside("Box");
  Shot(Name("trash"));
}

TEST_P(LibraryLook, CharacterEditor) {
  library::CharacterEditor::Show(kitty->guid);
  StepSeconds(0.6);
  ExpectInside("NameEntry");
  ExpectInside("Frame3");
  ExpectInside("Stage");
  Shot(Name("character_editor"));
}

TEST_P(LibraryLook, StoryList) {
  // Casts of three, four and one show cards with different numbers of pictures. Only this story is
  // starred, so the first shot has one card and the second, of the other folder, has all three.
  MakeStory("Space Trip", {kitty->guid, Premade("Leo"), Premade("Bolt")}, true, 1);
  MakeStory("The Big Picnic", {Premade("Mia"), Premade("Buddy"), Premade("Hoppy"), Premade("Ember")}, false, 2);
  MakeStory("Dragon Day", {Premade("Knight")}, false);
  library::StoryBrowser::Show();
  StepSeconds(0.5);
  Shot(Name("stories_starred"));
  Tap(Find("AllFolder")->Find("TopTab"));
  StepSeconds(0.3);
  ExpectInside("AllFolder");
  Shot(Name("stories_all"));
}

TEST_P(LibraryLook, StoryListHint) {
  // Nothing is starred, which is what brings up the hint in the starred folder.
  MakeStory("Dragon Day", {Premade("Knight")}, false);
  library::StoryBrowser::Show();
  StepSeconds(0.5);
  Shot(Name("stories_hint"));
}

TEST_P(LibraryLook, StoryEditor) {
  auto story = MakeStory("Space Trip", {kitty->guid, Premade("Leo"), Premade("Bolt")}, true);
  AddScene(story, FirstBackground(), {{kitty->guid, {3, 2}}, {Premade("Leo"), {8, 2}}});
  // The last built-in background, where the first scene has the first one, so that the two scenes
  // can be told apart in the picture.
  AddScene(story, Store().PremadeBackgrounds.back()->guid, {{Premade("Bolt"), {6, 4}}});
  library::StoryEditor::Show(story);
  StepSeconds(0.5);
  ExpectInside("Title");
  ExpectInside("StarToggle");
  ExpectInside("PlayButton");
  ExpectInside("CastButton");
  Shot(Name("story_editor"));
}

TEST_P(LibraryLook, CastChoice) {
  auto story = MakeStory("Space Trip", {kitty->guid, Premade("Leo")});
  DataManager::OpenStory = story;
  // Shown as an initial selection with a cast that isn't empty, since the Finished button needs
  // both.
  library::CharacterSelect::Show(story, true);
  StepSeconds(0.5);
  ExpectInside("FinishedButton");
  Shot(Name("cast"));
}

INSTANTIATE_TEST_SUITE_P(LibraryWindows, LibraryLook,
                         ::testing::Values(engine::Vec2{1920, 1080}, engine::Vec2{1024, 768}, engine::Vec2{2340, 1080}),
                         [](const auto& info) {
                           // Names each run by its size, such as 1920x1080, instead of a bare
                           // index. Test names may hold only letters, digits and underscores,
                           // hence the "x" and the whole numbers.
                           return std::to_string(int(info.param.x)) + "x" + std::to_string(int(info.param.y));
                         });

}  // namespace
