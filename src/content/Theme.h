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
constexpr Color32 FILM = Color32::Hex(0x4db6ac);      // the film buttons: teal, apart from the share button's sky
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

// Code editor: blocks coloured by family, the code area's grid paper, the palette and popups.
constexpr Color32 BLOCK_START = Color32::Hex(0x3dbb5e);    // StartOnPlay
constexpr Color32 BLOCK_MOTION = Color32::Hex(0x4a8cf0);   // Move, Visible
constexpr Color32 BLOCK_LOOKS = Color32::Hex(0xa56be8);    // Say, Emote
constexpr Color32 BLOCK_SOUND = Color32::Hex(0xf0609e);    // PlaySound
constexpr Color32 BLOCK_CONTROL = Color32::Hex(0xf5a030);  // WaitForTime, Repeat
constexpr Color32 BLOCK_MESSAGE = Color32::Hex(0x22b8b0);  // Broadcast, WaitForBroadcast
constexpr Color32 BLOCK_WELL = Color32::Hex(0xffffff, 235);  // the argument's tap area
constexpr Color32 BLOCK_RAIL = Color32::Hex(0xffffff, 90);   // a grown Repeat's connector
// A Repeat's backing behind its nested blocks, by the parity of its depth (even: the top
// level) - (0.34, 0.388, 0.4) and (0.509, 0.553, 0.564) in 8 bits.
constexpr Color32 BLOCK_BACKING_EVEN{87, 99, 102, 255};
constexpr Color32 BLOCK_BACKING_ODD{130, 141, 144, 255};
constexpr Color32 GHOST = Color32::Hex(0x6c5ce7, 60);      // where a dragged block will land
constexpr Color32 GHOST_EDGE = Color32::Hex(0x6c5ce7, 150);
constexpr Color32 CODE_PAPER = Color32::Hex(0xfdfcf7);
constexpr Color32 CODE_PAPER_LINE = Color32::Hex(0x9ec5e8, 90);
constexpr Color32 CODE_PANEL = Color32::Hex(0xe9e2fb);      // behind the palette and the code
constexpr Color32 CHARACTER_SLOT = Color32::Hex(0xffffff);
constexpr Color32 CHARACTER_SLOT_ON = Color32::Hex(0xffd23c);
constexpr Color32 BIN = Color32::Hex(0xff6b6b, 230);
constexpr Color32 WARNING = Color32::Hex(0xfff0c8);
constexpr Color32 WARNING_EDGE = Color32::Hex(0xff6b6b);
constexpr Color32 POPUP_FACE = Color32::Hex(0xffffff);
constexpr Color32 CHOICE = Color32::Hex(0xf1ecfa);          // a popup's choice, off
constexpr Color32 CHOICE_ON = Color32::Hex(0xffd23c);       // ... and on
constexpr Color32 COUNTER_FILL = Color32::Hex(0x6c5ce7);
constexpr Color32 COUNTER_TRACK = Color32::Hex(0xe4def2);
// The dots that show a text field's room left while it is edited.
constexpr int ROOM_DOTS = 10;
constexpr float ROOM_DOT = 28;
constexpr float ROOM_DOT_GAP = 10;
constexpr Color32 HIDDEN_CHARACTER = Color32::Hex(0xffffff, 70);  // a hidden character, faintly
constexpr engine::Vec2 BLOCK_SIZE{500, 116};
constexpr float BLOCK_CORNER = 24;
constexpr float BLOCK_ICON = 96;            // the white disc with the kind's picture, at the left
constexpr float BLOCK_SPACING = 12;         // between blocks of a list
constexpr float REPEAT_RAIL = 40;           // left side of a grown Repeat
constexpr float REPEAT_FOOT = 28;           // below its nested blocks
constexpr float CODE_PAPER_CELL = 48;
constexpr engine::Vec2 PALETTE_BLOCK{200, 112};
constexpr float PALETTE_SPACING = 16;
constexpr float CHARACTER_BUTTON = 150;
constexpr float FONT_BLOCK = 52;
constexpr float FONT_BLOCK_MIN = 22;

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

// Libraries and stories: the card rows of the libraries, the story list's folders, the story
// editor and the cast choice.
constexpr float CARD_SPACING = 44;            // between the cards of a row
constexpr float HEADER_HEIGHT = 150;          // the big header of a library or editor
constexpr float HEADER_ICON = 124;
constexpr float FONT_HEADER = 96;
constexpr float TAB_HEIGHT = 132;             // the story list's folder tabs
constexpr float NAME_FIELD_HEIGHT = 140;
constexpr Color32 CREATE_CARD = Color32::Hex(0xfffaf0);     // the "+" card that makes a new one
constexpr Color32 CREATE_CARD_EDGE = Color32::Hex(0xffc93c);
constexpr Color32 FOLDER_TAB = Color32::Hex(0xffb347);      // the selected tab; the other is darker
constexpr Color32 FOLDER_INSIDE = Color32::Hex(0xfff1d6);
constexpr Color32 NAME_FIELD_FACE = Color32::Hex(0xffffff);
constexpr Color32 NAME_FIELD_EDGE = Color32::Hex(0xc9bde6);
constexpr Color32 PREVIEW_SKY = Color32::Hex(0xbfe6fb);     // behind the character editor's preview
constexpr Color32 BLOCKER = Color32::Hex(0x000000, 0);      // takes taps, shows nothing

