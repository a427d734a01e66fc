// Screenshots of the background editor and its sky dialog at 16:9 and 4:3, for looking at;
// they also check that the controls stay inside the canvas.
#include <gtest/gtest.h>

#include <string>

#include "draw/BackgroundEditor.h"
#include "draw/EditorFixture.h"

namespace {

// Opens the editor on a user background once for each window size, checks the named controls
// against the canvas edges and saves pictures of the editor and of the sky dialog. The test
// parameter is the window size in pixels, used for the window itself and for the file names.
class BackgroundEditorLook : public testing_draw::EditorTest, public ::testing::WithParamInterface<engine::Vec2> {
 protected:
  engine::EngineOptions Options() const override {
    return testing_support::WindowOptions(int(GetParam().x), int(GetParam().y));
  }
  // The size in the name keeps the runs from overwriting each other, as in
  // background_editor_1024x768.png.
  std::string Name(const std::string& what) const {
    return what + "_" + std::to_string(int(GetParam().x)) + "x" + std::to_string(int(GetParam().y)) + ".png";
  }
  // Measured against the canvas, whose size may differ from the window's; touching an edge counts
  // as inside. The control must exist, since Find's result is used directly.
  bool InsideCanvas(const std::string& name) {
    const engine::Rect r = Find(name)->WorldRect();
    const engine::Vec2 canvas = app().engine().CanvasSize();
    return r.xMin() >= 0 && r.yMin() >= 0 && r.xMax() <= canvas.x && r.yMax() <= canvas.y;
  }
};

TEST_P(BackgroundEditorLook, EditorAndSkyDialog) {
  data::BackgroundPtr bg = UserBackground();
  AddTile(*bg);  // a new, empty tile shows a checkerboard
  data::DataManager::OpenFileType = data::FileType::Background;
  data::DataManager::OpenFile = bg->guid;
  draw::BackgroundEditor::Show(bg->guid);
  StepSeconds(0.6);
  for (const char* name : {"BackButton", "NameField", "SkyButton", "ToolPanel", "Board", "Palette", "DeleteTileButton"})
    EXPECT_TRUE(InsideCanvas(name)) << name;
  Shot(Name("background_editor"));

  Tap("SkyButton");
  StepSeconds(0.5);
  Shot(Name("background_editor_sky"));
}

INSTANTIATE_TEST_SUITE_P(Windows, BackgroundEditorLook,
                         ::testing::Values(engine::Vec2{1920, 1080}, engine::Vec2{1024, 768}),
                         [](const auto& info) {
                           // Test names allow only letters, digits and underscores, so the sizes
                           // are joined with an x, as in 1920x1080.
                           return std::to_string(int(info.param.x)) + "x" + std::to_string(int(info.param.y));
                         });

}  // namespace
