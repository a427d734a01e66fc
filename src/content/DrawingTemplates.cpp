/*
 * Assembles element trees for the painting screens and hands back the pieces a caller wires up.
 * BoardSidePanel reads the position and size of a board made by MakeDrawingArea, so the board has
 * to stand where it belongs before panels are put beside it. ToolButton and ToolToggle share one
 * round face and differ in the component that switches its lit disc. Both checkerboards are
 * painted on first use and kept in function statics, so painting on a returned picture would
 * change it everywhere it is shown.
 */
#include "content/DrawingTemplates.h"

#include <map>

#include "content/Theme.h"
#include "content/UiKit.h"
#include "engine/Graphic.h"
#include "engine/Image.h"

namespace content::ui {

using engine::Color32;
using engine::Element;
using engine::Vec2;
namespace T = content::Theme;

DrawingArea MakeDrawingArea(Element* parent, float side) {
  DrawingArea area;
  // The padding counts twice, once for each side, so the input area keeps its full `side` after
  // the frame is added.
  const float framed = side + 2 * T::BOARD_PADDING;
  area.board = Panel(parent, "Board", {framed, framed}, T::PANEL, T::CORNER_SMALL)->element();
  Element* input = area.board->CreateChild("InputArea");
  Place(input, {0.5f, 0.5f}, {0, 0}, {side, side});
  input->AddComponent<engine::Image>()->color = T::CHECKER_LIGHT;  // the hit graphic
  input->AddComponent<engine::Mask>();
  area.input = input->AddComponent<draw::CanvasInput>();
  area.content = input->CreateChild("Content");
  Place(area.content, {0, 1}, {0, 0}, {side, side});
  // With a side of 800, a step of 2 would give a canvas of 1600 x 1600; the list keeps the order
  // of the steps.
  for (float step : T::ZOOM_STEPS) area.canvasSizes.push_back({side * step, side * step});
  return area;
}

void AddGridLines(Element* content, int cells) {
  Element* grid = content->CreateChild("Grid");
  grid->Stretch();
  // Inner lines only, since the outer edges need none: 4 cells give lines at 0.25, 0.5 and 0.75,
  // and 1 cell or fewer gives none.
  for (int i = 1; i < cells; ++i) {
    const float at = float(i) / float(cells);
    Element* column = grid->CreateChild("Column" + std::to_string(i));
    // Both anchors share one x, so the line follows its fraction when the content is resized while
    // sizeDelta keeps its width fixed; the rows do the same with y.
    column->SetAnchors({at, 0}, {at, 1});
    column->sizeDelta = {T::GRID_LINE_WIDTH, 0};
    Decor(column, T::GRID_LINE);
    Element* row = grid->CreateChild("Row" + std::to_string(i));
    row->SetAnchors({0, at}, {1, at});
    row->sizeDelta = {0, T::GRID_LINE_WIDTH};
    Decor(row, T::GRID_LINE);
  }
}

Element* BoardSidePanel(Element* root, const DrawingArea& area, const std::string& name, Vec2 size, float side) {
  Element* panel = Panel(root, name, size, T::PANEL, T::CORNER)->element();
  const Vec2 board = area.board->anchoredPosition;
  // Positions are centres, hence the half widths: a board 1000 wide at x 0, a gap of 20 and a
  // panel 300 wide put the left panel at -670.
  panel->anchoredPosition = {board.x + side * (area.board->sizeDelta.x * 0.5f + T::EDITOR_GAP + size.x * 0.5f), board.y};
  return panel;
}

engine::Button* IconButtonAt(Element* parent, const std::string& name, IconId icon, engine::Color32 color, Vec2 at,
                             float side) {
  auto* button = IconButton(parent, name, icon, color, side);
  button->element()->anchoredPosition = at;
  return button;
}

engine::TexturePtr Checkerboard(int cells) {
  static std::map<int, engine::TexturePtr> made;
  // A new cell count inserts a null entry, and filling it through this reference stores the
  // picture for later calls.
  engine::TexturePtr& picture = made[cells];
  if (!picture) {
    // One pixel per check: 16 cells make a 32 x 32 picture.
    const int n = cells * 2;
    picture = engine::Texture::Create(n, n);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) picture->SetPixel(x, y, (x + y) % 2 ? T::CHECKER_DARK : T::CHECKER_LIGHT);
    picture->Apply();
  }
  return picture;
}

