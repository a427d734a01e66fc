/*
 * Builds the element tree of a document card inside the prefab's builder and returns its root as
 * the owner. The face, picture, name and button row come first, the selection parts last, since
 * later siblings draw in front. The card component learns of its parts only through Bind, so every
 * part has to exist before that call. No click listener is attached here: the card gets the
 * buttons themselves.
 */
#include "content/FileIconTemplate.h"

#include "content/IconArt.h"
#include "content/LibraryKit.h"
#include "content/Theme.h"
#include "content/UiKit.h"
#include "engine/LayoutGroup.h"
#include "shell/FileIcon.h"

namespace content {

using engine::Element;
using engine::Vec2;
namespace T = Theme;

namespace {

constexpr float TOP = 22;  // above the picture
constexpr float EDGE = 6;  // the picture's frame (as ui::CheckerFrame draws it)
constexpr float NAME_HEIGHT = 124;  // two lines at the smallest size, at every density

// Anchored to the middle of the card's lower edge and moved down by CARD_SELECT_BELOW, so the
// button hangs across that edge. A radius of half the height gives it round ends.
engine::Button* WideCheck(Element* card, IconId icon, Vec2 size) {
  Element* e = card->CreateChild("SelectButton");
  ui::Place(e, {0.5f, 0}, {0, -T::CARD_SELECT_BELOW}, size);
  auto* face = e->AddComponent<engine::Image>();
  face->color = T::POSITIVE;
  face->cornerRadius = size.y * 0.5f;
  ui::AddShadow(e, {0, -8}, ui::Darker(T::POSITIVE, 0.28f));
  auto* button = e->AddComponent<engine::Button>();
  // The check sits on a white disc, so it reads on its own green.
  const float disc = size.y - 24;
  Element* back = e->CreateChild("IconDisc");
  // The disc is 24 less than the button's height, which leaves 12 units of green above and below:
  // a height of 100 gives a disc of 76.
  ui::Place(back, {0.5f, 0.5f}, {0, 0}, {disc, disc});
  ui::Decor(back, T::PANEL, disc * 0.5f);
  ui::Icon(back, "Icon", icon, disc * 0.72f);
  e->SetActive(false);
  return button;
}

Element* SelectedOverlay(Element* card) {
  Element* overlay = card->CreateChild("SelectedOverlay");
  overlay->Stretch();
  ui::Ring(overlay, "Ring", T::SUN, T::CARD_RING, T::CARD_RING - 6, T::CORNER + T::CARD_RING - 6);
  Element* badge = overlay->CreateChild("Badge");
  badge->SetAnchors({1, 1}, {1, 1});  // centred a little inside the top-right corner
  badge->anchoredPosition = {-8, -8};
  badge->sizeDelta = {T::CARD_BADGE, T::CARD_BADGE};
  ui::Decor(badge, T::SUN, T::CARD_BADGE * 0.5f);
  Element* disc = badge->CreateChild("Disc");
  disc->Stretch(10, 10, 10, 10);
  // The inset of 10 on each side takes 10 off the radius too, so the disc stays a full circle.
  ui::Decor(disc, T::PANEL, T::CARD_BADGE * 0.5f - 10);
  ui::Icon(disc, "Check", IconId::Check, T::CARD_BADGE * 0.6f);
  overlay->SetActive(false);
  return overlay;
}

}  // namespace

// The icon is captured by value because the prefab keeps the builder after this call has returned.
engine::Prefab FileIconTemplate(IconId selectIcon) {
  return engine::Prefab::Of<shell::FileIcon>([selectIcon] {
    const ui::CardMeasures m = ui::MeasureCard();
    auto root = std::make_unique<Element>("FileIcon");
    ui::Place(root.get(), {0.5f, 0.5f}, {0, 0}, m.card);
    auto* face = root->AddComponent<engine::Image>();
    face->color = T::PANEL;
    face->cornerRadius = T::CORNER;
    ui::AddShadow(root.get(), {0, -10}, T::SHADOW);
    auto* card = root->AddComponent<shell::FileIcon>();

    // The picture, point-filtered and square, on a checkerboard inside a soft frame.
    const float side = T::CARD_PREVIEW + 2 * EDGE;
    Element* frame = ui::CheckerFrame(root.get(), "PreviewFrame", side);
    // The frame starts EDGE higher than TOP, 16 below the card's top, so that the picture inside
    // it starts at exactly 22.
    ui::Place(frame, {0.5f, 1}, {0, -TOP + EDGE}, {side, side});
    frame->GetComponent<engine::Image>()->raycastTarget = true;  // the whole picture is the target
    auto* pictureButton = frame->AddComponent<engine::Button>();
    // The lookup uses the name CheckerFrame gives its inner element, so it must come before the
    // renaming.
    Element* previewElement = frame->FindDeep("Picture");
    previewElement->name = "PreviewImage";
    auto* preview = ui::Decor(previewElement);
    preview->texture = engine::EmptyPicture();

    auto* name = ui::Label(root.get(), "NameText", "", {m.card.x - 40, NAME_HEIGHT}, T::FONT_CARD, T::TEXT, true);
    // The frame ends at TOP + CARD_PREVIEW + EDGE below the card's top; the name follows 6 units
    // under it.
    ui::Place(name->element(), {0.5f, 1}, {0, -(TOP + T::CARD_PREVIEW + EDGE + 6)}, {m.card.x - 40, NAME_HEIGHT});
    name->minFontSize = T::FONT_CARD_MIN;
    name->ellipsize = true;

    Element* row = root->CreateChild("Buttons");
    ui::Place(row, {0.5f, 0}, {0, m.rowBottom}, {m.card.x - 12, m.button});
    auto* layout = row->AddComponent<engine::HorizontalLayoutGroup>();
    layout->spacing = m.gap;
    layout->mainAlignment = engine::ChildAlign::Center;
    layout->childAlignment = engine::ChildAlign::Center;
    auto* edit = ui::IconButton(row, "EditButton", IconId::Pencil, T::PRIMARY, m.button);
    auto* duplicate = ui::IconButton(row, "DuplicateButton", IconId::Copy, T::ORANGE, m.button);
    auto* remove = ui::IconButton(row, "DeleteButton", IconId::Trash, T::NEGATIVE, m.button);

    Element* overlay = SelectedOverlay(root.get());
    auto* select = WideCheck(root.get(), selectIcon, m.select);  // in front of the ring it hangs across

    // Designated initializers must stand in the order in which the struct declares its fields.
    card->Bind({.previewImage = preview,
                .pictureButton = pictureButton,
                .nameText = name,
                .editButton = edit,
                .duplicateButton = duplicate,
                .deleteButton = remove,
                .selectButton = select,
                .selectedOverlay = overlay});
    // Only the ownership moves here; the elements stay where they are, so the pointers given to
    // Bind remain valid.
    return root;
  });
}

}  // namespace content
