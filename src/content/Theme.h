#pragma once
// The look of the app in one place: colours, sizes, spacing and font sizes. Bright, friendly
// colours on calm backgrounds; every control at least 96 canvas units tall.
#include "engine/Color.h"
#include "engine/Math.h"

namespace content::Theme {

using engine::Color32;

// Reference canvas.
constexpr float CANVAS_WIDTH = 1920;
constexpr float CANVAS_HEIGHT = 1080;

// Calm backgrounds.
constexpr Color32 MARGIN = Color32::Hex(0x2b2340);        // window area outside the canvas
constexpr Color32 BACKDROP = Color32::Hex(0xfff4e0);      // screen background (warm paper)
constexpr Color32 BACKDROP_DARK = Color32::Hex(0x3b2f5c); // stage surroundings, dark screens
constexpr Color32 PANEL = Color32::Hex(0xffffff);         // cards and dialog boxes
constexpr Color32 PANEL_SOFT = Color32::Hex(0xf3ecff);
constexpr Color32 DIM = Color32::Hex(0x1b1430, 150);      // over the screen behind a dialog
constexpr Color32 SHADOW = Color32::Hex(0x000000, 70);

// Bright, friendly accents.
constexpr Color32 PRIMARY = Color32::Hex(0x6c5ce7);       // purple
constexpr Color32 POSITIVE = Color32::Hex(0x2ecc71);      // yes, play, confirm
constexpr Color32 NEGATIVE = Color32::Hex(0xff6b6b);      // delete, cancel
constexpr Color32 SUN = Color32::Hex(0xffc93c);           // stars, highlights
constexpr Color32 SKY = Color32::Hex(0x4fc3f7);
constexpr Color32 ORANGE = Color32::Hex(0xff9f43);
constexpr Color32 PINK = Color32::Hex(0xff7eb6);
constexpr Color32 NEUTRAL = Color32::Hex(0xb8b2c8);       // secondary buttons (cancel, OK)

// Effects.
constexpr Color32 LABEL_SHADE = Color32::Hex(0x000000, 80);   // under light labels on buttons
constexpr Color32 SWATCH_EDGE = Color32::Hex(0x2d2541, 60);   // keeps pale swatches visible

// Main menu.
constexpr Color32 MENU_VEIL = Color32::Hex(0xfff8eb, 70);     // over the backdrop picture
constexpr Color32 MENU_SKY = Color32::Hex(0x8fd3ff);          // the first built-in background's sky (first frame)
constexpr Color32 TITLE_OUTLINE = Color32::Hex(0x3b2f7a);
constexpr Color32 TITLE_SHADOW = Color32::Hex(0x281450, 110);

// The theatre of the story player.
constexpr Color32 STAGE_COVER = Color32::Hex(0x140e22);       // over the stage before and after
constexpr Color32 STAGE_GOLD = Color32::Hex(0xe8b83a);        // the frame around the stage
constexpr Color32 STAGE_GOLD_DARK = Color32::Hex(0x9a6a18);
constexpr Color32 INTRO_OUTLINE = Color32::Hex(0x6c3a9e);     // countdown and titles
constexpr Color32 INTRO_SHADOW = Color32::Hex(0x000000, 140);
constexpr Color32 VALANCE_SHADOW = Color32::Hex(0x000000, 120);
constexpr Color32 BUBBLE = Color32::Hex(0xffffff);            // speech bubbles and emote badges
constexpr Color32 BUBBLE_LINE = Color32::Hex(0x2d2541);
constexpr Color32 BUBBLE_SHADOW = Color32::Hex(0x000000, 60);

// The sky colours of the colour dialog, in swatch order: light skies first, then evening and
// night, then sea and sweets. The second (the palette's start selection) is a clear day blue.
constexpr Color32 SKY_PALETTE[] = {
    Color32::Hex(0xcdeefc),  // pale morning
    Color32::Hex(0x6cc6f2),  // day blue
    Color32::Hex(0x2f8fe0),  // noon
    Color32::Hex(0xffe08a),  // golden hour
    Color32::Hex(0xff9a4d),  // dusk orange
    Color32::Hex(0xff8fa8),  // sunset pink
    Color32::Hex(0x9a72d0),  // purple twilight
    Color32::Hex(0x25306b),  // night navy
    Color32::Hex(0x0e1030),  // midnight
    Color32::Hex(0x2bb8ac),  // underwater teal
    Color32::Hex(0x0f4f72),  // deep sea
    Color32::Hex(0xffc4dd),  // candy pink
    Color32::Hex(0xb8f2d2),  // mint
    Color32::Hex(0xfff59a),  // lemon
    Color32::Hex(0xd9ccff),  // lavender
    Color32::Hex(0x7d8796),  // storm grey
    Color32::Hex(0xc6f07a),  // alien green
    Color32::Hex(0xffffff),  // white
};

// Text.
constexpr Color32 TEXT = Color32::Hex(0x2d2541);
constexpr Color32 TEXT_LIGHT = Color32::Hex(0xffffff);
constexpr Color32 TEXT_MUTED = Color32::Hex(0x7a7190);

// Sizes (canvas units).
constexpr float CONTROL_MIN = 96;        // smallest tappable control
constexpr float BUTTON_HEIGHT = 128;
constexpr float BIG_BUTTON = 300;        // main menu picture buttons
constexpr float CORNER = 28;             // panel corner radius
constexpr float CORNER_SMALL = 18;
constexpr float SPACING = 32;
constexpr float PADDING = 40;
constexpr engine::Vec2 SHADOW_OFFSET{0, -8};

// Font sizes (canvas units).
constexpr float FONT_TITLE = 150;
constexpr float FONT_HEADING = 72;
constexpr float FONT_BODY = 56;
constexpr float FONT_BUTTON = 60;
constexpr float FONT_SMALL = 40;
constexpr float FONT_INTRO = 200;        // the countdown and the titles on the stage
constexpr float FONT_INTRO_MIN = 70;
constexpr float FONT_BUBBLE = 50;
constexpr float FONT_BUBBLE_MIN = 18;

}  // namespace content::Theme
