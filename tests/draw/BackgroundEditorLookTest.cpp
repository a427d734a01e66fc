// Screenshots of the background editor and its sky dialog at every look shape, for looking
// at; they also check each screen's layout: its parts inside the canvas, no two controls
// overlapping.
#include <gtest/gtest.h>

#include <string>

#include "draw/BackgroundEditor.h"
#include "draw/EditorFixture.h"
#include "support/FingerSize.h"
#include "support/LookTest.h"

namespace {

class BackgroundEditorLook : public testing_support::FingerLookTest<testing_draw::EditorTest> {};

TEST_P(BackgroundEditorLook, EditorAndSkyDialog) {
  data::BackgroundPtr bg = UserBackground();
  AddTile(*bg);  // a new, empty tile shows a checkerboard
  data::DataManager::OpenFileType = data::FileType::Background;
  data::DataManager::OpenFile = bg->guid;
  draw::BackgroundEditor::Show(bg->guid);
  StepSeconds(0.6);
  for (const char* name : {"BackButton", "NameField", "SkyButton", "ToolPanel", "Board", "Palette", "DeleteTileButton"})
    ExpectInsideCanvas(name);
  EXPECT_GE(ExpectFingerSized(TopScreenElement()), 10u);
  Look("background_editor");

  // Typing: the dots under the field show the room left.
  Tap("NameField");
  app().engine().input().TypeText(" Hill");
  StepSeconds(0.2);
  ExpectInsideCanvas("RoomLeft");
  Look("background_editor_naming");
  BackKey();  // ends the edit only

  Tap("SkyButton");
  StepSeconds(0.5);
  Look("background_editor_sky");
}

INSTANTIATE_TEST_SUITE_P(Windows, BackgroundEditorLook, testing_support::LookShapes(), testing_support::ShapeParamName);

}  // namespace
