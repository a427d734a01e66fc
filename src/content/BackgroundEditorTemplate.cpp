#include "content/BackgroundEditorTemplate.h"

#include <algorithm>

#include <string>
#include <vector>

#include "content/DrawingTemplates.h"
#include "content/IconArt.h"
#include "content/Theme.h"
#include "content/UiKit.h"
#include "data/DocumentModel.h"
#include "draw/AnimatedTile.h"
#include "draw/BackgroundEditor.h"
#include "draw/TileCanvas.h"
#include "draw/TilePalette.h"
#include "engine/Engine.h"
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

// The board where the pixel editor has its own, so the tools stand in the same places.
constexpr float BOARD_Y = -60;
constexpr float BOARD = T::PICTURE_SIDE + 2 * T::BOARD_PADDING;
constexpr float PAD = T::TILE_PALETTE_PADDING;
constexpr float TOP_Y = -24;  // the name and the sky button, from the top

// What a finger can hit on this display: the tablet's sizes, grown on a phone.
struct Sizes {
  float tool = ui::FingerSide(T::TOOL_BUTTON);
  float toolGap = ui::FingerGap(T::TOOL_GAP);
  float swatch = ui::FingerSide(T::TILE_SWATCH);
  float swatchGap = ui::FingerGap(T::TILE_SWATCH_GAP);
  float tileButton = ui::FingerSide(T::TILE_BUTTON);
  float topHeight = ui::FingerSide(T::NAME_FIELD.y);  // the name field and the sky button
  float back = ui::FingerSide(T::BUTTON_HEIGHT);
  float SwatchPicture() const { return swatch - 28; }
  // The board's side and centre: the tablet's, or lower where the name and the sky button above
  // it need the room (a phone held sideways with its browser's bars showing).
  Vec2 Board() const {
    const float bottom = BOARD_Y - BOARD * 0.5f;
    const float room = engine::Engine::Instance().CanvasSize().y * 0.5f + TOP_Y - topHeight - ui::FingerGap(T::TOOL_GAP);
    const float top = std::min(BOARD_Y + BOARD * 0.5f, room);
    return {(top + bottom) * 0.5f, top - bottom};
  }
  Vec2 Palette() const {
    const float grid = T::TILE_SWATCH_COLUMNS * swatch + (T::TILE_SWATCH_COLUMNS - 1) * swatchGap;
    const float buttons = 3 * tileButton + 2 * swatchGap;
    return {std::max(grid + 8, buttons) + 2 * PAD, Board().y};
  }
};

// One tile of the palette on `e`: a rounded white face with a checkerboard under the picture
// (so a new, empty tile reads as one). Returns its toggle.
engine::Toggle* SwatchFace(Element* e, const Sizes& sizes) {
  const float swatchPicture = sizes.SwatchPicture();
  ui::Place(e, {0.5f, 0.5f}, {0, 0}, {sizes.swatch, sizes.swatch});
  auto* face = e->AddComponent<engine::Image>();
  face->color = T::PANEL;
  face->cornerRadius = T::CORNER_SMALL;
  auto* edge = e->AddComponent<engine::Outline>();
  edge->effectColor = T::SWATCH_EDGE;
  edge->effectDistance = {2, -2};
  auto* toggle = e->AddComponent<engine::Toggle>();
  Element* checker = e->CreateChild("Checker");
  ui::Place(checker, {0.5f, 0.5f}, {0, 0}, {swatchPicture, swatchPicture});
  ui::Decor(checker)->texture = ui::Checkerboard(6);  // checks big enough to read at swatch size
  return toggle;
}

// A sun ring while chosen; added last, so it is drawn over the picture.
void AddSwatchMark(Element* swatch, engine::Toggle* toggle) {
  Element* mark = ui::Ring(swatch, "Selected", T::SUN, 12, 8, T::CORNER_SMALL + 8);
  // The mark starts hidden, as the swatch starts unchosen. As the toggle's graphic it then follows
  // the toggle's state.
  mark->SetActive(false);
  toggle->graphic = mark;
}

engine::Prefab SwatchTemplate(const Sizes& sizes) {
  return engine::Prefab::Of<draw::AnimatedTile>([sizes] {
    auto swatch = std::make_unique<Element>("Swatch");
    engine::Toggle* toggle = SwatchFace(swatch.get(), sizes);
    Element* picture = swatch->CreateChild("Image");
    ui::Place(picture, {0.5f, 0.5f}, {0, 0}, {sizes.SwatchPicture(), sizes.SwatchPicture()});
    auto* image = ui::Decor(picture);
    image->texture = engine::EmptyPicture();
    auto* animated = swatch->AddComponent<draw::AnimatedTile>();
    animated->targetImage = image;
    AddSwatchMark(swatch.get(), toggle);
    return swatch;
  });
}

