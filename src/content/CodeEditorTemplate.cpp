#include "content/CodeEditorTemplate.h"

#include <algorithm>
#include <memory>
#include <string>

#include "code/CodeEditor.h"
#include "code/TapHandler.h"
#include "code/ToggleAnimation.h"
#include "code/ToggleColor.h"
#include "content/ArgumentPopupTemplates.h"
#include "content/CommandBlockTemplates.h"
#include "content/UiKit.h"
#include "content/IconArt.h"
#include "content/Theme.h"
#include "content/UiKit.h"
#include "data/DocumentModel.h"
#include "engine/DragHandler.h"
#include "engine/Engine.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/LayoutGroup.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"
#include "engine/Toggle.h"

namespace content {

using data::CommandFunction;
using engine::Color32;
using engine::Element;
using engine::Vec2;
namespace T = Theme;

namespace {

constexpr float MARGIN = 30;
constexpr float TOP_BAR = 220;       // the back button, the character buttons, Clear and Play
constexpr float BAR_Y = -110;        // their centre line, from the top
constexpr float PANEL_PAD = 24;
constexpr int PALETTE_SIZE = 10;

// The palette's sizes: the tablet's, grown where the display asks more for a finger (a phone).
// Two to a row, or more where the rows would not fit below the top bar (a phone held sideways
// with its browser's bars showing).
struct PaletteSizes {
  Vec2 block{T::PALETTE_BLOCK.x, ui::FingerSide(T::PALETTE_BLOCK.y)};
  float spacing = ui::FingerGap(T::PALETTE_SPACING);
  int columns = 2;
  PaletteSizes() {
    const float room = engine::Engine::Instance().CanvasSize().y - TOP_BAR - MARGIN;
    while (Height() > room && columns < PALETTE_SIZE) ++columns;
  }
  int Rows() const { return (PALETTE_SIZE + columns - 1) / columns; }
  float Width() const { return columns * block.x + (columns - 1) * spacing + 2 * PANEL_PAD; }
  float Height() const { return Rows() * block.y + (Rows() - 1) * spacing + 2 * PANEL_PAD; }
  float CodeLeft() const { return MARGIN + Width() + MARGIN; }
  float Disc() const { return block.y - 16; }
};
constexpr float STACK_PAD = 36;
constexpr float STACK_WIDTH = 900;  // wider than a Repeat nested to the limit
constexpr float PAPER_SIZE = 3072;  // larger than any code area

// The palette, in reading order, two to a row.
constexpr CommandFunction PALETTE[PALETTE_SIZE] = {
    CommandFunction::StartOnPlay, CommandFunction::Move,        CommandFunction::Say,
    CommandFunction::Emote,       CommandFunction::Visible,     CommandFunction::PlaySound,
    CommandFunction::WaitForTime, CommandFunction::Repeat,      CommandFunction::Broadcast,
    CommandFunction::WaitForBroadcast};

// Grid paper: one picture of vertical lines and one of horizontal lines, a texel per canvas
// unit along the lines' spacing, stretched along the other axis.
engine::TexturePtr PaperLines(bool vertical) {
  // One texel across is enough because the picture is stretched that way: 3072 texels instead of
  // 3072 * 3072.
  const int n = int(PAPER_SIZE);
  auto lines = engine::Texture::Create(vertical ? n : 1, vertical ? 1 : n);
  for (int i = 0; i < n; ++i) {
    // The first 3 texels of each cell are the line. The cell is cut to a whole number here and
    // must be at least 1, or the remainder divides by zero.
    const bool line = i % int(T::CODE_PAPER_CELL) < 3;
    // Rows are filled from the last one back, so that the horizontal pattern begins at the top
    // edge, where the paper is anchored, and a cut-off cell falls at the bottom.
    lines->SetPixel(vertical ? i : 0, vertical ? 0 : n - 1 - i, line ? T::CODE_PAPER_LINE : Color32::Clear());
  }
  lines->Apply();
  return lines;
}

// The static pictures are made on the first call and shared by later ones. The paper is a child of
// the viewport and not of the scrolled stack, so it stays still while the code moves.
void GridPaper(Element* viewport) {
  static const engine::TexturePtr vertical = PaperLines(true), horizontal = PaperLines(false);
  for (bool v : {true, false}) {
    Element* e = viewport->CreateChild(v ? "PaperColumns" : "PaperRows");
    ui::Place(e, {0, 1}, {0, 0}, {PAPER_SIZE, PAPER_SIZE});
    ui::Decor(e)->texture = v ? vertical : horizontal;
  }
}

// A character button's side: a finger's at the scale it has while not chosen.
float CharacterSide() { return std::max(T::CHARACTER_BUTTON, ui::FingerSide(T::CHARACTER_BUTTON * 0.9f) / 0.9f); }
float CharacterSpacing() { return ui::FingerGap(24); }

code::CharacterCodeToggle* CharacterButton(Element* row, int index) {
  Element* e = row->CreateChild("Character" + std::to_string(index));
  const float side = CharacterSide();
  ui::Place(e, {0, 0.5f}, {index * (side + CharacterSpacing()) + side * 0.5f, 0}, {side, side});
  e->pivot = {0.5f, 0.5f};
  auto* face = e->AddComponent<engine::Image>();
  face->color = T::CHARACTER_SLOT;
  face->cornerRadius = T::CORNER;
  ui::AddShadow(e, {0, -6}, T::SHADOW);
  auto* outline = e->AddComponent<engine::Outline>();
  outline->effectColor = T::TEXT;
  outline->effectDistance = {4, -4};
  outline->SetEnabled(false);
  auto* toggle = e->AddComponent<engine::Toggle>();
  toggle->SetInteractable(false);  // until the editor gives it a character
  auto* color = e->AddComponent<code::ToggleColor>();
  color->onColor = T::CHARACTER_SLOT_ON;
  color->offColor = T::CHARACTER_SLOT;
  auto* animation = e->AddComponent<code::ToggleAnimation>();
  animation->OffScale = {0.9f, 0.9f, 1};
  animation->Outline = outline;
  e->localScale = animation->OffScale;
  toggle->onValueChanged.AddListener([animation](bool on) { animation->PlayAnimation(on); });
  Element* pictureElement = e->CreateChild("Picture");
  pictureElement->Stretch(26, 26, 26, 26);
  auto* picture = ui::Decor<engine::RawImage>(pictureElement);
  picture->texture = engine::EmptyPicture();
  auto* button = e->AddComponent<code::CharacterCodeToggle>();
  button->Bind({.Toggle = toggle, .CharacterImage = picture});
  return button;
}

// A palette entry: the kind's picture on its colour; dragging it makes a block, a tap adds one
// at the end.
void PaletteBlock(Element* palette, int index, CommandFunction kind, code::CodeEditor* screen,
                  const engine::Prefab& blockTemplate, const PaletteSizes& sizes) {
  const int col = index % sizes.columns, row = index / sizes.columns;
  Element* e = palette->CreateChild("Palette" + code::CommandFunctionName(kind));
  ui::Place(e, {0, 1},
            {PANEL_PAD + col * (sizes.block.x + sizes.spacing) + sizes.block.x * 0.5f,
             -(PANEL_PAD + row * (sizes.block.y + sizes.spacing) + sizes.block.y * 0.5f)},
            sizes.block);
  e->pivot = {0.5f, 0.5f};
  auto* face = e->AddComponent<engine::Image>();
  face->color = BlockColor(kind);
  face->cornerRadius = T::BLOCK_CORNER;
  ui::AddShadow(e, {0, -6}, T::SHADOW);
  Element* disc = e->CreateChild("Disc");
  ui::Place(disc, {0.5f, 0.5f}, {0, 0}, {sizes.Disc(), sizes.Disc()});
  ui::Decor(disc, T::PANEL, sizes.Disc() * 0.5f);
  ui::Icon(disc, "Icon", BlockIcon(kind), sizes.Disc() * 0.76f);
  auto* drag = e->AddComponent<engine::DragHandler>();
  drag->BeginDrag.AddListener([screen, blockTemplate, e] { screen->CreateNewCommand(blockTemplate, e); });
  auto* tap = e->AddComponent<code::TapHandler>();
  tap->Tapped.AddListener([screen, blockTemplate] { screen->AddNewCommand(blockTemplate); });
}

// The nest warning: a Repeat with a red cross and the words.
Element* NestWarning(Element* codeArea) {
  Element* banner = codeArea->CreateChild("NestWarning");
  ui::Place(banner, {0.5f, 1}, {0, -110}, {760, 150});
  banner->pivot = {0.5f, 0.5f};
  ui::Decor(banner, T::WARNING, T::CORNER);
  auto* edge = banner->AddComponent<engine::Outline>();
  edge->effectColor = T::WARNING_EDGE;
  edge->effectDistance = {5, -5};
  ui::AddShadow(banner, {0, -10}, T::SHADOW);
  Element* badge = banner->CreateChild("Picture");
  // The badge covers -310 to -190 and the words -150 to 310 around the banner's centre, so they
  // stay 40 apart.
  ui::Place(badge, {0.5f, 0.5f}, {-250, 0}, {120, 120});
  ui::Icon(badge, "Repeat", IconId::Repeat, 120);
  ui::Icon(badge, "Cross", IconId::Cross, 80)->element()->anchoredPosition = {36, -30};
  auto* words = ui::Label(banner, "Text", "Too deep!", {460, 120}, T::FONT_HEADING, T::NEGATIVE, true);
  words->element()->anchoredPosition = {80, 0};
  return banner;
}

}  // namespace

engine::Prefab CodeEditorTemplate() {
  return engine::Prefab::Of<code::CodeEditor>([] {
    auto root = ui::ScreenRoot("CodeEditor");
    ui::Backdrop(root.get(), T::BACKDROP)->element()->name = "Background";
    auto* screen = root->AddComponent<code::CodeEditor>();
    const code::BlockTemplates blocks = CommandBlockTemplates();

    // --- the top bar: back, the character buttons, Clear and Play ---------------------------
    const PaletteSizes sizes;
    const float codeLeft = sizes.CodeLeft(), paletteWidth = sizes.Width(), paletteHeight = sizes.Height();
    const float backSide = ui::FingerSide(T::BUTTON_HEIGHT);
    auto* back = ui::IconButton(root.get(), "BackButton", IconId::Back, T::ORANGE, backSide);
    ui::Place(back->element(), {0, 1}, {MARGIN + backSide * 0.5f + 10, BAR_Y}, {backSide, backSide});
    back->element()->pivot = {0.5f, 0.5f};
    back->onClick.AddListener([screen] { screen->Back(); });
    // Beside Back only buttons: a picture there would look like one and do nothing.

    Element* characters = root->CreateChild("CharacterList");
    ui::Place(characters, {0, 1}, {codeLeft, BAR_Y},
              {data::MAX_STORY_CHARACTERS * (CharacterSide() + CharacterSpacing()), CharacterSide()});
    characters->pivot = {0, 0.5f};
    auto* group = characters->AddComponent<engine::ToggleGroup>();
    for (int i = 0; i < data::MAX_STORY_CHARACTERS; ++i) CharacterButton(characters, i);

    const float barSide = ui::FingerSide(140), playX = -MARGIN - 10 - barSide * 0.5f;
    auto* play = ui::IconButton(root.get(), "PlayButton", IconId::Play, T::POSITIVE, barSide);
    ui::Place(play->element(), {1, 1}, {playX, BAR_Y}, {barSide, barSide});
    play->element()->pivot = {0.5f, 0.5f};
    play->onClick.AddListener([screen] { screen->PreviewScene(); });
    auto* clear = ui::IconButton(root.get(), "ClearButton", IconId::Broom, T::NEGATIVE, barSide);
    ui::Place(clear->element(), {1, 1}, {playX - barSide - ui::FingerGap(40), BAR_Y}, {barSide, barSide});
    clear->element()->pivot = {0.5f, 0.5f};
    clear->onClick.AddListener([screen] { screen->ClearCode(); });

    // --- the palette: every kind, two to a row, no scrolling -----------------------------
    Element* palette = ui::Panel(root.get(), "Palette", {paletteWidth, paletteHeight}, T::CODE_PANEL)->element();
    ui::Place(palette, {0, 1}, {MARGIN + paletteWidth * 0.5f, -TOP_BAR - paletteHeight * 0.5f},
              {paletteWidth, paletteHeight});
    palette->pivot = {0.5f, 0.5f};
    for (int i = 0; i < PALETTE_SIZE; ++i)
      PaletteBlock(palette, i, PALETTE[i], screen, blocks.at(code::BlockResourceName(PALETTE[i])), sizes);

    // The bin over the palette while a block is outside the code area.
    Element* bin = palette->CreateChild("Bin");
    bin->Stretch(-8, -8, -8, -8);
    ui::Decor(bin, T::BIN, T::CORNER + 6);
    ui::Icon(bin, "Trash", IconId::Trash, 260);

    // --- the code area: a scrolled viewport on grid paper ------------------------------------
    Element* area = root->CreateChild("CodeArea");
    area->Stretch(codeLeft, MARGIN, MARGIN, TOP_BAR);
    ui::Decor(area, T::CODE_PANEL, T::CORNER);
    Element* viewport = area->CreateChild("CodeViewport");
    viewport->Stretch(12, 12, 12, 12);
    auto* paper = viewport->AddComponent<engine::Image>();  // takes presses: beside the code, a drag scrolls
    paper->color = T::CODE_PAPER;
    viewport->AddComponent<engine::Mask>();
    auto* scroll = viewport->AddComponent<engine::ScrollView>();
    GridPaper(viewport);
    Element* stack = viewport->CreateChild("CommandHolder");
    ui::Place(stack, {0, 1}, {0, 0}, {STACK_WIDTH, 0});
    auto* list = stack->AddComponent<engine::VerticalLayoutGroup>();
    // Room below the last block to drop after it and to scroll it up.
    list->padding = {STACK_PAD, STACK_PAD, STACK_PAD, 2 * T::BLOCK_SIZE.y};
    list->spacing = ui::FingerGap(T::BLOCK_SPACING);  // as in a Repeat
    list->fitToContent = true;
    scroll->content = stack;
    Element* warning = NestWarning(area);

    // The hint over an empty program: a hand carrying the first palette entry into the code.
    Element* hint = root->CreateChild("DragHint");
    const Vec2 hintFrom{MARGIN + PANEL_PAD + sizes.block.x * 0.5f, -(TOP_BAR + PANEL_PAD + sizes.block.y * 0.5f)};
    const Vec2 hintTo{codeLeft + 12 + STACK_PAD + sizes.block.x * 0.5f,
                      -(TOP_BAR + 12 + STACK_PAD + (T::BLOCK_SIZE.y + ui::FingerSide(T::BLOCK_ICON) - T::BLOCK_ICON) * 0.5f)};
    ui::Place(hint, {0, 1}, hintFrom, sizes.block);
    hint->pivot = {0.5f, 0.5f};
    auto* see = hint->AddComponent<engine::CanvasGroup>();  // seen through, and never in the way of a tap
    see->alpha = 0.85f;
    see->blocksRaycasts = false;
    ui::Decor(hint, BlockColor(PALETTE[0]), T::BLOCK_CORNER);
    Element* hintDisc = hint->CreateChild("Disc");
    ui::Place(hintDisc, {0.5f, 0.5f}, {0, 0}, {sizes.Disc(), sizes.Disc()});
    ui::Decor(hintDisc, T::PANEL, sizes.Disc() * 0.5f);
    ui::Icon(hintDisc, "Icon", BlockIcon(PALETTE[0]), sizes.Disc() * 0.76f);
    // The fingertip on the entry, right of its picture; the hand below it.
    ui::Icon(hint, "Hand", IconId::Finger, 150)->element()->anchoredPosition = {63, -85};

    code::ArgumentPopupManager* popups = ArgumentPopups(root.get());
    popups->Closed.AddListener([screen] { screen->SaveAfterStep(); });

    screen->Bind({.codeViewport = viewport,
                  .commandHolder = stack,
                  .characterList = group,
                  .argumentManager = popups,
                  .nestWarning = warning,
                  .blockTemplates = blocks,
                  .bin = bin,
                  .dragHint = hint,
                  .hintFrom = hintFrom,
                  .hintTo = hintTo});
    return root;
  });
}

}  // namespace content