namespace {

// A round face with a lit disc over it (shown while chosen) and the icon on top.
Element* RoundFace(Element* parent, const std::string& name, IconId icon, float side, Element** lit) {
  Element* e = parent->CreateChild(name);
  Place(e, {0.5f, 0.5f}, {0, 0}, {side, side});
  auto* face = e->AddComponent<engine::Image>();
  face->color = T::TOOL_FACE;
  face->cornerRadius = side * 0.5f;
  auto* lip = e->AddComponent<engine::Shadow>();
  lip->effectColor = Darker(T::TOOL_FACE, 0.25f);
  lip->effectDistance = {0, -8};
  *lit = e->CreateChild("Lit");
  (*lit)->Stretch();
  Decor(*lit, T::TOOL_LIT_EDGE, side * 0.5f);
  Element* inner = (*lit)->CreateChild("Inner");
  // The inner disc is inset by 8 and its radius is 8 smaller, which leaves an even rim of the edge
  // colour.
  inner->Stretch(8, 8, 8, 8);
  Decor(inner, T::TOOL_LIT, side * 0.5f - 8);
  Icon(e, "Icon", icon, side * 0.6f);
  return e;
}

// Checkerboard swatch faces with rounded corners baked in (a picture draws square).
engine::TexturePtr RoundedChecker() {
  static const engine::TexturePtr picture = [] {
    constexpr int N = 24, R = 6;
    auto t = engine::Texture::Create(N, N);
    for (int y = 0; y < N; ++y)
      for (int x = 0; x < N; ++x) {
        // Distance into the corner zone, 0 at its inner end and 5 at the picture's edge; -1 marks
        // the middle stretch, which is never cut.
        const int cx = x < R ? R - 1 - x : x >= N - R ? x - (N - R) : -1;
        const int cy = y < R ? R - 1 - y : y >= N - R ? y - (N - R) : -1;
        // Pixel (0, 0) gives 5 and 5, and 50 is not below 36, so it is skipped; (0, 2) gives 5 and
        // 3, and 34 keeps it.
        if (cx >= 0 && cy >= 0 && cx * cx + cy * cy >= R * R) continue;  // outside the corner
        t->SetPixel(x, y, ((x / 4) + (y / 4)) % 2 ? T::CHECKER_DARK : T::CHECKER_LIGHT);
      }
    t->Apply();
    return t;
  }();
  return picture;
}

}  // namespace

engine::Button* ToolButton(Element* parent, const std::string& name, IconId icon, float side) {
  Element* lit = nullptr;
  Element* e = RoundFace(parent, name, icon, side, &lit);
  auto* button = e->AddComponent<engine::Button>();
  button->selectedMark = lit;
  lit->SetActive(false);
  return button;
}

engine::Toggle* ToolToggle(Element* parent, const std::string& name, IconId icon, float side) {
  Element* lit = nullptr;
  Element* e = RoundFace(parent, name, icon, side, &lit);
  auto* toggle = e->AddComponent<engine::Toggle>();
  toggle->graphic = lit;
  lit->SetActive(false);
  return toggle;
}

shell::ColorPalette* PaintPalette(Element* parent, const std::string& name, const std::vector<Color32>& colors,
                                  int columns, float side, float gap) {
  shell::ColorPalette* palette = SwatchGrid(parent, name, colors, columns, side, gap);
  for (size_t i = 0; i < colors.size(); ++i) {
    // Only a fully transparent colour counts as the eraser; a faint one stays an ordinary swatch.
    if (colors[i].a != 0) continue;
    // Depends on SwatchGrid naming its children by colour index.
    Element* swatch = palette->element()->Find("Swatch" + std::to_string(i));
    if (!swatch) continue;
    auto* face = swatch->GetComponent<engine::Image>();
    face->texture = RoundedChecker();
    // White leaves the checker's own colours untinted.
    face->color = Color32::White();
    Icon(swatch, "Eraser", IconId::Eraser, side * 0.62f);
    if (Element* mark = swatch->Find("Selected")) {
      mark->SetAsLastSibling();  // over the eraser
      if (Element* fill = mark->FindDeep("Fill")) {
        auto* inner = fill->GetComponent<engine::Image>();
        inner->texture = RoundedChecker();
        inner->color = Color32::White();
      }
    }
  }
  return palette;
}

}  // namespace content::ui
