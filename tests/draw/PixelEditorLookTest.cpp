// Screenshots of the pixel editor on a character and on a tile, at 16:9, 4:3 and a long
// phone's 19.5:9, for looking at; every part stays inside the canvas at every shape.
#include <gtest/gtest.h>

#include <string>

#include "content/Theme.h"
#include "draw/PixelEditorFixture.h"
#include "engine/Math.h"

namespace {

// The parameter is the window size in pixels, so each test below runs once for each window shape.
class PixelEditorLook : public testing_draw::PixelEditorFixture, public ::testing::WithParamInterface<engine::Vec2> {
 protected:
  engine::EngineOptions Options() const override {
    return testing_support::WindowOptions(int(GetParam().x), int(GetParam().y));
  }
  std::string Name(const std::string& what) const {
    // The size is part of the name, so the runs do not overwrite each other's pictures, as in
    // pixel_editor_tile_1024x768.png.
    return "pixel_editor_" + what + "_" + std::to_string(int(GetParam().x)) + "x" + std::to_string(int(GetParam().y)) + ".png";
  }
  void ExpectInsideCanvas(const char* name) {
    const engine::Element* e = Find(name);
    // Stops only this helper, before the null element is used; the calling test goes on to the
    // next name.
    ASSERT_NE(e, nullptr) << name;
    const engine::Rect r = e->WorldRect();
    const engine::Vec2 canvas = app().engine().CanvasSize();
    EXPECT_TRUE(r.xMin() >= 0 && r.yMin() >= 0 && r.xMax() <= canvas.x && r.yMax() <= canvas.y) << name;
  }
};

TEST_P(PixelEditorLook, Character) {
  data::CharacterPtr c = NewCharacter();
  draw::PixelEditor::Show(c, 0);
  Step();
  Tap(FindElement(Find("CharacterPalette"), "Swatch8"));
  Stroke({{2, 2}, {3, 2}, {4, 2}, {5, 3}});
  // Switched on after the first stroke, so only the second is mirrored. Column x maps to 12 - x,
  // which takes 3 to 9.
  Tap("MirrorToggle");
  Tap(FindElement(Find("CharacterPalette"), "Swatch14"));
  Stroke({{1, 8}, {2, 9}, {3, 10}});
  EXPECT_EQ(Pixel(4, 2), content::Theme::CHARACTER_PALETTE[8]);
  EXPECT_EQ(Pixel(9, 10), content::Theme::CHARACTER_PALETTE[14]);  // mirrored from (3, 10)
  for (const char* name : {"BackButton", "TitleRow", "ToolPanel", "ColourPanel", "Board"}) ExpectInsideCanvas(name);
  Shot(Name("character"));
}

TEST_P(PixelEditorLook, TileZoomedWithOnionSkin) {
  data::TilePtr tile;
  data::BackgroundPtr bg = NewBackground(2, &tile);
  // The editor opens on frame 1, so frame 0 needs visible colour for the onion skin to show
  // anything.
  Store().GetTexture(tile->frames[0])->Fill({92, 200, 74, 255});
  draw::PixelEditor::Show(bg, tile, 1);
  Step();
  Tap("OnionSkinToggle");
  Tap("ZoomInButton");
  // PixelCentre() reads the picture's current rectangle, so the zoom has to finish before the
  // stroke is aimed.
  StepSeconds(0.3);
  Tap(FindElement(Find("TilePalette"), "Swatch13"));
  Stroke({{0, 12}, {1, 12}, {2, 11}});
  EXPECT_EQ(Pixel(2, 11), content::Theme::TILE_PALETTE[13]);
  Shot(Name("tile"));
}

INSTANTIATE_TEST_SUITE_P(Windows, PixelEditorLook,
                         ::testing::Values(engine::Vec2{1920, 1080}, engine::Vec2{1024, 768}, engine::Vec2{2340, 1080}),
                         [](const auto& info) {
                           // Test names may not contain spaces or punctuation, so the two numbers
                           // are joined by a letter, as in 1920x1080.
                           return std::to_string(int(info.param.x)) + "x" + std::to_string(int(info.param.y));
                         });

}  // namespace
