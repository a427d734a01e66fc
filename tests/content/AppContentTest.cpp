// The screens as StartApp builds them: what their templates show.
#include <gtest/gtest.h>

#include <cmath>

#include "data/DocumentModel.h"
#include "engine/Image.h"
#include "support/AppTest.h"

namespace {

using testing_support::AppTest;

class AppContent : public AppTest {};

// The main menu shows a band of the first built-in background, the canvas's shape, whatever
// the window's. Its top edge must fall inside the top pixel row of a row of cells, clear of
// that pixel's edges: otherwise a sliver of the row above (the foot of a cloud, the lowest
// rays of a sun) hangs from the top of the screen as stray pixels. The sun itself, in the top
// rows, would sit behind the title.
TEST_F(AppContent, MainMenuBackdropFillsEveryShapeStartingOnAWholeRowOfCells) {
  auto* picture = FindComponent<engine::Image>("Background");
  ASSERT_NE(picture, nullptr);
  ASSERT_NE(picture->texture, nullptr);
  for (engine::Vec2 window : {engine::Vec2{960, 540}, engine::Vec2{1024, 768}, engine::Vec2{2340, 1080}}) {
    SCOPED_TRACE(::testing::Message() << window.x << " x " << window.y);
    app().Resize(int(window.x), int(window.y));
    const engine::Rect uv = picture->uvRect;
    EXPECT_NEAR(uv.width / uv.height, window.x / window.y, 1e-4);  // the picture keeps its shape
    EXPECT_GE(uv.y, 0.0f);
    EXPECT_LE(uv.y + uv.height, 1.0f + 1e-6f);
    const float topPixels = (uv.y + uv.height) * float(data::GRID_SIZE * data::FRAME_SIZE);
    const int topRow = int(std::floor(topPixels));
    EXPECT_EQ((topRow + 1) % data::FRAME_SIZE, 0) << "top edge at pixel " << topPixels;
    const float within = topPixels - float(topRow);
    EXPECT_GT(within, 0.25f) << topPixels;
    EXPECT_LT(within, 0.75f) << topPixels;
    EXPECT_LT(uv.y, 0.35f);  // the ground stays in view under the buttons
    // The sky's top two rows of cells, with the sun, stay above the screen: not behind the title.
    EXPECT_LE(uv.y + uv.height, float(data::GRID_SIZE - 2) / float(data::GRID_SIZE) + 1e-6f);
  }
}

}  // namespace