// The name on top, pencil first; typing stops at the limit, a longer stored name shows whole.
engine::TextInput* NameField(Element* root, draw::BackgroundEditor* screen, const Sizes& sizes) {
  Element* e = root->CreateChild("NameField");
  ui::Place(e, {0.5f, 1}, {-T::SKY_BUTTON.x * 0.5f - 20, TOP_Y}, {T::NAME_FIELD.x, sizes.topHeight});
  auto* face = e->AddComponent<engine::Image>();
  face->color = T::PANEL;
  face->cornerRadius = sizes.topHeight * 0.5f;
  ui::AddShadow(e);
  auto* field = e->AddComponent<engine::TextInput>();
  field->characterLimit = T::NAME_LIMIT;
  ui::Icon(e, "Pencil", IconId::Pencil, 72)->element()->anchoredPosition = {-T::NAME_FIELD.x * 0.5f + 70, 0};
  auto* text = ui::Label(e, "Text", "", {T::NAME_FIELD.x - 190, T::NAME_FIELD.y - 20}, T::FONT_HEADING, T::TEXT, true);
  text->element()->anchoredPosition = {45, 0};  // clear of the pencil
  text->wrap = false;
  text->minFontSize = 30;
  field->textComponent = text;
  ui::RoomLeft(e, field);
  field->onEndEdit.AddListener([screen](const std::string&) { screen->ConfirmName(); });
  return field;
}

// The sky button, in the sky's colour (the screen sets it), with the palette on a white disc.
engine::Button* SkyButton(Element* root, draw::BackgroundEditor* screen, const Sizes& sizes) {
  Element* e = root->CreateChild("SkyButton");
  ui::Place(e, {0.5f, 1}, {T::NAME_FIELD.x * 0.5f + 20, TOP_Y}, {T::SKY_BUTTON.x, sizes.topHeight});
  auto* face = e->AddComponent<engine::Image>();
  face->cornerRadius = sizes.topHeight * 0.5f;
  auto* edge = e->AddComponent<engine::Outline>();  // a white sky still shows
  edge->effectColor = T::SWATCH_EDGE;
  edge->effectDistance = {2, -2};
  ui::AddShadow(e);
  auto* button = e->AddComponent<engine::Button>();
  Element* disc = e->CreateChild("IconDisc");
  ui::Place(disc, {0.5f, 0.5f}, {0, 0}, {92, 92});
  ui::Decor(disc, T::PANEL, 46);
  ui::Icon(disc, "Icon", IconId::Palette, 66);
  button->onClick.AddListener([screen] { screen->ToggleSkyColorSelect(); });
  return button;
}

}  // namespace

