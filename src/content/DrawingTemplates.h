#pragma once
// The parts both painting editors' templates build alike: the framed drawing area (a hit area
// with a Mask holding a zoomable content element), the faint grid over a picture, the
// checkerboard that shows through transparent pixels, and the round tool buttons and toggles
// that light up while chosen.
#include <string>
#include <vector>

#include "content/UiKit.h"
#include "content/IconArt.h"
#include "content/Theme.h"
#include "draw/CanvasInput.h"
#include "engine/Button.h"
#include "engine/Element.h"
#include "engine/Math.h"
#include "engine/Texture.h"
#include "engine/Toggle.h"
#include "shell/ColorPalette.h"

namespace content::ui {

// Between swatches: 8 dp on a tablet at 2 px per dp.
constexpr float PAINT_SWATCH_GAP = 16;

struct DrawingArea {
  engine::Element* board = nullptr;        // the white frame around the area, centred in its parent
  draw::CanvasInput* input = nullptr;      // on the area: hit graphic, Mask
  engine::Element* content = nullptr;      // anchored at the area's top-left corner, the area's size
  std::vector<engine::Vec2> canvasSizes;   // the area's size times each of Theme::ZOOM_STEPS
};
// A square drawing area of `side` units on a white board. What goes inside the content must
// take no taps (ui::Decor), so the area gets them.
DrawingArea MakeDrawingArea(engine::Element* parent, float side);

// Faint lines between the `cells` x `cells` cells of `content`; they stay thin at every zoom.
void AddGridLines(engine::Element* content, int cells);

// A checkerboard of `cells` x `cells` cells, each cut into 2 x 2 checks (shared picture).
engine::TexturePtr Checkerboard(int cells);

// A white rounded panel beside the area's board, level with it: `side` -1 on the left, +1 on
// the right.
engine::Element* BoardSidePanel(engine::Element* root, const DrawingArea& area, const std::string& name,
                                engine::Vec2 size, float side);

// A round icon button at `at` in its parent.
engine::Button* IconButtonAt(engine::Element* parent, const std::string& name, content::IconId icon,
                             engine::Color32 color, engine::Vec2 at, float side = content::Theme::TOOL_BUTTON);

// A round button with an icon that lights up while selected (the current tool).
engine::Button* ToolButton(engine::Element* parent, const std::string& name, content::IconId icon,
                           float side = content::Theme::TOOL_BUTTON);
// The same look as a switch: lit while on.
engine::Toggle* ToolToggle(engine::Element* parent, const std::string& name, content::IconId icon,
                           float side = content::Theme::TOOL_BUTTON);

// A painting palette: a grid of swatches whose transparent colours (the eraser) show a
// checkerboard and an eraser, `columns` to a row, `side` units square and `gap` apart.
shell::ColorPalette* PaintPalette(engine::Element* parent, const std::string& name, const std::vector<engine::Color32>& colors,
                                  int columns = content::Theme::PAINT_PALETTE_COLUMNS,
                                  float side = content::Theme::PAINT_SWATCH, float gap = PAINT_SWATCH_GAP);

}  // namespace content::ui
