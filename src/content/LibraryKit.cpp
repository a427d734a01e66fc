/*
 * Builds ready-made pieces of a screen as small element trees and hands back the part the caller
 * goes on with: a button, a text, a field or an element. No click handlers are attached here, so
 * the caller adds its own. A card screen starts with CardRow, then puts cards into the row it
 * returns. CreateCard, and any other card given a face through CardFace, takes its default size
 * from MeasureCard, which keeps the cards of one row alike. Sizes are worked out once, while
 * building.
 */
#include "content/LibraryKit.h"

#include <algorithm>

#include "content/DrawingTemplates.h"
#include "content/Theme.h"
#include "content/UiKit.h"
#include "data/DocumentModel.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/LayoutGroup.h"
#include "engine/ScrollView.h"
#include "library/RowCulling.h"

namespace content::ui {

using engine::Element;
using engine::Vec2;
namespace T = content::Theme;

// The pivot in the middle makes the offset count to the button's centre, which stays 110 units
// from both edges while the side varies: a side of 140 leaves 40 units free, and one above 220
// would cross the edge.
engine::Button* BackButton(Element* root) {
  const float side = FingerSide(T::BUTTON_HEIGHT);
  auto* back = IconButton(root, "BackButton", IconId::Back, T::PANEL, side);
  Place(back->element(), {0, 1}, {110, -110}, {side, side});
  back->element()->pivot = {0.5f, 0.5f};
  return back;
}

engine::Button* TrashButton(Element* root) {
  const float side = FingerSide(T::BUTTON_HEIGHT);
  auto* trash = IconButton(root, "TrashButton", IconId::Trash, T::PANEL, side);
  Place(trash->element(), {1, 1}, {-110, -110}, {side, side});
  trash->element()->pivot = {0.5f, 0.5f};
  return trash;
}

engine::Text* Header(Element* root, IconId icon, const std::string& title, float width) {
  Element* banner = root->CreateChild("Header");
  Place(banner, {0.5f, 1}, {0, -110}, {width, T::HEADER_HEIGHT});
  banner->pivot = {0.5f, 0.5f};
  Decor(banner, T::PANEL, T::HEADER_HEIGHT * 0.5f);
  AddShadow(banner);
  auto* picture = Icon(banner, "HeaderIcon", icon, T::HEADER_ICON);
  picture->element()->anchoredPosition = {-width * 0.5f + 24 + T::HEADER_ICON * 0.5f, 0};
  // The box ends 35 units before the banner's right end and starts 51 units after the icon,
  // whatever `width` and HEADER_ICON are. Change the box width and the offset below together to
  // keep those margins.
  auto* text = Label(banner, "HeaderText", title, {width - T::HEADER_ICON - 110, T::HEADER_HEIGHT - 20}, T::FONT_HEADER,
                     T::TEXT, true);
  text->element()->anchoredPosition = {(T::HEADER_ICON + 40) * 0.5f, 0};
  text->wrap = false;
  return text;
}

Element* CardRow(Element* parent, const std::string& name, float left, float bottom, float right, float top,
                 float below) {
  Element* view = parent->CreateChild(name);
  view->Stretch(left, bottom, right, top);
  // See-through, but it takes the drags that start between the cards.
  view->AddComponent<engine::Image>()->color = T::BLOCKER;
  view->AddComponent<engine::Mask>();
  auto* scroll = view->AddComponent<engine::ScrollView>();
  scroll->horizontal = true;
  scroll->vertical = false;

  Element* row = view->CreateChild("Row");
  // Pinned to the view's left edge at full height, with the pivot on the left, so the row grows to
  // the right as cards are added. Its width starts at 0 and comes from fitToContent.
  row->SetAnchors({0, 0}, {0, 1});
  row->pivot = {0, 0.5f};
  row->anchoredPosition = {0, 0};
  row->sizeDelta = {0, 0};
  auto* layout = row->AddComponent<engine::HorizontalLayoutGroup>();
  layout->spacing = T::CARD_SPACING;
  layout->padding = {T::PADDING + 20, T::PADDING + 20, 0, below};
  layout->childAlignment = engine::ChildAlign::Center;
  layout->fitToContent = true;
  scroll->content = row;

  auto* culling = view->AddComponent<library::RowCulling>();
  culling->row = row;
  return row;
}

CardMeasures MeasureCard() {
  constexpr float ROW_BOTTOM = 34;  // under the button row, where no select button hangs
  CardMeasures m;
  m.button = FingerSide(T::CARD_BUTTON);
  m.gap = FingerGap(14);
  m.select = {T::CARD_SELECT.x, FingerSide(T::CARD_SELECT.y)};
  // The part of the select button that overlaps the card, plus a gap, must fit under the button
  // row. For example, 130 high and hanging 100 below, it reaches 30 into the card; with a gap of
  // 14 the row starts at 44.
  m.rowBottom = std::max(ROW_BOTTOM, m.select.y - T::CARD_SELECT_BELOW + m.gap);
  // Height grows by what the buttons gained and by how far their row rose (10 for a row at 44), so
  // the room above the row stays the same.
  m.card = {std::max(T::CARD_WIDTH, 3 * m.button + 2 * m.gap + 12),
            T::CARD_HEIGHT + (m.button - T::CARD_BUTTON) + (m.rowBottom - ROW_BOTTOM)};
  return m;
}

Element* CardFace(Element* card, Vec2 size) {
  // Only the width is tested: a `size` with zero width falls back to the measured card and its
  // height is ignored.
  card->sizeDelta = size.x > 0 ? size : MeasureCard().card;
  Element* face = card->CreateChild(library::RowCulling::FACE);
  face->Stretch();
  return face;
}

engine::Button* CreateCard(Element* row, const std::string& name, const std::string& label, Vec2 size) {
  Element* card = row->CreateChild(name);
  Element* face = CardFace(card, size);
  // The card itself is the button: the whole card is the target a child aims at.
  auto* edge = card->AddComponent<engine::Image>();
  // Image and button sit on the card, not on the face, so switching the face off leaves them
  // alone.
  edge->color = T::BLOCKER;
  auto* button = card->AddComponent<engine::Button>();
  Element* rim = face->CreateChild("Rim");
  rim->Stretch();
  Decor(rim, T::CREATE_CARD_EDGE, T::CORNER);
  AddShadow(rim, {0, -12});
  Element* inside = rim->CreateChild("Inside");
  inside->Stretch(12, 12, 12, 12);
  Decor(inside, T::CREATE_CARD, T::CORNER - 10);
  Element* disc = inside->CreateChild("PlusDisc");
  // The disc spans 160 to -60 and the label below -105 to -215, both about the middle, so a card
  // needs about 454 units of height with the 12-unit rim.
  Place(disc, {0.5f, 0.5f}, {0, 50}, {220, 220});
  Decor(disc, Lighter(T::POSITIVE, 0.7f), 110);
  Icon(disc, "Plus", IconId::Plus, 170);
  auto* text = Label(inside, "Label", label, {T::CARD_WIDTH - 60, 110}, T::FONT_HEADING, T::TEXT, true);
  text->element()->anchoredPosition = {0, -160};
  return button;
}

engine::Button* CardButton(Element* parent, const std::string& name, IconId icon, engine::Color32 color, Vec2 position) {
  auto* button = IconButton(parent, name, icon, color, FingerSide(T::CARD_BUTTON));
  button->element()->anchoredPosition = position;
  return button;
}

Element* CheckerFrame(Element* parent, const std::string& name, float side) {
  constexpr float EDGE = 6;
  Element* frame = parent->CreateChild(name);
  Place(frame, {0.5f, 0.5f}, {0, 0}, {side, side});
  Decor(frame, T::CARD_PREVIEW_EDGE, T::CORNER_SMALL);
  Element* checker = frame->CreateChild("Checker");
  checker->Stretch(EDGE, EDGE, EDGE, EDGE);
  Decor(checker)->texture = Checkerboard(data::FRAME_SIZE);
  // An empty element under "Checker": the caller adds the image that draws the picture.
  Element* picture = checker->CreateChild("Picture");
  picture->Stretch();
  return frame;
}

engine::TextInput* NameField(Element* parent, const std::string& name, IconId icon, float width, int limit,
                             const std::string& hint) {
  const float h = FingerSide(T::NAME_FIELD_HEIGHT);
  Element* e = parent->CreateChild(name);
  Place(e, {0.5f, 0.5f}, {0, 0}, {width, h});
  auto* face = e->AddComponent<engine::Image>();
  face->color = T::NAME_FIELD_FACE;
  face->cornerRadius = h * 0.5f;
  auto* edge = e->AddComponent<engine::Outline>();
  edge->effectColor = T::NAME_FIELD_EDGE;
  edge->effectDistance = {4, -4};
  AddShadow(e);
  auto* field = e->AddComponent<engine::TextInput>();
  field->characterLimit = limit;

  const float side = h - 30;
  Icon(e, "Icon", icon, side)->element()->anchoredPosition = {-width * 0.5f + 20 + side * 0.5f, 0};
  Element* pencilDisc = e->CreateChild("PencilDisc");
  Place(pencilDisc, {0.5f, 0.5f}, {width * 0.5f - 20 - side * 0.4f, 0}, {side * 0.8f, side * 0.8f});
  Decor(pencilDisc, Lighter(T::SUN, 0.5f), side * 0.4f);
  Icon(pencilDisc, "Pencil", IconId::Pencil, side * 0.6f);

  // Centred, this leaves 20 units beside the icon. With width 800 and h 130, side is 100 and the
  // box 520 wide: the text starts at -260, the icon ends at -280. `width` must exceed 2 * side +
  // 80.
  const Vec2 box{width - 2 * side - 80, h - 24};
  auto* text = Label(e, "Text", "", box, T::FONT_HEADER * 0.85f, T::TEXT, true);
  text->wrap = false;
  auto* placeholder = Label(e, "Placeholder", hint, box, T::FONT_HEADER * 0.85f, T::TEXT_MUTED, true);
  placeholder->wrap = false;
  field->textComponent = text;
  field->placeholder = placeholder;
  RoomLeft(e, field);
  return field;
}

}  // namespace content::ui
