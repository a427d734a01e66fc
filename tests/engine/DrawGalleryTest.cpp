// One screenshot of every widget together, to look at: shots/widget_gallery.png. The widgets
// lie inside the canvas and apart, the list's rows only within its viewport.
#include <gtest/gtest.h>

#include <string>

#include "engine/Button.h"
#include "engine/Element.h"
#include "engine/Image.h"
#include "engine/ScrollView.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "engine/TextInput.h"
#include "engine/Toggle.h"
#include "support/HeadlessApp.h"
#include "support/LookTest.h"

using namespace engine;
using testing_support::HeadlessApp;

namespace {

// Builds a tree of buttons, texts, toggles, a slider, inputs, a scrolled list and pictures on one
// canvas, drives some of them with taps and a drag, then checks their state and saves the picture.
// The helpers build on one another: Place positions an element, Rounded puts a coloured Image on
// it, and MakeButton adds a shadow, a Label and a Button. The order in the test matters: the tree
// is built and stepped once before input, and the input has been stepped through before the checks
// and the screenshot.
constexpr Color32 SKY = Color32::Hex(0xDDF3FF);
constexpr Color32 PANEL = Color32::Hex(0xFFFFFF);
constexpr Color32 INK = Color32::Hex(0x2B2D42);
constexpr Color32 CORAL = Color32::Hex(0xFF6B6B);
constexpr Color32 SUN = Color32::Hex(0xFFC145);
constexpr Color32 LEAF = Color32::Hex(0x4CC38A);
constexpr Color32 SEA = Color32::Hex(0x3A86FF);
constexpr Color32 PLUM = Color32::Hex(0x9B5DE5);
constexpr Color32 MIST = Color32::Hex(0xE9EEF5);

// Anchors and pivot both sit at the lower-left corner, so r counts from the parent's lower-left
// corner with y up. Code that later changes the pivot must also move anchoredPosition, or the
// element shifts.
Element* Place(Element* parent, const std::string& name, Rect r) {
  Element* e = parent->CreateChild(name);
  e->SetAnchorsAndPivot({0, 0});
  e->anchoredPosition = r.min();
  e->sizeDelta = r.size();
  return e;
}

Image* Rounded(Element* parent, const std::string& name, Rect r, Color32 c, float radius) {
  Image* img = Place(parent, name, r)->AddComponent<Image>();
  img->color = c;
  img->cornerRadius = radius;
  return img;
}

// The label fills its parent less a margin of 16 at the sides and 8 above and below. It lies over
// its widget, so it is no raycast target: a tap has to reach the graphic beneath.
Text* Label(Element* parent, const std::string& s, float size, Color32 c, TextAlign align = TextAlign::MiddleCenter) {
  Element* e = parent->CreateChild("label");
  e->Stretch(16, 8, 16, 8);
  Text* t = e->AddComponent<Text>();
  t->text = s;
  t->fontSize = size;
  t->color = c;
  t->alignment = align;
  t->raycastTarget = false;
  return t;
}

// The caption doubles as the element's name. The Button sits on the same element as the Image, and
// is returned so that the caller can change its state.
Button* MakeButton(Element* parent, const std::string& caption, Rect r, Color32 c) {
  Image* img = Rounded(parent, caption, r, c, 28);
  Shadow* s = img->element()->AddComponent<Shadow>();
  s->effectDistance = {0, -8};
  s->effectColor = Color32(0, 0, 0, 60);
  Text* t = Label(img->element(), caption, 44, Color32::White());
  t->bold = true;
  return img->element()->AddComponent<Button>();
}

// A 13 x 13 star in the pixel-art style of the app.
TexturePtr Star() {
  const char* rows[13] = {
      "......#......", ".....###.....", ".....#o#.....", "....#ooo#....", "#####ooo#####",
      "#ooooooooooo#", ".#ooooooooo#.", "..#ooooooo#..", "..#ooo#ooo#..", ".#ooo#.#ooo#.",
      ".#oo#...#oo#.", "#oo#.....#oo#", "###.......###",
  };
  auto t = Texture::Create(13, 13);
  for (int y = 0; y < 13; ++y)
    for (int x = 0; x < 13; ++x) {
      // For y = 0 this reads rows[12], the star's two feet. A '.' matches neither branch, so that
      // pixel stays as Create left it.
      char ch = rows[12 - y][x];  // rows are written top first; pictures count from the bottom
      if (ch == '#') t->SetPixel(x, y, Color32::Hex(0xB86E00));
      else if (ch == 'o') t->SetPixel(x, y, SUN);
    }
  t->Apply();
  return t;
}

TEST(EngineDrawGallery, WidgetGallery) {
  HeadlessApp app;
  app.engine().SetClearColors(Color32::Hex(0x1B1B2F), SKY);
  Element* root = app.root();

  Text* title = Label(root, "Widget gallery", 72, INK);
  // Leaves the strip from 960 to 1080 for the title, above the top panels, which end at 700 + 240
  // = 940.
  title->element()->Stretch(0, 960, 0, 0);
  title->bold = true;

  // Buttons: rounded colour with a label; the last one is not interactable.
  Element* buttons = Rounded(root, "buttons", {60, 700, 620, 240}, PANEL, 36)->element();
  MakeButton(buttons, "Play", {30, 130, 270, 96}, LEAF);
  MakeButton(buttons, "Paint", {320, 130, 270, 96}, SEA);
  MakeButton(buttons, "Stories", {30, 20, 270, 96}, PLUM);
  MakeButton(buttons, "Locked", {320, 20, 270, 96}, CORAL)->SetInteractable(false);

  // Text in several alignments, one fitted into a small box.
  Element* texts = Rounded(root, "texts", {720, 700, 560, 240}, PANEL, 36)->element();
  Label(Place(texts, "left", {0, 160, 560, 70}), "Left", 40, INK, TextAlign::MiddleLeft);
  Label(Place(texts, "centre", {0, 100, 560, 70}), "Centre", 40, INK, TextAlign::MiddleCenter);
  Label(Place(texts, "right", {0, 40, 560, 70}), "Right", 40, INK, TextAlign::MiddleRight);
  // This box reaches up to 50 and the one above starts at 40, but the label margins keep the texts
  // apart: 8..42 here, 48..102 there. The 34 units left are too low for size 40, so the text has
  // to shrink.
  Text* fitted = Label(Place(texts, "fitted", {0, 0, 560, 50}),
                       "A long line of words shrinks to fit inside its little box", 40, CORAL);
  fitted->fitToBox = true;

  // Toggle group: three colour swatches, one chosen.
  Element* swatches = Rounded(root, "swatches", {1320, 700, 540, 240}, PANEL, 36)->element();
  ToggleGroup* group = swatches->AddComponent<ToggleGroup>();
  const Color32 colours[3] = {CORAL, SUN, SEA};
  Toggle* toggles[3];
  for (int i = 0; i < 3; ++i) {
    // Swatches start at x = 40, 210 and 380, leaving gaps of 30; the last ends at 520 of 540.
    Image* ring = Rounded(swatches, "swatch" + std::to_string(i), {40.0f + 170 * i, 50, 140, 140}, MIST, 30);
    // The check is as large as the ring and is created before the colour, which is inset by 14.
    // What shows of it is therefore a dark frame 14 wide around the colour.
    Image* check = Rounded(ring->element(), "check", {0, 0, 140, 140}, INK, 30);
    Rounded(ring->element(), "colour", {14, 14, 112, 112}, colours[i], 22);
    toggles[i] = ring->element()->AddComponent<Toggle>();
    toggles[i]->graphic = check->element();
    toggles[i]->SetGroup(group);
  }
  // The first swatch starts chosen, so the later tap on the second has to change the choice.
  toggles[0]->SetIsOnWithoutNotify(true);

  // Slider with a rounded track, fill and handle.
  Element* sliderPanel = Rounded(root, "sliderPanel", {60, 420, 620, 240}, PANEL, 36)->element();
  Label(Place(sliderPanel, "caption", {0, 150, 620, 80}), "Speed", 40, INK);
  Element* track = Rounded(sliderPanel, "track", {60, 70, 500, 40}, MIST, 20)->element();
  Element* fill = Rounded(track, "fill", {0, 0, 0, 0}, LEAF, 20)->element();
  Element* handle = Rounded(track, "handle", {0, 0, 0, 0}, Color32::White(), 40)->element();
  handle->sizeDelta = {80, 40};
  // With its pivot in the middle, the handle is centred on the point it is placed at, not hung
  // from its corner.
  handle->pivot = {0.5f, 0.5f};
  Outline* handleRing = handle->AddComponent<Outline>();
  handleRing->effectColor = INK;
  handleRing->effectDistance = {3, -3};
  Slider* slider = track->AddComponent<Slider>();
  slider->fillRect = fill;
  slider->handleRect = handle;

  // Text inputs: one showing its placeholder, one holding a name.
  Element* inputs = Rounded(root, "inputs", {720, 420, 560, 240}, PANEL, 36)->element();
  // The typed text and the hint fill the same box, one over the other, and the field is given
  // both. An empty value leaves the hint to show; "Captain Pixel" has 13 characters, within the
  // limit of 20.
  auto makeInput = [&](Rect r, const std::string& value) {
    Image* box = Rounded(inputs, "input", r, MIST, 24);
    Text* shown = Label(box->element(), "", 40, INK, TextAlign::MiddleLeft);
    Text* hint = Label(box->element(), "Type a name", 40, Color32::Hex(0x8D99AE), TextAlign::MiddleLeft);
    TextInput* field = box->element()->AddComponent<TextInput>();
    field->textComponent = shown;
    field->placeholder = hint;
    field->characterLimit = 20;
    field->SetTextWithoutNotify(value);
    return field;
  };
  makeInput({30, 130, 500, 90}, "");
  TextInput* named = makeInput({30, 20, 500, 90}, "Captain Pixel");

  // A scrolled list in a clipping viewport.
  Image* view = Rounded(root, "list", {1320, 60, 540, 600}, PANEL, 36);
  view->element()->AddComponent<Mask>();
  Element* content = view->element()->CreateChild("content");
  // The content hangs from the viewport's top edge and takes its full width, as sizeDelta.x is 0.
  // Its height is 8 * 130 + 20 = 1060 in a viewport of 600, which leaves 460 to scroll.
  content->anchorMin = {0, 1};
  content->anchorMax = {1, 1};
  content->pivot = {0.5f, 1};
  content->sizeDelta = {0, 8 * 130 + 20};
  const char* names[8] = {"Castle", "Meadow", "Beach", "City", "Forest", "Night", "Snow", "Garden"};
  for (int i = 0; i < 8; ++i) {
    Color32 c = i % 2 ? MIST : Color32::Hex(0xFFF4D6);
    // Rows are placed from the content's bottom, so the first needs the highest y: 1060 - 130 =
    // 930, ending at 1040, 20 below the top. The last starts at 20. A change to the row step must
    // also go into the content's height.
    Image* row = Rounded(content, names[i], {20, float(content->sizeDelta.y) - 130 * (i + 1), 500, 110}, c, 24);
    Label(row->element(), names[i], 44, INK, TextAlign::MiddleLeft);
    row->element()->AddComponent<Button>();
  }
  ScrollView* scroll = view->element()->AddComponent<ScrollView>();
  scroll->content = content;

  // A rotated pixel-art picture with a shadow and an outline.
  Element* art = Rounded(root, "artPanel", {60, 60, 1220, 320}, PANEL, 36)->element();
  Element* star = Place(art, "star", {120, 40, 240, 240});
  star->localRotation = 20;
  star->pivot = {0.5f, 0.5f};
  // The pivot moved to the centre, so the position must too: 120 + 120 = 240 and 40 + 120 = 160.
  // The star then turns in place.
  star->anchoredPosition = {240, 160};
  Image* starImage = star->AddComponent<Image>();
  starImage->texture = Star();
  Shadow* starShadow = star->AddComponent<Shadow>();
  starShadow->effectDistance = {14, -14};
  Outline* starOutline = star->AddComponent<Outline>();
  starOutline->effectColor = Color32::White();
  starOutline->effectDistance = {5, -5};
  Text* caption = Label(Place(art, "caption", {440, 40, 760, 240}),
                        "Pictures turn, mirror and cast shadows. Text wraps onto more lines when it is too long "
                        "for one.",
                        44, INK, TextAlign::UpperLeft);
  Shadow* captionShadow = caption->element()->AddComponent<Shadow>();
  captionShadow->effectColor = Color32(58, 134, 255, 80);
  captionShadow->effectDistance = {3, -3};
  Element* mirrored = Place(art, "mirrored", {1090, 60, 100, 100});
  // A negative x scale mirrors about the pivot; with the pivot in the centre the picture flips
  // within its own square instead of out to the left.
  mirrored->localScale = Vec3(-1, 1, 1);
  mirrored->pivot = {0.5f, 0.5f};
  mirrored->anchoredPosition = {1140, 240};
  mirrored->AddComponent<Image>()->texture = starImage->texture;

  app.Step();
  // Drive a few widgets into a state worth seeing.
  app.Tap(toggles[1]->element());
  // The track's corner is at (120, 490), so the tap lands at (445, 510): 65% along its 500 units
  // and halfway up its 40. The tolerance of 0.02 below allows 10 units.
  Vec2 trackMin = track->WorldRect().min();
  app.Tap(trackMin.x + 500 * 0.65f, trackMin.y + 20);
  // The drag starts on the row "City", itself a Button, so the list must scroll even when the
  // press begins on a row. It moves up 220 of the 460 available, which keeps the list off both
  // ends, as the checks below require.
  app.Drag({1590, 200}, {1590, 420}, 40);
  app.StepSeconds(1);
  app.Tap(named->element());
  app.Step();

  EXPECT_TRUE(toggles[1]->isOn());
  EXPECT_NEAR(slider->value(), 0.65f, 0.02f);
  EXPECT_GT(scroll->normalizedPosition().y, 0);
  EXPECT_LT(scroll->normalizedPosition().y, 1);
  EXPECT_TRUE(named->isFocused());
  EXPECT_LT(fitted->FittedFontSize(), 40);
  const engine::EngineOptions window = HeadlessApp::DefaultOptions();
  // The layout is checked after the input, so the list is tested while scrolled, with rows beyond
  // its viewport.
  testing_support::ExpectLayoutFits(root, {float(window.windowWidth), float(window.windowHeight)});
  EXPECT_TRUE(app.Screenshot(testing_support::ShotPath("widget_gallery.png")));
}

}  // namespace
