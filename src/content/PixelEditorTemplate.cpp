#include "content/PixelEditorTemplate.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "content/DrawingTemplates.h"
#include "content/IconArt.h"
#include "content/Theme.h"
#include "content/UiKit.h"
#include "draw/PixelEditor.h"
#include "engine/Image.h"

namespace content {

using engine::Color32;
using engine::Element;
using engine::Vec2;
namespace T = Theme;

namespace {

constexpr float BOARD_Y = -60;  // leaves room for the frame's title above the board
constexpr float PANEL_PADDING = 24;
constexpr float STEP = T::TOOL_BUTTON + T::TOOL_GAP;
constexpr float CLIPBOARD_BUTTON = 128;

float BoardSide() { return T::PICTURE_SIDE + 2 * T::BOARD_PADDING; }

}  // namespace

engine::Prefab PixelEditorTemplate() {
  return engine::Prefab::Of<draw::PixelEditor>([] {
    auto root = ui::ScreenRoot("PixelEditor");
    ui::Panel(root.get(), "Background", {T::CANVAS_WIDTH, T::CANVAS_HEIGHT}, T::BACKDROP, 0, false)->element()->Stretch();
    auto* screen = root->AddComponent<draw::PixelEditor>();

    auto* back = ui::IconButton(root.get(), "BackButton", IconId::Back, T::ORANGE);
    ui::Place(back->element(), {0, 1}, {40, -40}, {T::BUTTON_HEIGHT, T::BUTTON_HEIGHT});
    back->onClick.AddListener([screen] { screen->OnBackPressed(); });
    // No header picture beside back: next to a button it would read as one, and the frame's
    // title above the picture says where the child is.

    // The picture: checkerboard, the frame before (onion skin), the working picture, the grid.
    ui::DrawingArea area = ui::MakeDrawingArea(root.get(), T::PICTURE_SIDE);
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
    ui::Place(titleRow, {0.5f, 0.5f}, {0, BOARD_Y + BoardSide() * 0.5f + 14 + T::TOOL_BUTTON * 0.5f}, {1100, T::TOOL_BUTTON});
    auto* title = ui::Label(titleRow, "TitleText", "", {460, T::TOOL_BUTTON}, T::FONT_HEADING, T::TEXT, true);
    auto* left = ui::IconButtonAt(titleRow, "FrameLeftButton", IconId::ArrowLeft, T::FRAME_ARROW, {-(230 + 20 + T::TOOL_BUTTON * 0.5f), 0});
    auto* right = ui::IconButtonAt(titleRow, "FrameRightButton", IconId::ArrowRight, T::FRAME_ARROW, {230 + 20 + T::TOOL_BUTTON * 0.5f, 0});
    auto* onionToggle = ui::ToolToggle(titleRow, "OnionSkinToggle", IconId::OnionSkin);
    onionToggle->element()->anchoredPosition = {230 + 20 + T::TOOL_BUTTON * 1.5f + 44, 0};
    left->onClick.AddListener([screen] { screen->FrameLeft(); });
    right->onClick.AddListener([screen] { screen->FrameRight(); });
    onionToggle->onValueChanged.AddListener([screen](bool on) { screen->SetOnionSkin(on); });

    // Left: the tools (and the mirror brush) beside the history and the zoom.
    const Vec2 toolsSize{2 * T::TOOL_BUTTON + T::TOOL_GAP + 2 * PANEL_PADDING, 4 * T::TOOL_BUTTON + 3 * T::TOOL_GAP + 2 * PANEL_PADDING};
    Element* tools = ui::BoardSidePanel(root.get(), area, "ToolPanel", toolsSize, -1);
    auto at = [](int column, int row) { return Vec2{(column - 0.5f) * STEP, (1.5f - row) * STEP}; };
    const IconId toolIcons[] = {IconId::Pencil, IconId::Bucket, IconId::Hand};
    const char* toolNames[] = {"BrushButton", "FillButton", "PanButton"};
    std::vector<engine::Button*> toolButtons;
    for (int kind = 0; kind < 3; ++kind) {
      auto* button = ui::ToolButton(tools, toolNames[kind], toolIcons[kind]);
      button->element()->anchoredPosition = at(0, kind);
      button->onClick.AddListener([screen, kind] { screen->SetTool(kind); });
      toolButtons.push_back(button);
    }
    auto* mirror = ui::ToolToggle(tools, "MirrorToggle", IconId::Mirror);
    mirror->element()->anchoredPosition = at(0, 3);
    mirror->onValueChanged.AddListener([screen, axis](bool on) {
      screen->SetMirrorBrush(on);
      axis->SetActive(on);
    });
    auto* undo = ui::IconButtonAt(tools, "UndoButton", IconId::Undo, T::HISTORY_BUTTON, at(1, 0));
    auto* redo = ui::IconButtonAt(tools, "RedoButton", IconId::Redo, T::HISTORY_BUTTON, at(1, 1));
    auto* zoomIn = ui::IconButtonAt(tools, "ZoomInButton", IconId::ZoomIn, T::ZOOM_BUTTON, at(1, 2));
    auto* zoomOut = ui::IconButtonAt(tools, "ZoomOutButton", IconId::ZoomOut, T::ZOOM_BUTTON, at(1, 3));
    zoomOut->SetInteractable(false);  // the picture starts at its smallest
    undo->onClick.AddListener([screen] { screen->Undo(); });
    redo->onClick.AddListener([screen] { screen->Redo(); });
    zoomIn->onClick.AddListener([screen] { screen->ZoomIn(); });
    zoomOut->onClick.AddListener([screen] { screen->ZoomOut(); });

    // Right: the colours, then copy, paste and clear. The panel holds the longer palette; the
    // shorter one sits in the middle of the same room.
    auto rowsOf = [](size_t colours) { return (int(colours) + T::PAINT_PALETTE_COLUMNS - 1) / T::PAINT_PALETTE_COLUMNS; };
    const int rows = std::max(rowsOf(std::size(T::CHARACTER_PALETTE)), rowsOf(std::size(T::TILE_PALETTE)));
    auto gridOf = [](int r) {
      return Vec2{T::PAINT_PALETTE_COLUMNS * T::PAINT_SWATCH + (T::PAINT_PALETTE_COLUMNS - 1) * T::PAINT_SWATCH_GAP,
                  r * T::PAINT_SWATCH + (r - 1) * T::PAINT_SWATCH_GAP};
    };
    const Vec2 gridSize = gridOf(rows);
    const Vec2 coloursSize{gridSize.x + 2 * PANEL_PADDING, gridSize.y + 28 + CLIPBOARD_BUTTON + 2 * PANEL_PADDING};
    Element* colours = ui::BoardSidePanel(root.get(), area, "ColourPanel", coloursSize, +1);
    auto placePalette = [&](const char* name, std::vector<Color32> list) {
      const Vec2 own = gridOf(rowsOf(list.size()));
      shell::ColorPalette* palette = ui::PaintPalette(colours, name, list);
      ui::Place(palette->element(), {0.5f, 1}, {0, -PANEL_PADDING - (gridSize.y - own.y) * 0.5f}, own);
      return palette;
    };
    shell::ColorPalette* characterPalette =
        placePalette("CharacterPalette", {std::begin(T::CHARACTER_PALETTE), std::end(T::CHARACTER_PALETTE)});
    shell::ColorPalette* tilePalette = placePalette("TilePalette", {std::begin(T::TILE_PALETTE), std::end(T::TILE_PALETTE)});
    const float clipboardY = -coloursSize.y * 0.5f + PANEL_PADDING + CLIPBOARD_BUTTON * 0.5f;
    const float clipboardStep = (gridSize.x - CLIPBOARD_BUTTON) * 0.5f;
    auto* copy = ui::IconButtonAt(colours, "CopyButton", IconId::Copy, T::CLIPBOARD_BUTTON, {-clipboardStep, clipboardY}, CLIPBOARD_BUTTON);
    auto* paste = ui::IconButtonAt(colours, "PasteButton", IconId::Paste, T::CLIPBOARD_BUTTON, {0, clipboardY}, CLIPBOARD_BUTTON);
    auto* clear = ui::IconButtonAt(colours, "ClearButton", IconId::Broom, T::CLEAR_BUTTON, {clipboardStep, clipboardY}, CLIPBOARD_BUTTON);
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
