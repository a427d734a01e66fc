#include "content/PixelEditorTemplate.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "content/DrawingTemplates.h"
#include "content/IconArt.h"
#include "content/Theme.h"
#include "content/UiKit.h"
#include "draw/PixelEditor.h"
#include "engine/Engine.h"
#include "engine/Image.h"

namespace content {

using engine::Color32;
using engine::Element;
using engine::Vec2;
namespace T = Theme;

namespace {

constexpr float BOARD_Y = -60;  // leaves room for the frame's title above the board
constexpr float PANEL_PADDING = 24;
constexpr float CLIPBOARD_BUTTON = 128;
// On a phone the swatches grow to a finger's size; when the tablet's column of them would
// reach beyond this height, the palette takes the phone's width instead, beside a smaller
// picture (zoom serves for the pixels), below the frame's title.
constexpr float TALLEST_COLOUR_PANEL = 920;
constexpr int PHONE_PALETTE_COLUMNS = 6;
constexpr float PHONE_PICTURE_SIDE = 704;
constexpr float PHONE_TITLE_GAP = 8;

}  // namespace

engine::Prefab PixelEditorTemplate() {
  return engine::Prefab::Of<draw::PixelEditor>([] {
    auto root = ui::ScreenRoot("PixelEditor");
    ui::Panel(root.get(), "Background", {T::CANVAS_WIDTH, T::CANVAS_HEIGHT}, T::BACKDROP, 0, false)->element()->Stretch();
    auto* screen = root->AddComponent<draw::PixelEditor>();

    const float toolSide = ui::FingerSide(T::TOOL_BUTTON), toolGap = ui::FingerGap(T::TOOL_GAP);
    const float step = toolSide + toolGap;
    const float swatch = ui::FingerSide(T::PAINT_SWATCH), swatchGap = ui::FingerGap(ui::PAINT_SWATCH_GAP);
    const float clipboardButton = ui::FingerSide(CLIPBOARD_BUTTON);
    auto panelHeight = [&](int columns) {
      const size_t longest = std::max(std::size(T::CHARACTER_PALETTE), std::size(T::TILE_PALETTE));
      const int rows = (int(longest) + columns - 1) / columns;
      return rows * swatch + (rows - 1) * swatchGap + 28 + clipboardButton + 2 * PANEL_PADDING;
    };
    const bool phone = panelHeight(T::PAINT_PALETTE_COLUMNS) > TALLEST_COLOUR_PANEL;
    int columns = phone ? PHONE_PALETTE_COLUMNS : T::PAINT_PALETTE_COLUMNS;
    const float pictureSide = phone ? PHONE_PICTURE_SIDE : T::PICTURE_SIDE;
    const float boardSide = pictureSide + 2 * T::BOARD_PADDING;

    const float backSide = ui::FingerSide(T::BUTTON_HEIGHT);
    auto* back = ui::IconButton(root.get(), "BackButton", IconId::Back, T::ORANGE, backSide);
    ui::Place(back->element(), {0, 1}, {40, -40}, {backSide, backSide});
    back->onClick.AddListener([screen] { screen->OnBackPressed(); });
    // No header picture beside back: next to a button it would read as one, and the frame's
    // title above the picture says where the child is.

    // The picture: checkerboard, the frame before (onion skin), the working picture, the grid.
    ui::DrawingArea area = ui::MakeDrawingArea(root.get(), pictureSide);
    area.board->anchoredPosition = {0, BOARD_Y};
    Element* checker = area.content->CreateChild("Checkerboard");
    checker->Stretch();
    ui::Decor(checker)->texture = ui::Checkerboard(draw::PixelEditor::PICTURE_SIZE);
    Element* onion = area.content->CreateChild("OnionSkin");
    onion->Stretch();
    auto* onionImage = ui::Decor<engine::RawImage>(onion);
    onionImage->color = Color32::White().WithAlpha(uint8_t(draw::PixelEditor::ONION_SKIN_ALPHA * 255 + 0.5f));
    Element* pictureElement = area.content->CreateChild("Picture");
    pictureElement->Stretch();
    auto* picture = ui::Decor<engine::RawImage>(pictureElement);
    ui::AddGridLines(area.content, draw::PixelEditor::PICTURE_SIZE);
    // While the mirror brush is on, a line down the middle shows where it reflects.
    Element* axis = area.content->CreateChild("MirrorAxis");
    axis->SetAnchors({0.5f, 0}, {0.5f, 1});
    axis->sizeDelta = {T::MIRROR_AXIS_WIDTH, 0};
    ui::Decor(axis, T::MIRROR_AXIS);
    axis->SetActive(false);

    // Frame title between its arrows, the onion skin switch beside them.
    Element* titleRow = root->CreateChild("TitleRow");
    const float titleBottom = BOARD_Y + boardSide * 0.5f + 14;
    // Below the title on a phone, the colours take more columns where the rows would reach past
    // the bottom (a phone held sideways with its browser's bars showing).
    const float bottom = -engine::Engine::Instance().CanvasSize().y * 0.5f + PHONE_TITLE_GAP;
    while (phone && titleBottom - PHONE_TITLE_GAP - panelHeight(columns) < bottom && columns < 12) ++columns;
    ui::Place(titleRow, {0.5f, 0.5f}, {0, titleBottom + toolSide * 0.5f}, {1100, toolSide});
    auto* title = ui::Label(titleRow, "TitleText", "", {460, toolSide}, T::FONT_HEADING, T::TEXT, true);
    auto* left = ui::IconButtonAt(titleRow, "FrameLeftButton", IconId::ArrowLeft, T::FRAME_ARROW, {-(230 + 20 + toolSide * 0.5f), 0}, toolSide);
    auto* right = ui::IconButtonAt(titleRow, "FrameRightButton", IconId::ArrowRight, T::FRAME_ARROW, {230 + 20 + toolSide * 0.5f, 0}, toolSide);
    auto* onionToggle = ui::ToolToggle(titleRow, "OnionSkinToggle", IconId::OnionSkin, toolSide);
    onionToggle->element()->anchoredPosition = {230 + 20 + toolSide * 1.5f + 44, 0};
    left->onClick.AddListener([screen] { screen->FrameLeft(); });
    right->onClick.AddListener([screen] { screen->FrameRight(); });
    onionToggle->onValueChanged.AddListener([screen](bool on) { screen->SetOnionSkin(on); });

    // Left: the tools (and the mirror brush) beside the history and the zoom.
    const Vec2 toolsSize{2 * toolSide + toolGap + 2 * PANEL_PADDING, 4 * toolSide + 3 * toolGap + 2 * PANEL_PADDING};
    // Right: the colours, then copy, paste and clear. The panel holds the longer palette; the
    // shorter one sits in the middle of the same room.
    auto rowsOf = [columns](size_t colours) { return (int(colours) + columns - 1) / columns; };
    const int rows = std::max(rowsOf(std::size(T::CHARACTER_PALETTE)), rowsOf(std::size(T::TILE_PALETTE)));
    auto gridOf = [&](int r) {
      return Vec2{columns * swatch + (columns - 1) * swatchGap, r * swatch + (r - 1) * swatchGap};
    };
    const Vec2 gridSize = gridOf(rows);
    const Vec2 coloursSize{gridSize.x + 2 * PANEL_PADDING, gridSize.y + 28 + clipboardButton + 2 * PANEL_PADDING};
    if (phone) {  // tools, picture and colours centred as one row
      const float total = toolsSize.x + boardSide + coloursSize.x + 2 * T::EDITOR_GAP;
      area.board->anchoredPosition.x = -total * 0.5f + toolsSize.x + T::EDITOR_GAP + boardSide * 0.5f;
      titleRow->anchoredPosition.x = area.board->anchoredPosition.x;
    }
    Element* tools = ui::BoardSidePanel(root.get(), area, "ToolPanel", toolsSize, -1);
    auto at = [step](int column, int row) { return Vec2{(column - 0.5f) * step, (1.5f - row) * step}; };
    const IconId toolIcons[] = {IconId::Pencil, IconId::Bucket, IconId::Hand};
    const char* toolNames[] = {"BrushButton", "FillButton", "PanButton"};
    std::vector<engine::Button*> toolButtons;
    for (int kind = 0; kind < 3; ++kind) {
      auto* button = ui::ToolButton(tools, toolNames[kind], toolIcons[kind], toolSide);
      button->element()->anchoredPosition = at(0, kind);
      button->onClick.AddListener([screen, kind] { screen->SetTool(kind); });
      toolButtons.push_back(button);
    }
    auto* mirror = ui::ToolToggle(tools, "MirrorToggle", IconId::Mirror, toolSide);
    mirror->element()->anchoredPosition = at(0, 3);
    mirror->onValueChanged.AddListener([screen, axis](bool on) {
      screen->SetMirrorBrush(on);
      axis->SetActive(on);
    });
    auto* undo = ui::IconButtonAt(tools, "UndoButton", IconId::Undo, T::HISTORY_BUTTON, at(1, 0), toolSide);
    auto* redo = ui::IconButtonAt(tools, "RedoButton", IconId::Redo, T::HISTORY_BUTTON, at(1, 1), toolSide);
    auto* zoomIn = ui::IconButtonAt(tools, "ZoomInButton", IconId::ZoomIn, T::ZOOM_BUTTON, at(1, 2), toolSide);
    auto* zoomOut = ui::IconButtonAt(tools, "ZoomOutButton", IconId::ZoomOut, T::ZOOM_BUTTON, at(1, 3), toolSide);
    zoomOut->SetInteractable(false);  // the picture starts at its smallest
    undo->onClick.AddListener([screen] { screen->Undo(); });
    redo->onClick.AddListener([screen] { screen->Redo(); });
    zoomIn->onClick.AddListener([screen] { screen->ZoomIn(); });
    zoomOut->onClick.AddListener([screen] { screen->ZoomOut(); });

    Element* colours = ui::BoardSidePanel(root.get(), area, "ColourPanel", coloursSize, +1);
    if (phone) colours->anchoredPosition.y = titleBottom - PHONE_TITLE_GAP - coloursSize.y * 0.5f;
    auto placePalette = [&](const char* name, std::vector<Color32> list) {
      const Vec2 own = gridOf(rowsOf(list.size()));
      shell::ColorPalette* palette = ui::PaintPalette(colours, name, list, columns, swatch, swatchGap);
      ui::Place(palette->element(), {0.5f, 1}, {0, -PANEL_PADDING - (gridSize.y - own.y) * 0.5f}, own);
      return palette;
    };
    shell::ColorPalette* characterPalette =
        placePalette("CharacterPalette", {std::begin(T::CHARACTER_PALETTE), std::end(T::CHARACTER_PALETTE)});
    shell::ColorPalette* tilePalette = placePalette("TilePalette", {std::begin(T::TILE_PALETTE), std::end(T::TILE_PALETTE)});
    const float clipboardY = -coloursSize.y * 0.5f + PANEL_PADDING + clipboardButton * 0.5f;
    const float clipboardStep = (gridSize.x - clipboardButton) * 0.5f;
    auto* copy = ui::IconButtonAt(colours, "CopyButton", IconId::Copy, T::CLIPBOARD_BUTTON, {-clipboardStep, clipboardY}, clipboardButton);
    auto* paste = ui::IconButtonAt(colours, "PasteButton", IconId::Paste, T::CLIPBOARD_BUTTON, {0, clipboardY}, clipboardButton);
    auto* clear = ui::IconButtonAt(colours, "ClearButton", IconId::Broom, T::CLEAR_BUTTON, {clipboardStep, clipboardY}, clipboardButton);
    paste->SetInteractable(false);  // nothing copied yet
    copy->onClick.AddListener([screen] { screen->Copy(); });
    paste->onClick.AddListener([screen] { screen->Paste(); });
    clear->onClick.AddListener([screen] { screen->Clear(); });

    screen->Bind({.drawImage = picture,
                  .colorPalette = characterPalette,
                  .bgcolorPalette = tilePalette,
                  .surface = {.canvasInput = area.input,
                              .canvasContent = area.content,
                              .canvasSizes = area.canvasSizes,
                              .zoomInButton = zoomIn,
                              .zoomOutButton = zoomOut,
                              .toolButtons = toolButtons},
                  .undoButton = undo,
                  .redoButton = redo,
                  .pasteButton = paste,
                  .titleText = title,
                  .leftButton = left,
                  .rightButton = right,
                  .copyButton = copy,
                  .clearButton = clear,
                  .onionSkinImage = onionImage,
                  .onionSkinToggle = onionToggle,
                  .mirrorToggle = mirror});
    return root;
  });
}

}  // namespace content
