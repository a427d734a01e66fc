// Screenshots of the pixel editor on a character and on a tile, at every look shape, for
// looking at; each also checks the screen's layout: its parts inside the canvas, no two
// controls overlapping.
#include <gtest/gtest.h>

#include <string>

#include "content/Theme.h"
#include "draw/PixelEditorFixture.h"
#include "engine/Math.h"
#include "support/FingerSize.h"
#include "support/LookTest.h"

namespace {

class PixelEditorLook : public testing_support::FingerLookTest<testing_draw::PixelEditorFixture> {};

TEST_P(PixelEditorLook, Character) {
  data::CharacterPtr c = NewCharacter();
  draw::PixelEditor::Show(c, 0);
  Step();
  Tap(FindElement(Find("CharacterPalette"), "Swatch8"));
  Stroke({{2, 2}, {3, 2}, {4, 2}, {5, 3}});
  Tap("MirrorToggle");
  Tap(FindElement(Find("CharacterPalette"), "Swatch14"));
  Stroke({{1, 8}, {2, 9}, {3, 10}});
  EXPECT_EQ(Pixel(4, 2), content::Theme::CHARACTER_PALETTE[8]);
  EXPECT_EQ(Pixel(9, 10), content::Theme::CHARACTER_PALETTE[14]);  // mirrored from (3, 10)
  for (const char* name : {"BackButton", "TitleRow", "ToolPanel", "ColourPanel", "Board"}) ExpectInsideCanvas(name);
  EXPECT_GE(ExpectFingerSized(TopScreenElement()), 10u);
  Look("pixel_editor_character");
}

TEST_P(PixelEditorLook, TileZoomedWithOnionSkin) {
  data::TilePtr tile;
  data::BackgroundPtr bg = NewBackground(2, &tile);
  Store().GetTexture(tile->frames[0])->Fill({92, 200, 74, 255});
  draw::PixelEditor::Show(bg, tile, 1);
  Step();
  Tap("OnionSkinToggle");
  Tap("ZoomInButton");
  StepSeconds(0.3);
  Tap(FindElement(Find("TilePalette"), "Swatch13"));
  Stroke({{5, 7}, {6, 7}, {7, 6}});  // the zoom keeps the middle in view
  EXPECT_EQ(Pixel(7, 6), content::Theme::TILE_PALETTE[13]);
  EXPECT_GE(ExpectFingerSized(TopScreenElement()), 10u);
  Look("pixel_editor_tile");
}

INSTANTIATE_TEST_SUITE_P(Windows, PixelEditorLook, testing_support::LookShapes(), testing_support::ShapeParamName);

}  // namespace
