#pragma once
// Builders shared by the library and story screens: the round back button and the big header,
// the scrolled row of cards, the "+" card that makes a new document, and the small round
// buttons of a card.
#include <string>

#include "content/IconArt.h"
#include "engine/Button.h"
#include "engine/Element.h"
#include "engine/Text.h"
#include "engine/TextInput.h"

namespace content::ui {

// The round back button in the top left corner.
engine::Button* BackButton(engine::Element* root);

// The big header at the top centre: a rounded banner with the screen's icon and title.
// Returns the title.
engine::Text* Header(engine::Element* root, IconId icon, const std::string& title, float width = 1000);

// A scroll view stretched over `parent` with the given insets (left, bottom, right, top),
// clipping a horizontal row of cards that starts at its left edge. Cards out of sight switch
// their faces off (library::RowCulling). Returns the row; the scroll view's element is its
// parent. `below` is kept free under the cards, for the button that hangs below a card.
engine::Element* CardRow(engine::Element* parent, const std::string& name, float left, float bottom, float right,
                         float top, float below = 0);

// A document card's measures at the display's density: on a dense screen (a phone) its three
// buttons grow to a finger's size and the card widens to hold them a finger's gap apart, the
// button row rising clear of the select button that hangs CARD_SELECT_BELOW below the card.
struct CardMeasures {
  float button, gap;     // edit, duplicate, delete and the room between them
  engine::Vec2 select;   // the select button
  float rowBottom;       // the button row's bottom above the card's
  engine::Vec2 card;     // at least CARD_WIDTH x CARD_HEIGHT
};
CardMeasures MeasureCard();

// The element of a card, `size` (a document card's: MeasureCard) big, with its "Face" child that
// holds what it draws (see library::RowCulling). Returns the face.
engine::Element* CardFace(engine::Element* card, engine::Vec2 size = {});

// The "+" card that makes a new document, as big as the row's other cards (`size`; a document
// card's by default): a big plus and a word under it. Named `name`.
engine::Button* CreateCard(engine::Element* row, const std::string& name, const std::string& label,
                           engine::Vec2 size = {});

// A round card button (edit, duplicate, delete...) of CARD_BUTTON units.
engine::Button* CardButton(engine::Element* parent, const std::string& name, IconId icon, engine::Color32 color,
                           engine::Vec2 position);

// A picture on the soft checker, so see-through pixels read as empty: a rounded frame of
// `side` units with the picture inside. Returns the frame; the picture is its child "Picture".
engine::Element* CheckerFrame(engine::Element* parent, const std::string& name, float side);

// The round trash button in the top right corner.
engine::Button* TrashButton(engine::Element* root);

// A big rounded name field of `width` units with the screen's icon at its left and a pencil at
// its right (a tap edits), for `limit` letters; "Text" shows the name, "Placeholder" the hint.
engine::TextInput* NameField(engine::Element* parent, const std::string& name, IconId icon, float width, int limit,
                             const std::string& hint);

}  // namespace content::ui
