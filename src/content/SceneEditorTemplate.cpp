#include "content/SceneEditorTemplate.h"

#include <string>
#include <vector>

#include "content/UiKit.h"
#include "content/IconArt.h"
#include "content/Theme.h"
#include "content/UiKit.h"
#include "draw/TileCanvas.h"
#include "engine/DragHandler.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/Texture.h"
#include "library/AssetBrowser.h"
#include "staging/DragToken.h"

namespace content {

using engine::Color32;
using engine::Element;
using engine::Vec2;
namespace T = Theme;

namespace {

constexpr float HEADER_Y = -120;         // the back button and the title, from the top
constexpr float BUTTON_ROW_Y = 72;       // Backgrounds and Play: their lower edge above the bottom
constexpr Vec2 ROW_BUTTON{360, T::BUTTON_HEIGHT};
constexpr float ROW_BUTTON_GAP = 40;
constexpr float SLOT_CODE_GAP = 20;      // between a slot and its code button
constexpr int SLOT_COUNT = data::MAX_STORY_CHARACTERS;

// The dashed outline of an empty slot, in picture pixels: 6 canvas units each at the slot's
// size, so the dashes look like the pixel art around them.
engine::TexturePtr DashedOutline() {
  static const engine::TexturePtr picture = [] {
    const int n = 28;
    auto t = engine::Texture::Create(n, n);
    for (int i = 2; i < n - 2; ++i) {
      if ((i / 2) % 2 != 1) continue;  // two on, two off
      t->SetPixel(i, 0, T::SCENE_SLOT_DASH);
      t->SetPixel(i, n - 1, T::SCENE_SLOT_DASH);
      t->SetPixel(0, i, T::SCENE_SLOT_DASH);
      t->SetPixel(n - 1, i, T::SCENE_SLOT_DASH);
    }
    // Rounded corners: one pixel in from each corner.
    for (int x : {1, n - 2})
      for (int y : {1, n - 2}) t->SetPixel(x, y, T::SCENE_SLOT_DASH);
    t->Apply();
    return t;
  }();
  return picture;
}

// A ring of four bars around the cell under a dragged character, bright with a dark edge so
// it shows on any tile.
Element* CellMarker(Element* grid) {
  const float cell = T::SCENE_GRID_SIDE / float(staging::SceneEditor::GRID_CELLS);
  const float w = T::SCENE_CELL_MARK_WIDTH;
  Element* marker = grid->CreateChild("CellMarker");
  marker->SetAnchorsAndPivot({0, 0});
  marker->pivot = {0.5f, 0.5f};
  marker->sizeDelta = {cell + 2 * w, cell + 2 * w};
  ui::FrameBars(marker, w, T::SCENE_CELL_MARK, T::SCENE_CELL_MARK_EDGE, 2);
  marker->SetActive(false);
  return marker;
}

// The framed grid at the right edge, vertically centred: the sky fill, the tile picture in
// front of it, and the cell marker.
draw::TileCanvas* Grid(Element* root, Element*& marker) {
  const float frameSide = T::SCENE_GRID_SIDE + 2 * T::SCENE_GRID_FRAME;
  Element* frame = root->CreateChild("GridFrame");
  ui::Place(frame, {1, 0.5f}, {-(T::SCENE_GRID_MARGIN - T::SCENE_GRID_FRAME), 0}, {frameSide, frameSide});
  ui::Decor(frame, T::SCENE_GRID_FRAME_COLOR, T::CORNER_SMALL);
  ui::AddShadow(frame, {0, -10});

  Element* grid = frame->CreateChild("Grid");
  grid->Stretch(T::SCENE_GRID_FRAME, T::SCENE_GRID_FRAME, T::SCENE_GRID_FRAME, T::SCENE_GRID_FRAME);
  grid->AddComponent<engine::Image>()->color = Color32::White();  // the sky; takes the taps
  Element* pictureElement = grid->CreateChild("Picture");
  pictureElement->Stretch();
  auto* picture = ui::Decor<engine::RawImage>(pictureElement);
  auto* canvas = grid->AddComponent<draw::TileCanvas>(staging::SceneEditor::GRID_CELLS,
                                                      staging::SceneEditor::GRID_CELLS);
  canvas->canvasImage = picture;
  marker = CellMarker(grid);
  return canvas;
}

// One character slot: a white card that takes the drag, the character's picture on it (dimmed
// while the character is on the grid), the dashed hole shown while no character is there, and
// the ring shown while a tap has picked it.
staging::SceneEditor::Slot CharacterSlot(Element* shelf, int index, Vec2 at) {
  Element* e = shelf->CreateChild("Slot" + std::to_string(index));
  ui::Place(e, {0.5f, 0.5f}, at, {T::SCENE_SLOT, T::SCENE_SLOT});
  auto* face = e->AddComponent<engine::Image>();
  face->color = T::SCENE_SLOT_FACE;
  face->cornerRadius = T::CORNER_SMALL;
  auto* shadow = e->AddComponent<engine::Shadow>();
  shadow->effectColor = T::SHADOW;
  shadow->effectDistance = T::SHADOW_OFFSET;
  shadow->SetEnabled(false);
  e->AddComponent<engine::DragHandler>();

  Element* portraitElement = e->CreateChild("Portrait");
  ui::Place(portraitElement, {0.5f, 0.5f}, {0, 0}, {T::SCENE_PORTRAIT, T::SCENE_PORTRAIT});
  auto* portrait = ui::Decor(portraitElement);
  portrait->texture = engine::EmptyPicture();
  portrait->preserveAspect = true;
  auto* dim = portraitElement->AddComponent<engine::CanvasGroup>();
  dim->alpha = T::SCENE_PLACED_ALPHA;
  dim->SetEnabled(false);

  // The hole covers the card in the shelf's own colour, a little beyond its rounded edge.
  Element* empty = e->CreateChild("Empty");
  empty->Stretch(-2, -2, -2, -2);
  ui::Decor(empty, T::SCENE_SHELF, T::CORNER_SMALL + 2);
  Element* dashes = empty->CreateChild("Dashes");
  dashes->Stretch(2, 2, 2, 2);
  ui::Decor(dashes)->texture = DashedOutline();

  // The ring of a slot picked by a tap, in the colours of the cell marker it goes with.
  const float w = T::SCENE_CELL_MARK_WIDTH;
  Element* picked = e->CreateChild("Picked");
  picked->Stretch(-w - 2, -w - 2, -w - 2, -w - 2);
  ui::FrameBars(picked, w, T::SCENE_CELL_MARK, T::SCENE_CELL_MARK_EDGE, 2);
  picked->SetActive(false);

  // While a picked character stands on the grid, a homeward arrow on its slot says that a tap
  // here brings it back.
  Element* home = e->CreateChild("Home");
  ui::Place(home, {0.5f, 0.5f}, {0, 0}, {T::SCENE_PORTRAIT * 0.7f, T::SCENE_PORTRAIT * 0.7f});
  ui::Decor(home, T::PANEL, T::SCENE_PORTRAIT * 0.35f);
  ui::Icon(home, "Arrow", IconId::Undo, T::SCENE_PORTRAIT * 0.5f);
  home->SetActive(false);
  return {.element = e,
          .portrait = portrait,
          .placedDim = dim,
          .emptyMark = empty,
          .pickedMark = picked,
          .homeMark = home};
}

}  // namespace

staging::SceneEditor::Routes SceneEditorRoutes() {
  staging::SceneEditor::Routes routes;
  routes.backgroundLibrary = [] { library::AssetBrowser::Show(data::FileType::Background); };
  return routes;
}

engine::Prefab DragTokenPrefab() {
  return engine::Prefab::Of<staging::DragToken>([] {
    auto e = std::make_unique<Element>("DragToken");
    e->SetAnchorsAndPivot({0, 0});
    e->pivot = {0.5f, 0.5f};
    e->AddComponent<engine::Image>()->texture = engine::EmptyPicture();  // takes the drag
    ui::AddShadow(e.get(), {0, -6}, T::SCENE_TOKEN_SHADOW);
    e->AddComponent<staging::DragToken>();
    return e;
  });
}

engine::Prefab SceneEditorTemplate(staging::SceneEditor::Routes routes) {
  return engine::Prefab::Of<staging::SceneEditor>([routes] {
    auto root = ui::ScreenRoot("SceneEditor");
    auto* screen = root->AddComponent<staging::SceneEditor>();
    ui::Backdrop(root.get(), T::BACKDROP);

    Element* marker = nullptr;
    draw::TileCanvas* grid = Grid(root.get(), marker);

    // Everything else sits in the room left of the grid, anchored to its edges.
    Element* panel = root->CreateChild("Panel");
    panel->Stretch(0, 0, T::SCENE_GRID_SIDE + 2 * T::SCENE_GRID_MARGIN, 0);

    // The tablet's sizes, grown where the display asks more for a finger (a phone).
    const float backSide = ui::FingerSide(T::BUTTON_HEIGHT);
    const Vec2 codeButton{T::SCENE_CODE_BUTTON.x, ui::FingerSide(T::SCENE_CODE_BUTTON.y)};
    const Vec2 rowButton{ROW_BUTTON.x, ui::FingerSide(ROW_BUTTON.y)};
    // A picked slot grows out of the row: its neighbours stay a finger's gap away.
    const float raise = T::SCENE_SLOT * (staging::SceneEditor::PICKED_SCALE - 1) * 0.5f;
    const float slotGap = ui::FingerGap(T::SCENE_SLOT_GAP) + raise;
    const float codeGap = ui::FingerGap(SLOT_CODE_GAP) + raise;
    auto* back = ui::IconButton(panel, "BackButton", IconId::Back, T::PANEL, backSide);
    ui::Place(back->element(), {0, 1}, {120, HEADER_Y}, {backSide, backSide});
    back->element()->pivot = {0.5f, 0.5f};
    back->onClick.AddListener([screen] { screen->GoBack(); });

    Element* header = panel->CreateChild("Header");
    header->SetAnchors({0, 1}, {1, 1});
    header->pivot = {0, 0.5f};
    header->anchoredPosition = {220, HEADER_Y};
    header->sizeDelta = {-240, T::BUTTON_HEIGHT};
    auto* icon = ui::Icon(header, "Icon", IconId::Curtain, 112);
    ui::Place(icon->element(), {0, 0.5f}, {0, 0}, {112, 112});
    auto* title = ui::Label(header, "Title", "", {0, 110}, T::FONT_HEADING, T::TEXT, true, engine::TextAlign::MiddleLeft);
    title->element()->SetAnchors({0, 0.5f}, {1, 0.5f});
    title->element()->pivot = {0, 0.5f};
    title->element()->anchoredPosition = {136, 0};
    title->element()->sizeDelta = {-136, 110};

    // The shelf of slots, in the middle of the room.
    const float step = T::SCENE_SLOT + slotGap;
    const float rowWidth = SLOT_COUNT * T::SCENE_SLOT + (SLOT_COUNT - 1) * slotGap;
    const float shelfHeight = 2 * T::SCENE_SHELF_PADDING + T::SCENE_SLOT + codeGap + codeButton.y;
    auto* shelf = ui::Panel(panel, "Cast", {rowWidth + 2 * T::SCENE_SHELF_PADDING, shelfHeight}, T::SCENE_SHELF);
    const float slotY = shelfHeight * 0.5f - T::SCENE_SHELF_PADDING - T::SCENE_SLOT * 0.5f;
    const float codeY = slotY - T::SCENE_SLOT * 0.5f - codeGap - codeButton.y * 0.5f;
    std::vector<staging::SceneEditor::Slot> slots;
    std::vector<engine::Button*> codeButtons;
    for (int i = 0; i < SLOT_COUNT; ++i) {
      const float x = (float(i) - (SLOT_COUNT - 1) * 0.5f) * step;
      staging::SceneEditor::Slot slot = CharacterSlot(shelf->element(), i, {x, slotY});
      slot.element->GetComponent<engine::DragHandler>()->BeginDrag.AddListener(
          [screen, i] { screen->CreateNewCharacterToken(i); });
      slots.push_back(slot);

      auto* code = ui::IconButton(shelf->element(), "CodeButton" + std::to_string(i), IconId::Block, T::SCENE_CODE,
                                  codeButton.y);
      ui::Place(code->element(), {0.5f, 0.5f}, {x, codeY}, codeButton);
      code->onClick.AddListener([screen, i] { screen->GotoCode(i); });
      codeButtons.push_back(code);
    }

    // Backgrounds and Play along the bottom; Play alone in the middle while there is no
    // background library to go to.
    const bool hasBackgrounds = bool(routes.backgroundLibrary);
    const float offset = hasBackgrounds ? (rowButton.x + ROW_BUTTON_GAP) * 0.5f : 0;
    auto* backgrounds = ui::LabelButton(panel, "BackgroundsButton", "Backgrounds", T::SCENE_BACKGROUNDS, rowButton,
                                        IconId::Backgrounds);
    ui::Place(backgrounds->element(), {0.5f, 0}, {-offset, BUTTON_ROW_Y}, rowButton);
    backgrounds->onClick.AddListener([screen] { screen->GotoBackgrounds(); });
    backgrounds->element()->SetActive(hasBackgrounds);
    auto* play = ui::LabelButton(panel, "PlayButton", "Play", T::POSITIVE, rowButton, IconId::Play);
    ui::Place(play->element(), {0.5f, 0}, {offset, BUTTON_ROW_Y}, rowButton);
    play->onClick.AddListener([screen] { screen->PreviewScene(); });

    screen->Bind({.title = title,
                  .background = grid,
                  .characters = slots,
                  .codeButtons = codeButtons,
                  .characterTokenTemplate = DragTokenPrefab(),
                  .cellMarker = marker,
                  .routes = routes});
    return root;
  });
}

}  // namespace content
