#include "content/BackgroundEditorTemplate.h"

#include <string>
#include <vector>

#include "content/IconArt.h"
#include "content/Theme.h"
#include "content/UiKit.h"
#include "draw/AnimatedTile.h"
#include "draw/BackgroundEditor.h"
#include "draw/CanvasInput.h"
#include "draw/TileCanvas.h"
#include "draw/TilePalette.h"
#include "engine/Graphic.h"
#include "engine/LayoutGroup.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"
#include "engine/TextInput.h"
#include "engine/Toggle.h"

namespace content {

using engine::Color32;
using engine::Element;
using engine::Vec2;
namespace T = Theme;

namespace {

constexpr float BOARD = T::BG_CANVAS + 2 * T::BG_BOARD_PADDING;
constexpr float TOOLS_WIDTH = 2 * T::BG_TOOL + T::BG_TOOL_GAP + 2 * T::BG_PANEL_PADDING;
constexpr float TOOLS_HEIGHT = 4 * T::BG_TOOL + 3 * T::BG_TOOL_GAP + 2 * T::BG_PANEL_PADDING;
constexpr float PALETTE_WIDTH =
    T::TILE_SWATCH_COLUMNS * T::TILE_SWATCH + (T::TILE_SWATCH_COLUMNS - 1) * T::TILE_SWATCH_GAP + 2 * T::BG_PANEL_PADDING;
constexpr float WORKSPACE_WIDTH = TOOLS_WIDTH + T::BG_GAP + BOARD + T::BG_GAP + PALETTE_WIDTH + 20 + T::BG_TOOL;
constexpr float WORKSPACE_Y = -72;  // under the name field
constexpr float SWATCH_PICTURE = T::TILE_SWATCH - 32;

// A round button of the tool panel; `lit` marks it while chosen (a tool) when asked for.
engine::Button* ToolButton(Element* parent, const std::string& name, IconId icon, Color32 face, bool lit) {
  auto* button = ui::IconButton(parent, name, icon, face, T::BG_TOOL);
  if (lit) {
    Element* mark = ui::Ring(button->element(), "Lit", T::BG_TOOL_LIT, 10, 6, T::BG_TOOL * 0.5f + 6);
    mark->SetActive(false);
    button->selectedMark = mark;
    button->selectedColor = T::BG_TOOL_LIT;
  }
  return button;
}

// Faint lines between the cells; they zoom with the picture.
void AddGridLines(Element* content, int cells) {
  Element* grid = content->CreateChild("Grid");
  grid->Stretch();
  for (int i = 1; i < cells; ++i) {
    const float at = float(i) / float(cells);
    Element* column = grid->CreateChild("Column");
    column->SetAnchors({at, 0}, {at, 1});
    column->sizeDelta = {2, 0};
    ui::Decor(column, T::BG_GRID_LINE);
    Element* row = grid->CreateChild("Row");
    row->SetAnchors({0, at}, {1, at});
    row->sizeDelta = {0, 2};
    ui::Decor(row, T::BG_GRID_LINE);
  }
}

// One tile of the palette on `e`: a rounded white face, a checkerboard (so a new, empty tile
// reads as one) under the tile, a sun ring while chosen. Returns its toggle.
engine::Toggle* SwatchFace(Element* e) {
  ui::Place(e, {0.5f, 0.5f}, {0, 0}, {T::TILE_SWATCH, T::TILE_SWATCH});
  auto* face = e->AddComponent<engine::Image>();
  face->color = T::PANEL;
  face->cornerRadius = T::CORNER_SMALL;
  auto* edge = e->AddComponent<engine::Outline>();
  edge->effectColor = T::SWATCH_EDGE;
  edge->effectDistance = {2, -2};
  auto* toggle = e->AddComponent<engine::Toggle>();
  Element* checker = e->CreateChild("Checker");
  ui::Place(checker, {0.5f, 0.5f}, {0, 0}, {SWATCH_PICTURE, SWATCH_PICTURE});
  ui::Decor(checker)->texture = ui::Checkerboard();
  return toggle;
}

// Last, so the ring is drawn over the picture.
void AddSwatchMark(Element* swatch, engine::Toggle* toggle) {
  Element* mark = ui::Ring(swatch, "Selected", T::SUN, 12, 8, T::CORNER_SMALL + 8);
  mark->SetActive(false);
  toggle->graphic = mark;
}

engine::Prefab SwatchTemplate() {
  return engine::Prefab::Of<draw::AnimatedTile>([] {
    auto swatch = std::make_unique<Element>("Swatch");
    engine::Toggle* toggle = SwatchFace(swatch.get());
    Element* picture = swatch->CreateChild("Image");
    ui::Place(picture, {0.5f, 0.5f}, {0, 0}, {SWATCH_PICTURE, SWATCH_PICTURE});
    auto* image = ui::Decor(picture);
    image->texture = engine::EmptyPicture();
    auto* animated = swatch->AddComponent<draw::AnimatedTile>();
    animated->targetImage = image;
    AddSwatchMark(swatch.get(), toggle);
    return swatch;
  });
}

}  // namespace

engine::Prefab BackgroundEditorTemplate() {
  return engine::Prefab::Of<draw::BackgroundEditor>([] {
    auto root = ui::ScreenRoot("BackgroundEditor");
    ui::Backdrop(root.get(), T::BACKDROP);
    auto* screen = root->AddComponent<draw::BackgroundEditor>();
    ui::EditorBackButton(root.get())->onClick.AddListener([screen] { screen->OnBackPressed(); });

    // The name on top, the sky button in the sky's colour beside it.
    Element* nameElement = root->CreateChild("NameField");
    ui::Place(nameElement, {0.5f, 1}, {-T::SKY_BUTTON.x * 0.5f - 20, -40}, T::NAME_FIELD);
    auto* nameFace = nameElement->AddComponent<engine::Image>();
    nameFace->color = T::PANEL;
    nameFace->cornerRadius = T::NAME_FIELD.y * 0.5f;
    ui::AddShadow(nameElement);
    auto* field = nameElement->AddComponent<engine::TextInput>();
    field->characterLimit = T::NAME_LIMIT;
    ui::Icon(nameElement, "Pencil", IconId::Pencil, 72)->element()->anchoredPosition = {-T::NAME_FIELD.x * 0.5f + 70, 0};
    auto* nameText = ui::Label(nameElement, "Text", "", {T::NAME_FIELD.x - 190, T::NAME_FIELD.y - 20}, T::FONT_HEADING,
                               T::TEXT, true);
    nameText->element()->anchoredPosition = {45, 0};  // clear of the pencil
    nameText->wrap = false;
    nameText->minFontSize = 30;
    field->textComponent = nameText;
    field->onEndEdit.AddListener([screen](const std::string&) { screen->ConfirmName(); });

    Element* skyElement = root->CreateChild("SkyButton");
    ui::Place(skyElement, {0.5f, 1}, {T::NAME_FIELD.x * 0.5f + 20, -40}, T::SKY_BUTTON);
    auto* skyFace = skyElement->AddComponent<engine::Image>();
    skyFace->cornerRadius = T::SKY_BUTTON.y * 0.5f;
    auto* skyEdge = skyElement->AddComponent<engine::Outline>();  // a white sky still shows
    skyEdge->effectColor = T::SWATCH_EDGE;
    skyEdge->effectDistance = {2, -2};
    ui::AddShadow(skyElement);
    auto* skyButton = skyElement->AddComponent<engine::Button>();
    Element* skyDisc = skyElement->CreateChild("IconDisc");
    ui::Place(skyDisc, {0.5f, 0.5f}, {0, 0}, {92, 92});
    ui::Decor(skyDisc, T::PANEL, 46);
    ui::Icon(skyDisc, "Icon", IconId::Palette, 66);
    skyButton->onClick.AddListener([screen] { screen->ToggleSkyColorSelect(); });

    Element* workspace = root->CreateChild("Workspace");
    ui::Place(workspace, {0.5f, 0.5f}, {0, WORKSPACE_Y}, {WORKSPACE_WIDTH, BOARD});

    // Tools on the left: brush, fill, pan, clear; undo, redo, zoom in, zoom out.
    Element* tools = ui::Panel(workspace, "Tools", {TOOLS_WIDTH, TOOLS_HEIGHT})->element();
    ui::Place(tools, {0, 0.5f}, {0, 0}, {TOOLS_WIDTH, TOOLS_HEIGHT});
    auto column = [&](float x, int row) {
      return Vec2{x, -(T::BG_PANEL_PADDING + T::BG_TOOL * 0.5f + row * (T::BG_TOOL + T::BG_TOOL_GAP))};
    };
    const float left = T::BG_PANEL_PADDING + T::BG_TOOL * 0.5f, right = left + T::BG_TOOL + T::BG_TOOL_GAP;
    auto put = [&](engine::Button* b, Vec2 at) {
      ui::Place(b->element(), {0, 1}, at, {T::BG_TOOL, T::BG_TOOL});
      b->element()->pivot = {0.5f, 0.5f};
    };
    auto* brush = ToolButton(tools, "BrushButton", IconId::Pencil, T::BG_TOOL_FACE, true);
    auto* fill = ToolButton(tools, "FillButton", IconId::Bucket, T::BG_TOOL_FACE, true);
    auto* pan = ToolButton(tools, "PanButton", IconId::Hand, T::BG_TOOL_FACE, true);
    auto* clear = ToolButton(tools, "ClearButton", IconId::Eraser, T::NEGATIVE, false);
    auto* undo = ToolButton(tools, "UndoButton", IconId::Undo, T::BG_HISTORY, false);
    auto* redo = ToolButton(tools, "RedoButton", IconId::Redo, T::BG_HISTORY, false);
    auto* zoomIn = ToolButton(tools, "ZoomInButton", IconId::ZoomIn, T::BG_ZOOM, false);
    auto* zoomOut = ToolButton(tools, "ZoomOutButton", IconId::ZoomOut, T::BG_ZOOM, false);
    put(brush, column(left, 0));
    put(fill, column(left, 1));
    put(pan, column(left, 2));
    put(clear, column(left, 3));
    put(undo, column(right, 0));
    put(redo, column(right, 1));
    put(zoomIn, column(right, 2));
    put(zoomOut, column(right, 3));
    zoomOut->SetInteractable(false);  // level 0 to start with
    brush->onClick.AddListener([screen] { screen->SetTool(int(draw::BackgroundEditor::Tool::Brush)); });
    fill->onClick.AddListener([screen] { screen->SetTool(int(draw::BackgroundEditor::Tool::Fill)); });
    pan->onClick.AddListener([screen] { screen->SetTool(int(draw::BackgroundEditor::Tool::Pan)); });
    clear->onClick.AddListener([screen] { screen->Clear(); });
    undo->onClick.AddListener([screen] { screen->Undo(); });
    redo->onClick.AddListener([screen] { screen->Redo(); });
    zoomIn->onClick.AddListener([screen] { screen->ZoomIn(); });
    zoomOut->onClick.AddListener([screen] { screen->ZoomOut(); });

    // The board: the sky fills the input area, the canvas lies in front of it.
    Element* board = ui::Panel(workspace, "Board", {BOARD, BOARD}, T::PANEL, T::CORNER_SMALL)->element();
    ui::Place(board, {0, 0.5f}, {TOOLS_WIDTH + T::BG_GAP, 0}, {BOARD, BOARD});
    Element* area = board->CreateChild("InputArea");
    ui::Place(area, {0.5f, 0.5f}, {0, 0}, {T::BG_CANVAS, T::BG_CANVAS});
    auto* sky = area->AddComponent<engine::Image>();  // the sky, and the area's hit graphic
    area->AddComponent<engine::Mask>();
    auto* input = area->AddComponent<draw::CanvasInput>();
    Element* content = area->CreateChild("Content");
    ui::Place(content, {0, 1}, {0, 0}, {T::BG_CANVAS, T::BG_CANVAS});
    Element* pictureElement = content->CreateChild("Picture");
    pictureElement->Stretch();
    auto* picture = ui::Decor<engine::RawImage>(pictureElement);
    auto* canvas = content->AddComponent<draw::TileCanvas>(data::GRID_SIZE, data::GRID_SIZE);
    canvas->canvasImage = picture;
    AddGridLines(content, data::GRID_SIZE);
    std::vector<Vec2> sizes;
    for (float zoom : {1.0f, 1.5f, 2.0f, 2.5f}) sizes.push_back({T::BG_CANVAS * zoom, T::BG_CANVAS * zoom});

    // The palette on the right: a scrolling grid, the eraser first; its buttons beside it.
    Element* paletteElement = ui::Panel(workspace, "Palette", {PALETTE_WIDTH, BOARD})->element();
    ui::Place(paletteElement, {0, 0.5f}, {TOOLS_WIDTH + T::BG_GAP + BOARD + T::BG_GAP, 0}, {PALETTE_WIDTH, BOARD});
    paletteElement->AddComponent<engine::ToggleGroup>();
    auto* palette = paletteElement->AddComponent<draw::TilePalette>();
    Element* viewport = paletteElement->CreateChild("Viewport");
    viewport->Stretch(0, T::BG_PANEL_PADDING * 0.5f, 0, T::BG_PANEL_PADDING * 0.5f);
    viewport->AddComponent<engine::Image>()->color = Color32::Clear();  // drags anywhere scroll
    viewport->AddComponent<engine::Mask>();
    auto* scroll = viewport->AddComponent<engine::ScrollView>();
    Element* grid = viewport->CreateChild("Grid");
    ui::Place(grid, {0.5f, 1}, {0, 0}, {PALETTE_WIDTH, T::TILE_SWATCH});
    auto* layout = grid->AddComponent<engine::GridLayoutGroup>();
    layout->cellSize = {T::TILE_SWATCH, T::TILE_SWATCH};
    layout->spacing = {T::TILE_SWATCH_GAP, T::TILE_SWATCH_GAP};
    layout->columns = T::TILE_SWATCH_COLUMNS;
    layout->padding = {T::BG_PANEL_PADDING, T::BG_PANEL_PADDING, T::BG_PANEL_PADDING * 0.5f, T::BG_PANEL_PADDING * 0.5f};
    scroll->content = grid;
    scroll->viewport = viewport;

    Element* eraserElement = grid->CreateChild("Eraser");
    engine::Toggle* eraser = SwatchFace(eraserElement);
    ui::Icon(eraserElement, "Icon", IconId::Eraser, SWATCH_PICTURE * 0.8f);
    AddSwatchMark(eraserElement, eraser);

    const float sideX = WORKSPACE_WIDTH - T::BG_TOOL * 0.5f;
    auto side = [&](const std::string& name, IconId icon, Color32 color, int row) {
      auto* b = ui::IconButton(workspace, name, icon, color, T::BG_TOOL);
      ui::Place(b->element(), {0, 1}, {sideX, -(T::BG_TOOL * 0.5f + row * (T::BG_TOOL + T::BG_TOOL_GAP))},
                {T::BG_TOOL, T::BG_TOOL});
      b->element()->pivot = {0.5f, 0.5f};
      return b;
    };
    auto* add = side("AddTileButton", IconId::Plus, T::POSITIVE, 0);
    auto* edit = side("EditTileButton", IconId::Pencil, T::PRIMARY, 1);
    auto* remove = side("DeleteTileButton", IconId::Trash, T::NEGATIVE, 2);
    add->onClick.AddListener([screen] { screen->AddNewTile(); });
    edit->onClick.AddListener([screen] { screen->EditTile(); });
    remove->onClick.AddListener([screen] { screen->TryDeleteTile(); });

    palette->Bind({.swatchTemplate = SwatchTemplate(), .eraser = eraser, .grid = grid});
    screen->Bind({.sky = sky,
                  .tilemap = canvas,
                  .tilePalette = palette,
                  .surface = {.canvasInput = input,
                              .canvasContent = content,
                              .canvasSizes = sizes,
                              .zoomInButton = zoomIn,
                              .zoomOutButton = zoomOut,
                              .toolButtons = {brush, fill, pan}},
                  .undoButton = undo,
                  .redoButton = redo,
                  .titleText = field,
                  .skyButton = skyButton,
                  .addTileButton = add,
                  .editTileButton = edit,
                  .deleteTileButton = remove});
    return root;
  });
}

}  // namespace content