// Drawing editors (pixel editor; the background editor shares the surface's look).
constexpr float PICTURE_SIDE = 832;           // the picture at zoom level 0
constexpr float ZOOM_STEPS[] = {1.0f, 1.5f, 2.0f, 2.5f};
constexpr float BOARD_PADDING = 16;           // the white frame around the picture
constexpr float TOOL_BUTTON = 136;            // tool, history, zoom and clipboard buttons
constexpr float TOOL_GAP = 22;
constexpr float EDITOR_GAP = 30;              // between the board and the tool panels
constexpr float PAINT_SWATCH = 96;
constexpr float PAINT_SWATCH_GAP = 12;
constexpr int PAINT_PALETTE_COLUMNS = 4;
constexpr float GRID_LINE_WIDTH = 2;
constexpr Color32 CHECKER_LIGHT = Color32::Hex(0xffffff);  // under transparent pixels
constexpr Color32 CHECKER_DARK = Color32::Hex(0xe3ddeb);
constexpr Color32 GRID_LINE = Color32::Hex(0x2d2541, 34);  // a faint line between pixels
constexpr Color32 MIRROR_AXIS = Color32::Hex(0xff7eb6, 170);  // where the mirror brush reflects
constexpr float MIRROR_AXIS_WIDTH = 6;
constexpr Color32 TOOL_FACE = Color32::Hex(0xf3ecff);      // a tool that is not chosen
constexpr Color32 TOOL_LIT = Color32::Hex(0xffc93c);       // the chosen tool, a toggle that is on
constexpr Color32 TOOL_LIT_EDGE = Color32::Hex(0xe8a020);
constexpr Color32 HISTORY_BUTTON = Color32::Hex(0x4fc3f7); // undo, redo
constexpr Color32 ZOOM_BUTTON = Color32::Hex(0x9b8cf0);
constexpr Color32 CLIPBOARD_BUTTON = Color32::Hex(0xff9f43);
constexpr Color32 CLEAR_BUTTON = Color32::Hex(0xff6b6b);
constexpr Color32 FRAME_ARROW = Color32::Hex(0x6c5ce7);

// The character palette: the eraser (transparent) first, a dark outline second (the start
// brush), then skin, hair, a rainbow and greys.
constexpr Color32 CHARACTER_PALETTE[] = {
    Color32(0, 0, 0, 0),     // eraser
    Color32::Hex(0x2b2233),  // outline
    Color32::Hex(0xffdcc0),  // skin, light
    Color32::Hex(0xe8a878),  // skin, medium
    Color32::Hex(0x9a6240),  // skin, deep
    Color32::Hex(0xf4cc4c),  // hair, blond
    Color32::Hex(0x7a4a25),  // hair, brown
    Color32::Hex(0xd9622b),  // hair, ginger
    Color32::Hex(0xe8403a),  // red
    Color32::Hex(0xff9a2a),  // orange
    Color32::Hex(0xffe03c),  // yellow
    Color32::Hex(0x4cc84a),  // green
    Color32::Hex(0x2bb8ac),  // teal
    Color32::Hex(0x4fb4f7),  // sky blue
    Color32::Hex(0x2f5fd8),  // blue
    Color32::Hex(0x8e52c8),  // purple
    Color32::Hex(0xff7eb6),  // pink
    Color32::Hex(0xffffff),  // white
    Color32::Hex(0xb4b0c0),  // grey, light
    Color32::Hex(0x5c586a),  // grey, dark
};

// The tile palette: the eraser first, then grass (the start brush), earth and wood, stone and
// snow, water and night, then the bright colours the built-in tiles use too (flags, flowers,
// roofs, lanterns), and the outline.
constexpr Color32 TILE_PALETTE[] = {
    Color32(0, 0, 0, 0),     // eraser
    Color32::Hex(0x5cc84a),  // grass
    Color32::Hex(0x8ee06a),  // grass, sunlit
    Color32::Hex(0x2f8a36),  // grass, shade
    Color32::Hex(0xa8743e),  // earth
    Color32::Hex(0x7a4e2a),  // earth, dark
    Color32::Hex(0xd8a060),  // wood
    Color32::Hex(0xf6e2a4),  // sand
    Color32::Hex(0xc4c4cc),  // stone, light
    Color32::Hex(0x8c8c98),  // stone
    Color32::Hex(0x5a5a66),  // stone, dark
    Color32::Hex(0xffffff),  // snow
    Color32::Hex(0x9adcff),  // water, shallow
    Color32::Hex(0x3f9fe8),  // water
    Color32::Hex(0x2460b0),  // water, deep
    Color32::Hex(0x243a5a),  // night
    Color32::Hex(0xe84a4a),  // red
    Color32::Hex(0xff9a2a),  // orange
    Color32::Hex(0xffd23c),  // yellow
    Color32::Hex(0xc8604a),  // brick
    Color32::Hex(0xff6a8a),  // pink
    Color32::Hex(0xb07ae8),  // purple
    Color32::Hex(0xb03040),  // red, dark
    Color32::Hex(0x2b2233),  // outline
};

