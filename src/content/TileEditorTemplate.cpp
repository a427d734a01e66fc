/*
 * Builds the prefab of a tile editor screen: a large animated preview on the left and, on the
 * right, a row that starts out with just the add-frame card. The factory lambda creates the
 * element tree under one root, puts the TileEditor component on that root and sends button taps to
 * it through listeners holding a plain pointer. Bind comes last because it hands the editor
 * elements and components that must already exist.
 */
#include "content/TileEditorTemplate.h"

#include "content/FileIconTemplate.h"
#include "content/DrawingTemplates.h"
#include "content/IconArt.h"
#include "content/Theme.h"
#include "content/UiKit.h"
#include "data/DocumentModel.h"
#include "draw/AnimatedTile.h"
#include "draw/TileEditor.h"
#include "engine/LayoutGroup.h"

namespace content {

using engine::Element;
using engine::Vec2;
namespace T = Theme;

namespace {

constexpr float BODY_Y = -40;  // the body sits a little below the middle, under the header
constexpr Vec2 PREVIEW_PANEL{T::TILE_PREVIEW + 80, T::CARD_HEIGHT};
constexpr float ROW_WIDTH = 3 * T::CARD_WIDTH + 2 * T::CARD_GAP;  // three frames at most
constexpr float BODY_GAP = 80;
// The body is exactly as wide as the panel, the gap and the row, so anchoring the panel to its
// left edge and the row to its right leaves BODY_GAP between them.
constexpr float BODY_WIDTH = PREVIEW_PANEL.x + BODY_GAP + ROW_WIDTH;

}  // namespace

engine::Prefab TileEditorTemplate() {
  return engine::Prefab::Of<draw::TileEditor>([] {
    auto root = ui::ScreenRoot("TileEditor");
    ui::Backdrop(root.get(), T::BACKDROP);
    auto* screen = root->AddComponent<draw::TileEditor>();
    ui::EditorHeader(root.get(), IconId::Tile, "Tile");
    auto* back = ui::EditorBackButton(root.get());
    back->onClick.AddListener([screen] { screen->OnBackPressed(); });

    Element* body = root->CreateChild("Body");
    ui::Place(body, {0.5f, 0.5f}, {0, BODY_Y}, {BODY_WIDTH, PREVIEW_PANEL.y});

    // The tile playing large, pixels crisp, on a checkerboard.
    Element* panel = ui::Panel(body, "PreviewPanel", PREVIEW_PANEL)->element();
    ui::Place(panel, {0, 0.5f}, {0, 0}, PREVIEW_PANEL);
    Element* frame = panel->CreateChild("PreviewFrame");
    // The frame is 12 units larger than the picture and the checkerboard is inset by 6 on each
    // side, so the picture keeps TILE_PREVIEW units and the edge colour shows as a 6-unit border.
    ui::Place(frame, {0.5f, 0.5f}, {0, 0}, {T::TILE_PREVIEW + 12, T::TILE_PREVIEW + 12});
    ui::Decor(frame, T::CARD_PREVIEW_EDGE, T::CORNER_SMALL);
    Element* checker = frame->CreateChild("Checker");
    checker->Stretch(6, 6, 6, 6);
    ui::Decor(checker)->texture = ui::Checkerboard(data::FRAME_SIZE);
    Element* picture = checker->CreateChild("Preview");
    picture->Stretch();
    auto* image = ui::Decor(picture);
    image->texture = engine::EmptyPicture();
    auto* animated = picture->AddComponent<draw::AnimatedTile>();
    animated->targetImage = image;

    // The frames, then the add-frame card.
    Element* row = body->CreateChild("Frames");
    ui::Place(row, {1, 0.5f}, {0, 0}, {ROW_WIDTH, PREVIEW_PANEL.y});
    auto* layout = row->AddComponent<engine::HorizontalLayoutGroup>();
    layout->spacing = T::CARD_GAP;
    layout->mainAlignment = engine::ChildAlign::Center;
    layout->childAlignment = engine::ChildAlign::Center;

    auto* add = ui::Panel(row, "AddFrameCard", {T::CARD_WIDTH, T::CARD_HEIGHT}, T::ADD_CARD);
    auto* addButton = add->element()->AddComponent<engine::Button>();
    Element* disc = add->element()->CreateChild("PlusDisc");
    ui::Place(disc, {0.5f, 0.5f}, {0, 40}, {200, 200});
    ui::Decor(disc, T::POSITIVE, 100);
    ui::Icon(disc, "Plus", IconId::Plus, 130);
    auto* label = ui::Label(add->element(), "Label", "New Frame", {T::CARD_WIDTH - 40, 80}, T::FONT_CARD, T::TEXT, true);
    // The disc spans -60 to 140 and the label -190 to -110, which leaves 50 units between them.
    label->element()->anchoredPosition = {0, -150};
    addButton->onClick.AddListener([screen] { screen->AddNewFrame(); });

    // In front of everything while a card is being removed.
    Element* blocker = root->CreateChild("Blocker");
    blocker->Stretch();
    blocker->AddComponent<engine::Image>()->color = engine::Color32::Clear();  // takes every tap
    // Starts inactive, since an active full-screen image would swallow the taps meant for the
    // cards and the back button.
    blocker->SetActive(false);

    screen->Bind({.cardTemplate = FileIconTemplate(),
                  .addButton = addButton,
                  .frameAnchor = row,
                  .previewImage = animated,
                  .blocker = blocker});
    return root;
  });
}

}  // namespace content