engine::Prefab BackgroundEditorTemplate() {
  return engine::Prefab::Of<draw::BackgroundEditor>([] {
    auto root = ui::ScreenRoot("BackgroundEditor");
    ui::Panel(root.get(), "Background", {T::CANVAS_WIDTH, T::CANVAS_HEIGHT}, T::BACKDROP, 0, false)->element()->Stretch();
    auto* screen = root->AddComponent<draw::BackgroundEditor>();
    const Sizes sizes;
    const float step = sizes.tool + sizes.toolGap;
    const Vec2 toolsSize{2 * sizes.tool + sizes.toolGap + 2 * PAD, 4 * sizes.tool + 3 * sizes.toolGap + 2 * PAD};
    const Vec2 paletteSize = sizes.Palette();
    const float swatchPicture = sizes.SwatchPicture();
    auto* back = ui::IconButton(root.get(), "BackButton", IconId::Back, T::ORANGE, sizes.back);
    ui::Place(back->element(), {0, 1}, {40, -40}, {sizes.back, sizes.back});
    back->onClick.AddListener([screen] { screen->OnBackPressed(); });
    engine::TextInput* field = NameField(root.get(), screen, sizes);
    engine::Button* skyButton = SkyButton(root.get(), screen, sizes);

    // The background: the sky fills the input area (its hit graphic), the grid in front.
    ui::DrawingArea area = ui::MakeDrawingArea(root.get(), sizes.Board().y - 2 * T::BOARD_PADDING);
    area.board->anchoredPosition = {0, sizes.Board().x};
    auto* sky = area.input->element()->GetComponent<engine::Image>();
    Element* pictureElement = area.content->CreateChild("Picture");
    pictureElement->Stretch();
    auto* picture = ui::Decor<engine::RawImage>(pictureElement);
    auto* canvas = area.content->AddComponent<draw::TileCanvas>(data::GRID_SIZE, data::GRID_SIZE);
    canvas->canvasImage = picture;
    ui::AddGridLines(area.content, data::GRID_SIZE);

    // Left: brush, fill, pan and clear beside undo, redo and the zoom.
    Element* tools = ui::BoardSidePanel(root.get(), area, "ToolPanel", toolsSize, -1);
    auto at = [step](int column, int row) { return Vec2{(column - 0.5f) * step, (1.5f - row) * step}; };
    const IconId toolIcons[] = {IconId::Pencil, IconId::Bucket, IconId::Hand};
    const char* toolNames[] = {"BrushButton", "FillButton", "PanButton"};
    std::vector<engine::Button*> toolButtons;
    for (int kind = 0; kind < 3; ++kind) {
      auto* button = ui::ToolButton(tools, toolNames[kind], toolIcons[kind], sizes.tool);
      button->element()->anchoredPosition = at(0, kind);
      button->onClick.AddListener([screen, kind] { screen->SetTool(kind); });
      toolButtons.push_back(button);
    }
    auto* clear = ui::IconButtonAt(tools, "ClearButton", IconId::Broom, T::CLEAR_BUTTON, at(0, 3), sizes.tool);
    auto* undo = ui::IconButtonAt(tools, "UndoButton", IconId::Undo, T::HISTORY_BUTTON, at(1, 0), sizes.tool);
    auto* redo = ui::IconButtonAt(tools, "RedoButton", IconId::Redo, T::HISTORY_BUTTON, at(1, 1), sizes.tool);
    auto* zoomIn = ui::IconButtonAt(tools, "ZoomInButton", IconId::ZoomIn, T::ZOOM_BUTTON, at(1, 2), sizes.tool);
    auto* zoomOut = ui::IconButtonAt(tools, "ZoomOutButton", IconId::ZoomOut, T::ZOOM_BUTTON, at(1, 3), sizes.tool);
    zoomOut->SetInteractable(false);  // the background starts at its smallest
    clear->onClick.AddListener([screen] { screen->Clear(); });
    undo->onClick.AddListener([screen] { screen->Undo(); });
    redo->onClick.AddListener([screen] { screen->Redo(); });
    zoomIn->onClick.AddListener([screen] { screen->ZoomIn(); });
    zoomOut->onClick.AddListener([screen] { screen->ZoomOut(); });

    // Right: the tiles, the eraser first, scrolling; add, edit and delete under them.
    Element* paletteElement = ui::BoardSidePanel(root.get(), area, "Palette", paletteSize, +1);
    paletteElement->AddComponent<engine::ToggleGroup>();
    auto* palette = paletteElement->AddComponent<draw::TilePalette>();
    Element* viewport = paletteElement->CreateChild("Viewport");
    // A finger's gap between the tiles scrolled down to the line and the buttons under it.
    const float lineY = sizes.tileButton + PAD + ui::FingerGap(PAD);
    viewport->Stretch(0, lineY, 0, PAD * 0.5f);
    viewport->AddComponent<engine::Image>()->color = Color32::Clear();  // a drag anywhere scrolls
    viewport->AddComponent<engine::Mask>();
    auto* scroll = viewport->AddComponent<engine::ScrollView>();
    Element* grid = viewport->CreateChild("Grid");
    ui::Place(grid, {0.5f, 1}, {0, 0}, {paletteSize.x, sizes.swatch});
    auto* layout = grid->AddComponent<engine::GridLayoutGroup>();
    layout->cellSize = {sizes.swatch, sizes.swatch};
    layout->spacing = {sizes.swatchGap, sizes.swatchGap};
    layout->columns = T::TILE_SWATCH_COLUMNS;
    // The swatches in the middle of the palette's width.
    const float side = (paletteSize.x - (T::TILE_SWATCH_COLUMNS * sizes.swatch + (T::TILE_SWATCH_COLUMNS - 1) * sizes.swatchGap)) * 0.5f;
    layout->padding = {side, side, PAD * 0.5f + 4, PAD * 0.5f};
    scroll->content = grid;
    scroll->viewport = viewport;
    Element* eraserElement = grid->CreateChild("Eraser");
    engine::Toggle* eraser = SwatchFace(eraserElement, sizes);
    ui::Icon(eraserElement, "Icon", IconId::Eraser, swatchPicture * 0.8f);
    AddSwatchMark(eraserElement, eraser);

    Element* line = paletteElement->CreateChild("Line");
    ui::Place(line, {0.5f, 0}, {0, lineY - 2}, {paletteSize.x - 2 * PAD, 4});
    ui::Decor(line, T::CARD_PREVIEW_EDGE, 2);
    const float buttonY = -paletteSize.y * 0.5f + PAD + sizes.tileButton * 0.5f;
    const float buttonStep = (paletteSize.x - 2 * PAD - sizes.tileButton) * 0.5f;
    auto tileButton = [&](const char* name, IconId icon, Color32 color, float x) {
      return ui::IconButtonAt(paletteElement, name, icon, color, {x, buttonY}, sizes.tileButton);
    };
    auto* add = tileButton("AddTileButton", IconId::Plus, T::POSITIVE, -buttonStep);
    auto* edit = tileButton("EditTileButton", IconId::Pencil, T::PRIMARY, 0);
    auto* remove = tileButton("DeleteTileButton", IconId::Trash, T::NEGATIVE, buttonStep);
    add->onClick.AddListener([screen] { screen->AddNewTile(); });
    edit->onClick.AddListener([screen] { screen->EditTile(); });
    remove->onClick.AddListener([screen] { screen->TryDeleteTile(); });

    palette->Bind({.swatchTemplate = SwatchTemplate(sizes), .eraser = eraser, .grid = grid});
    screen->Bind({.sky = sky,
                  .tilemap = canvas,
                  .tilePalette = palette,
                  .surface = {.canvasInput = area.input,
                              .canvasContent = area.content,
                              .canvasSizes = area.canvasSizes,
                              .zoomInButton = zoomIn,
                              .zoomOutButton = zoomOut,
                              .toolButtons = toolButtons},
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
