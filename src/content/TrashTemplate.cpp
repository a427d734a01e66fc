/*
 * Builds the element tree of the trash screen and wires it to its library::TrashMenu. The menu
 * component goes on the root first, so that the backdrop and the close button can both capture it
 * and end in the same OnBackPressed call. The box, the card row and the empty note follow, and
 * Bind hands them to the menu last, together with the template for its cards.
 */
#include "content/TrashTemplate.h"

#include <algorithm>

#include "content/FileIconTemplate.h"
#include "content/IconArt.h"
#include "content/LibraryKit.h"
#include "content/Theme.h"
#include "content/UiKit.h"
#include "engine/Image.h"
#include "library/TrashMenu.h"

namespace content {

using engine::Element;
using engine::Vec2;
namespace T = Theme;

namespace {

constexpr Vec2 BOX{1760, 920};
constexpr float HEADING = 150;

// Tall enough for a card with the button that hangs below it: the cards grow on a dense screen.
Vec2 BoxSize() {
  const float cards = ui::MeasureCard().card.y + T::CARD_SELECT_BELOW + 16;
  // Adds up the insets used in the template: 50 and 14 around the face, HEADING + 20 and 10 around
  // the card row. They come to 244, so the height of 920 holds until the cards need more than 676.
  // A changed inset there has to change here too.
  return {BOX.x, std::max(BOX.y, 50 + HEADING + 20 + cards + 10 + 14)};
}

}  // namespace

engine::Prefab TrashMenuTemplate() {
  return engine::Prefab::Of<library::TrashMenu>([] {
    auto root = ui::ScreenRoot("TrashMenu");
    auto* menu = root->AddComponent<library::TrashMenu>();
    menu->DisableMenusUnderneath = false;

    ui::ClosingBackdrop(root.get(), [menu] { menu->OnBackPressed(); });

    Element* box = ui::Panel(root.get(), "Box", BoxSize(), T::NEUTRAL, T::CORNER + 8)->element();
    Element* face = box->CreateChild("Face");
    face->Stretch(14, 14, 14, 50);
    ui::Decor(face, T::PANEL_SOFT, T::CORNER);  // the white cards stand out on it

    Element* heading = face->CreateChild("Heading");
    ui::Place(heading, {0.5f, 1}, {0, -HEADING * 0.5f - 10}, {800, HEADING});
    // Place left the pivot on the top edge. Once it is centred, the -85 above is the heading's
    // middle, which then spans 10 to 160 below the face's top.
    heading->pivot = {0.5f, 0.5f};
    ui::Icon(heading, "Icon", IconId::Trash, T::HEADER_ICON)->element()->anchoredPosition = {-200, 0};
    auto* title = ui::Label(heading, "Title", "Trash", {400, HEADING - 20}, T::FONT_HEADER, T::TEXT, true);
    title->element()->anchoredPosition = {80, 0};

    const float closeSide = ui::FingerSide(T::BUTTON_HEIGHT);
    auto* close = ui::IconButton(face, "CloseButton", IconId::Cross, T::PANEL, closeSide);
    ui::Place(close->element(), {1, 1}, {-20 - closeSide * 0.5f, -20 - closeSide * 0.5f}, {closeSide, closeSide});
    close->element()->pivot = {0.5f, 0.5f};
    close->onClick.AddListener([menu] { menu->OnBackPressed(); });

    Element* row = ui::CardRow(face, "Cards", 10, 10, 10, HEADING + 20, T::CARD_SELECT_BELOW);

    Element* empty = face->CreateChild("EmptyNote");
    ui::Place(empty, {0.5f, 0.5f}, {0, -60}, {1200, 500});
    ui::Icon(empty, "Icon", IconId::Trash, 260)->element()->anchoredPosition = {0, 80};
    auto* note = ui::Label(empty, "Text", "Nothing in the trash.", {1200, 120}, T::FONT_HEADING, T::TEXT_MUTED, true);
    note->element()->anchoredPosition = {0, -150};

    menu->Bind({.box = box, .row = row, .cardTemplate = FileIconTemplate(IconId::Undo), .emptyNote = empty});
    return root;
  });
}

}  // namespace content