// Text.
constexpr Color32 TEXT = Color32::Hex(0x2d2541);
constexpr Color32 TEXT_LIGHT = Color32::Hex(0xffffff);
constexpr Color32 TEXT_MUTED = Color32::Hex(0x7a7190);

// Sizes (canvas units).
constexpr float CONTROL_MIN = 96;        // smallest tappable control
// A finger's target, in dp of the real display: what a control must reach on both sides, and
// the room it keeps from the next (ui::FingerSide, ui::FingerGap turn them into units).
constexpr float FINGER_DP = 48;
constexpr float FINGER_GAP_DP = 8;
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

// Scene editor: the grid is 169 picture pixels at 6 units each (13 cells of 78), the largest
// that fits beside the cast on every screen shape.
constexpr float SCENE_GRID_SIDE = 1014;
constexpr float SCENE_GRID_MARGIN = 33;                        // between the grid and the edges
constexpr float SCENE_GRID_FRAME = 10;
constexpr Color32 SCENE_GRID_FRAME_COLOR = BACKDROP_DARK;
constexpr float SCENE_SLOT = 168;                              // a character slot, square
constexpr float SCENE_PORTRAIT = 130;                          // the character in its slot: 13 x 10
constexpr float SCENE_SLOT_GAP = 24;
constexpr float SCENE_SHELF_PADDING = 28;
constexpr engine::Vec2 SCENE_CODE_BUTTON{168, 104};
constexpr Color32 SCENE_SHELF = PANEL_SOFT;                    // the panel holding the slots
constexpr Color32 SCENE_SLOT_FACE = PANEL;
constexpr Color32 SCENE_SLOT_DASH = Color32::Hex(0x9a90b4);    // the outline of an empty slot
constexpr float SCENE_PLACED_ALPHA = 0.3f;                     // a slot whose character is on the grid
constexpr Color32 SCENE_CODE = SKY;                            // code buttons
constexpr Color32 SCENE_BACKGROUNDS = ORANGE;
constexpr Color32 SCENE_CELL_MARK = SUN;                       // the cell under a dragged character
constexpr Color32 SCENE_CELL_MARK_EDGE = TEXT;
constexpr float SCENE_CELL_MARK_WIDTH = 8;
constexpr Color32 SCENE_TOKEN_SHADOW = SHADOW;
// Document cards (FileIcon), the tile editor and the background editor.
constexpr float CARD_WIDTH = 360;
constexpr float CARD_HEIGHT = 580;           // room for a name on two lines
constexpr float CARD_PREVIEW = 280;          // the document's picture
constexpr float CARD_BUTTON = 104;           // edit, duplicate, delete
constexpr engine::Vec2 CARD_SELECT{250, 104};  // the wide select button, hanging below the card
constexpr float CARD_SELECT_BELOW = 74;      // how far it reaches below the card
constexpr float CARD_RING = 20;              // the selected card's ring
constexpr float CARD_BADGE = 100;
constexpr float FONT_CARD = 46;
// A card's name goes on two lines before it shrinks, and never below this (about 13 dp on a
// phone); what still does not fit ends in an ellipsis.
constexpr float FONT_CARD_MIN = 36;
constexpr Color32 CARD_PREVIEW_EDGE = Color32::Hex(0xd9d0ea);
constexpr float CARD_GAP = 40;               // between cards in a row
constexpr float TILE_PREVIEW = 400;          // the tile editor's playing tile
constexpr Color32 ADD_CARD = Color32::Hex(0xe9f8ee);  // the "+" card: a soft green
constexpr float TILE_PALETTE_PADDING = 24;
constexpr float TILE_SWATCH = 124;
constexpr float TILE_SWATCH_GAP = 16;
constexpr int TILE_SWATCH_COLUMNS = 3;
constexpr float TILE_BUTTON = 128;          // add, edit and delete tile, under the palette
constexpr engine::Vec2 NAME_FIELD{760, 120};
constexpr engine::Vec2 SKY_BUTTON{220, 120};
constexpr int NAME_LIMIT = 30;               // typing stops here; a longer stored name shows whole

}  // namespace content::Theme
