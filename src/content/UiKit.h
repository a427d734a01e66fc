#pragma once
// Small builders shared by every element template: screen roots, rounded panels, labels, icon
// pictures, big picture buttons, wide label buttons, the dimmed backdrop behind dialogs and a
// grid of colour swatches. They make plain elements with the theme's look; templates place
// them (anchoredPosition, anchors) and wire their components.
//
// Every builder takes the parent to create under and returns the component that matters most;
// its element is `->element()`. Elements are named so tests can find them by name.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/IconArt.h"
#include "content/Theme.h"
#include "engine/Button.h"
#include "engine/Color.h"
#include "engine/Element.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/Text.h"
#include "engine/TextInput.h"
#include "shell/ColorPalette.h"

namespace content::ui {

// A detached screen root, stretched over its parent, with its own drawing layer.
std::unique_ptr<engine::Element> ScreenRoot(const std::string& name, int sortingOrder = 0);

// Anchors and pivot at `anchor` (0..1 of the parent), then position and size: with anchor
// (0.5, 1) the element hangs from the parent's top edge, `position.y` below it.
void Place(engine::Element* e, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size);

// A graphic that only decorates: it takes no taps, so what lies beneath (the button, the card)
// still gets them. `G` is engine::Image, engine::RawImage or engine::Text.
template <class G = engine::Image>
G* Decor(engine::Element* e) {
  auto* graphic = e->AddComponent<G>();
  graphic->raycastTarget = false;
  return graphic;
}
// A plain-colour decoration, rounded by `radius`.
engine::Image* Decor(engine::Element* e, engine::Color32 color, float radius = 0);

// A soft drop shadow under an element's graphic (panels, buttons, titles).
void AddShadow(engine::Element* e, engine::Vec2 offset = content::Theme::SHADOW_OFFSET,
               engine::Color32 color = content::Theme::SHADOW);

// A rounded plain-colour rectangle of `size`, centred in its parent, with a drop shadow.
// It takes taps (raycast target), so panels stop taps reaching what lies behind them.
engine::Image* Panel(engine::Element* parent, const std::string& name, engine::Vec2 size,
                     engine::Color32 color = content::Theme::PANEL, float radius = content::Theme::CORNER,
                     bool shadow = true);

// A text element of `size`, centred in its parent; the font shrinks to fit the box. Text never
// takes taps, so labels inside buttons leave the tap to the button.
engine::Text* Label(engine::Element* parent, const std::string& name, const std::string& text,
                    engine::Vec2 size, float fontSize = content::Theme::FONT_BODY,
                    engine::Color32 color = content::Theme::TEXT, bool bold = false,
                    engine::TextAlign align = engine::TextAlign::MiddleCenter);

// A pixel-art icon drawn square at `side` units (point-filtered, so the pixels stay crisp).
engine::Image* Icon(engine::Element* parent, const std::string& name, content::IconId icon, float side);

// A big rounded picture button: the icon large in the upper part, a bold label below.
// The label is the first text element inside the button.
engine::Button* BigButton(engine::Element* parent, const std::string& name, content::IconId icon,
                          const std::string& label, engine::Color32 color,
                          engine::Vec2 size = {content::Theme::BIG_BUTTON, content::Theme::BIG_BUTTON});

// A wide rounded button with a bold label, optionally an icon (on a white disc) to its left.
// The label is the first text element inside the button.
engine::Button* LabelButton(engine::Element* parent, const std::string& name, const std::string& label,
                            engine::Color32 color, engine::Vec2 size = {360, content::Theme::BUTTON_HEIGHT},
                            content::IconId icon = content::IconId::Count,
                            engine::Color32 labelColor = content::Theme::TEXT_LIGHT);

// A round icon-only button (close, back, play...).
engine::Button* IconButton(engine::Element* parent, const std::string& name, content::IconId icon,
                           engine::Color32 color, float side = content::Theme::BUTTON_HEIGHT);

// Makes `e` cover its parent at one uniform scale, the largest at which a box of `needed` units
// still fits inside the parent, and keeps it so as the window changes shape. The element's
// own size is the parent's divided by that scale, so what is anchored inside it reaches the
// screen's edges while everything keeps its proportions (the theatre around a square stage).
void ScaleToFit(engine::Element* e, engine::Vec2 needed);

// A frame of four bars of `width` along the inside of `e`'s edges ("Top", "Bottom", "Left",
// "Right"), each with a thin `edge` outline: a frame that draws only where it shows, around a
// stage or a grid cell.
void FrameBars(engine::Element* e, float width, engine::Color32 color, engine::Color32 edge, float edgeWidth);

// A full-screen dimmed layer behind a dialog. It takes taps, so nothing beneath reacts while
// the dialog is open.
engine::Image* Backdrop(engine::Element* parent, engine::Color32 color = content::Theme::DIM);
// The same layer, as a way out too: a tap beside the dialog's box runs `close`.
engine::Image* ClosingBackdrop(engine::Element* parent, std::function<void()> close);

// A grid of rounded colour swatches with a ColorPalette on `parent`'s new child `name`. Swatch i
// is a button named "Swatch<i>" that calls SetColorIndex(i); the selected one shows a white
// ring and a check. The grid element is sized to its swatches.
shell::ColorPalette* SwatchGrid(engine::Element* parent, const std::string& name,
                                const std::vector<engine::Color32>& colors, int columns,
                                float swatchSide = 140, float spacing = 24);

// The room left in a text field while it is edited: a small pill named "RoomLeft" hanging
// across the field's bottom edge at its right end, with a row of dots that empties as the
// child types (the field shows and empties it, engine::TextInput::room); a letter that does
// not go in makes it spring. `field` is the field's element.
engine::Element* RoomLeft(engine::Element* field, engine::TextInput* input);
float RoomLeftWidth();  // how far the pill reaches in from the field's right end

// The same colour, lighter (amount 0..1 towards white) or darker (towards black).
engine::Color32 Lighter(engine::Color32 c, float amount);

// `units`, or more where the display is so dense that fewer would miss a finger's target
// (FINGER_DP and a little to spare, at the density the window has when the template is built;
// a display that tells no density keeps `units`).
float FingerSide(float units);
// `units`, or more where it would leave less than FINGER_GAP_DP (and a little) between two controls.
float FingerGap(float units);
engine::Color32 Darker(engine::Color32 c, float amount);

// --- cards and drawing editors ------------------------------------------------------------

// An editor's big header at the top centre: its icon and its title, named "Header".
engine::Element* EditorHeader(engine::Element* root, content::IconId icon, const std::string& title);
// The round back button of an editor in the top-left corner, named "BackButton" (where the
// pixel editor has its own).
engine::Button* EditorBackButton(engine::Element* root);

// A rounded ring of `thickness` drawn in front, `outside` units beyond `parent`'s edges; its
// outer corners are rounded by `radius`. The ring is the new child `name`, stretched over the
// parent, and takes no taps.
engine::Element* Ring(engine::Element* parent, const std::string& name, engine::Color32 color, float thickness,
                      float outside, float radius);

}  // namespace content::ui
