/*
 * Turns short calls into finished pieces of interface: a builder creates a named child, sizes it
 * through Place, adds its graphics and behaviour, and returns the part the caller goes on to
 * position or wire. Faces meant to be tapped are plain Images, while labels, icons and ornaments
 * go through Decor, which lets taps pass. Finger-sized controls read the display's density once,
 * at build time, whereas ScaleToFit keeps following the canvas as it is resized. Ring pictures are
 * the state shared between calls, kept in a cache by colour, thickness and radius.
 */
#include "content/UiKit.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "engine/Engine.h"
#include "engine/Event.h"
#include "engine/Graphic.h"
#include "engine/Tween.h"

namespace content::ui {

using engine::Color32;
using engine::Element;
using engine::Vec2;
namespace T = content::Theme;

namespace {

// Adding 0.5 before the cast rounds to the nearest value: from 100 to 255 at 0.35 gives 154.75,
// stored as 154. `t` has to stay within 0..1, because converting a float outside the range of
// uint8_t is undefined.
uint8_t Mix(uint8_t from, uint8_t to, float t) { return uint8_t(float(from) + (float(to) - float(from)) * t + 0.5f); }

// The darker lip under a button that makes it look pressable.
void AddLip(Element* e, Color32 color, float depth) {
  auto* lip = e->AddComponent<engine::Shadow>();
  // Each colour channel keeps 72 percent of its value, so 200 becomes 144.
  lip->effectColor = Darker(color, 0.28f);
  lip->effectDistance = {0, -depth};
}

engine::Text* ButtonLabel(Element* button, const std::string& text, Vec2 size, float fontSize, Color32 color) {
  auto* label = Label(button, "Label", text, size, fontSize, color, true);
  // The shade is added for the theme's light text colour alone; a label in another colour gets no
  // shadow.
  if (color == T::TEXT_LIGHT) {
    auto* shade = label->element()->AddComponent<engine::Shadow>();
    shade->effectColor = T::LABEL_SHADE;
    shade->effectDistance = {0, -4};
  }
  return label;
}

// Keeps its element covering the parent at the scale at which `needed` fits.
class FitInParent : public engine::Component {
 public:
  explicit FitInParent(Vec2 needed) : m_needed(needed) {}
  void Awake() override {
    Fit();
    // The callback ignores the size it is given, as Fit reads the parent's own. It captures
    // `this`, so the subscription is held in a member of the same component.
    m_resized = engine::Engine::Instance().onCanvasResized.Subscribe([this](Vec2) { Fit(); });
  }

 private:
  void Fit() {
    Element* e = element();
    // Without a parent there is nothing to measure, and a needed side of zero would divide by zero
    // below. In both cases the element keeps the layout it had.
    if (!e->parent() || m_needed.x <= 0 || m_needed.y <= 0) return;
    const Vec2 room = e->parent()->size();
    const float scale = std::min(room.x / m_needed.x, room.y / m_needed.y);
    // A parent that has no size yet gives scale 0, which the division of `room` below could not
    // take; a later resize tries again.
    if (scale <= 0) return;
    e->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    e->pivot = {0.5f, 0.5f};
    e->anchoredPosition = {0, 0};
    // Dividing by the scale cancels it out on screen. For a needed 1000 x 1000 in a 1920 x 1080
    // parent the scale is 1.08 and the size about 1778 x 1000, which is drawn as 1920 x 1080
    // again.
    e->sizeDelta = room / scale;
    e->localScale = {scale, scale, 1};
  }
  Vec2 m_needed;
  engine::Subscription m_resized;
};

}  // namespace

// Each fit overwrites the element's anchors, pivot, position, size and scale, so placing `e` by
// hand does not last; place its children instead.
void ScaleToFit(Element* e, Vec2 needed) { e->AddComponent<FitInParent>(needed); }

Color32 Lighter(Color32 c, float amount) { return {Mix(c.r, 255, amount), Mix(c.g, 255, amount), Mix(c.b, 255, amount), c.a}; }
Color32 Darker(Color32 c, float amount) { return {Mix(c.r, 0, amount), Mix(c.g, 0, amount), Mix(c.b, 0, amount), c.a}; }

std::unique_ptr<Element> ScreenRoot(const std::string& name, int sortingOrder) {
  auto root = std::make_unique<Element>(name);
  root->Stretch();
  root->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
  return root;
}

void Place(Element* e, Vec2 anchor, Vec2 position, Vec2 size) {
  // Both anchors meet in one point, so sizeDelta is the full size. The pivot sits there too: a
  // caller that centres it afterwards must give the position of the element's middle, not of its
  // edge.
  e->SetAnchorsAndPivot(anchor);
  e->anchoredPosition = position;
  e->sizeDelta = size;
}

engine::Image* Decor(Element* e, Color32 color, float radius) {
  // With no colour given this picks the template, with engine::Image as its default, and not this
  // overload again.
  auto* image = Decor(e);
  image->color = color;
  image->cornerRadius = radius;
  return image;
}

void AddShadow(Element* e, Vec2 offset, Color32 color) {
  auto* shadow = e->AddComponent<engine::Shadow>();
  shadow->effectColor = color;
  shadow->effectDistance = offset;
}

engine::Image* Panel(Element* parent, const std::string& name, Vec2 size, Color32 color, float radius, bool shadow) {
  Element* e = parent->CreateChild(name);
  Place(e, {0.5f, 0.5f}, {0, 0}, size);
  // Added directly and not through Decor, which would switch off raycastTarget and let taps fall
  // through the panel.
  auto* image = e->AddComponent<engine::Image>();
  image->color = color;
  image->cornerRadius = radius;
  if (shadow) AddShadow(e, {0, -12}, T::SHADOW);
  return image;
}

engine::Text* Label(Element* parent, const std::string& name, const std::string& text, Vec2 size, float fontSize,
                    Color32 color, bool bold, engine::TextAlign align) {
  Element* e = parent->CreateChild(name);
  Place(e, {0.5f, 0.5f}, {0, 0}, size);
  auto* label = Decor<engine::Text>(e);
  label->text = text;
  label->fontSize = fontSize;
  label->color = color;
  label->bold = bold;
  label->alignment = align;
  label->fitToBox = true;
  // The lower limit must not exceed the starting size: a label of 60 may shrink to 24, while one
  // of 20 stays at 20.
  label->minFontSize = std::min(fontSize, 24.0f);
  return label;
}

engine::Image* Icon(Element* parent, const std::string& name, content::IconId icon, float side) {
  Element* e = parent->CreateChild(name);
  Place(e, {0.5f, 0.5f}, {0, 0}, {side, side});
  auto* image = Decor(e);
  image->texture = content::Icon(icon);
  image->preserveAspect = true;
  return image;
}

engine::Button* BigButton(Element* parent, const std::string& name, content::IconId icon, const std::string& label,
                          Color32 color, Vec2 size) {
  Element* e = parent->CreateChild(name);
  Place(e, {0.5f, 0.5f}, {0, 0}, size);
  auto* face = e->AddComponent<engine::Image>();
  face->color = color;
  face->cornerRadius = T::CORNER * 1.4f;
  AddLip(e, color, 14);
  auto* button = e->AddComponent<engine::Button>();

  // The label comes first among the button's texts; the picture sits above it on a soft disc.
  const float labelHeight = size.y * 0.2f;
  auto* text = ButtonLabel(e, label, {size.x - 40, labelHeight}, T::FONT_BUTTON, T::TEXT_LIGHT);
  // On a 400 x 400 button the label is 80 high and centred at -132, so it spans -172 to -92 and
  // leaves 28 below it.
  text->element()->anchoredPosition = {0, -size.y * 0.5f + labelHeight * 0.5f + size.y * 0.07f};

  // The smaller limit wins, so a narrow button keeps 40 free on either side. At 400 x 400 the disc
  // is 248 wide and centred at 48, from -76 to 172: 16 above the label and 28 below the top edge.
  const float disc = std::min(size.x - 80, size.y * 0.62f);
  Element* halo = e->CreateChild("IconDisc");
  Place(halo, {0.5f, 0.5f}, {0, size.y * 0.12f}, {disc, disc});
  Decor(halo, Lighter(color, 0.35f), disc * 0.5f);
  Icon(halo, "Icon", icon, disc * 0.78f);
  return button;
}

engine::Button* LabelButton(Element* parent, const std::string& name, const std::string& label, Color32 color,
                            Vec2 size, content::IconId icon, Color32 labelColor) {
  Element* e = parent->CreateChild(name);
  Place(e, {0.5f, 0.5f}, {0, 0}, size);
  auto* face = e->AddComponent<engine::Image>();
  face->color = color;
  face->cornerRadius = size.y * 0.5f;
  AddLip(e, color, 10);
  auto* button = e->AddComponent<engine::Button>();
  // IconId::Count stands for no icon; the text then stays centred and gets the full width less 60.
  const bool hasIcon = icon != content::IconId::Count;
  const float iconSide = size.y * 0.62f;
  // On a 360 x 100 button with an icon the text gets 360 - 60 - 78 = 222 and moves right by 39, so
  // it spans -72 to 150. The disc, 72 wide, spans -166 to -94 and stays clear of it.
  const float textWidth = size.x - 60 - (hasIcon ? iconSide + 16 : 0);  // room for the disc
  auto* text = ButtonLabel(e, label, {textWidth, size.y * 0.8f}, T::FONT_BUTTON, labelColor);
  if (hasIcon) {
    // The icon sits on a white disc so it reads on any button colour, its own included.
    text->element()->anchoredPosition = {(iconSide + 16) * 0.5f, 0};
    const float disc = size.y - 28;
    Element* back = e->CreateChild("IconDisc");
    Place(back, {0.5f, 0.5f}, {-size.x * 0.5f + 14 + disc * 0.5f, 0}, {disc, disc});
    Decor(back, T::PANEL, disc * 0.5f);
    Icon(back, "Icon", icon, disc * 0.7f);
  }
  return button;
}

// A display that tells no density keeps the sizes as drawn for a tablet.
static float UnitsPerDpKnown() {
  const engine::Engine& engine = engine::Engine::Instance();
  // Zero means unknown; FingerSide and FingerGap test for it and then return their argument
  // unchanged.
  return engine.PixelsPerDp() > 0 ? engine.UnitsPerDp() : 0;
}

// Two units to spare for the rounding of the window's pixels.
float FingerSide(float units) {
  const float perDp = UnitsPerDpKnown();
  // If the finger's target comes to 131.2 units, it is rounded up to 132 and becomes 134 with the
  // spare two. It replaces `units` only when it is larger, so a control never gets smaller than
  // drawn.
  return perDp > 0 ? std::max(units, std::ceil(content::Theme::FINGER_DP * perDp) + 2) : units;
}

float FingerGap(float units) {
  const float perDp = UnitsPerDpKnown();
  return perDp > 0 ? std::max(units, std::ceil(content::Theme::FINGER_GAP_DP * perDp) + 2) : units;
}

engine::Button* IconButton(Element* parent, const std::string& name, content::IconId icon, Color32 color, float side) {
  Element* e = parent->CreateChild(name);
  Place(e, {0.5f, 0.5f}, {0, 0}, {side, side});
  auto* face = e->AddComponent<engine::Image>();
  face->color = color;
  face->cornerRadius = side * 0.5f;
  AddLip(e, color, 8);
  auto* button = e->AddComponent<engine::Button>();
  // At 0.6 of the side the icon's diagonal is about 0.85 of it, so its corners stay inside the
  // round face.
  Icon(e, "Icon", icon, side * 0.6f);
  return button;
}

void FrameBars(Element* e, float width, Color32 color, Color32 edge, float edgeWidth) {
  struct Bar {
    const char* name;
    Vec2 anchorMin, anchorMax, size;
  };
  // A zero in `size` lets the bar follow the parent's length in that direction, since its anchors
  // span that edge.
  const Bar bars[] = {{"Top", {0, 1}, {1, 1}, {0, width}},
                      {"Bottom", {0, 0}, {1, 0}, {0, width}},
                      {"Left", {0, 0}, {0, 1}, {width, 0}},
                      {"Right", {1, 0}, {1, 1}, {width, 0}}};
  for (const Bar& b : bars) {
    Element* bar = e->CreateChild(b.name);
    bar->SetAnchors(b.anchorMin, b.anchorMax);
    // With the pivot on the parent's edge the bar's width grows inwards: Top hangs down from the
    // top edge, Right reaches left from the right one.
    bar->pivot = b.anchorMin;
    bar->sizeDelta = b.size;
    Decor(bar, color);
    auto* outline = bar->AddComponent<engine::Outline>();
    outline->effectColor = edge;
    outline->effectDistance = {edgeWidth, -edgeWidth};
  }
}

engine::Image* Backdrop(Element* parent, Color32 color) {
  Element* e = parent->CreateChild("Backdrop");
  e->Stretch();
  auto* image = e->AddComponent<engine::Image>();
  image->color = color;
  return image;
}

engine::Image* ClosingBackdrop(Element* parent, std::function<void()> close) {
  engine::Image* backdrop = Backdrop(parent);
  // The dialog's box has to be created after this layer and take taps itself, as Panel does;
  // otherwise a tap on the box would close the dialog too.
  auto* beside = backdrop->element()->AddComponent<engine::Button>();
  beside->pressedScale = 1;  // the dim layer itself must not move or flash
  beside->pressedColor = Color32::White();
  beside->onClick.AddListener(std::move(close));
  return backdrop;
}

shell::ColorPalette* SwatchGrid(Element* parent, const std::string& name, const std::vector<Color32>& colors,
                                int columns, float side, float spacing) {
  // Keeps the divisions below from dividing by zero.
  columns = std::max(1, columns);
  const int count = int(colors.size());
  // Rounds up, so a partly filled last row counts: 10 colours in 4 columns make 3 rows.
  const int rows = (count + columns - 1) / columns;
  // An empty list has no rows, and the max keeps its height at 0 instead of minus one spacing.
  // With side 140 and spacing 24, 4 columns and 3 rows measure 632 x 468.
  const Vec2 gridSize{columns * side + (columns - 1) * spacing, rows * side + std::max(0, rows - 1) * spacing};

  Element* grid = parent->CreateChild(name);
  Place(grid, {0.5f, 0.5f}, {0, 0}, gridSize);
  auto* palette = grid->AddComponent<shell::ColorPalette>();
  palette->SetColors(colors);

  const float radius = side * 0.26f;
  for (int i = 0; i < count; ++i) {
    const int col = i % columns, row = i / columns;
    Element* swatch = grid->CreateChild("Swatch" + std::to_string(i));
    // The position is the swatch's centre, measured from the grid's top-left corner, hence the
    // centred pivot after it. In 4 columns with side 140 and spacing 24, swatch 5 is in column 1,
    // row 1, at (234, -234).
    Place(swatch, {0, 1},
          {col * (side + spacing) + side * 0.5f, -(row * (side + spacing) + side * 0.5f)}, {side, side});
    swatch->pivot = {0.5f, 0.5f};
    auto* face = swatch->AddComponent<engine::Image>();
    face->color = colors[size_t(i)];
    face->cornerRadius = radius;
    AddShadow(swatch, {0, -8}, T::SHADOW);
    // A faint edge keeps pale colours visible on a white box.
    auto* edge = swatch->AddComponent<engine::Outline>();
    edge->effectColor = T::SWATCH_EDGE;
    edge->effectDistance = {2, -2};
    auto* button = swatch->AddComponent<engine::Button>();
    button->onClick.AddListener([palette, i] { palette->SetColorIndex(i); });

    // The mark covers the swatch with a dark and a white ring around its own colour and a check.
    Element* mark = swatch->CreateChild("Selected");
    // Reaches 16 beyond the swatch; the insets of 6 and 10 that follow bring the fill back to the
    // swatch's own outline. What shows is 6 of dark and 10 of white, and the radii shrink by the
    // same steps to keep the bands even.
    mark->Stretch(-16, -16, -16, -16);
    Decor(mark, T::TEXT, radius + 16);
    Element* ring = mark->CreateChild("Ring");
    ring->Stretch(6, 6, 6, 6);
    Decor(ring, T::PANEL, radius + 10);
    Element* inner = ring->CreateChild("Fill");
    inner->Stretch(10, 10, 10, 10);
    Decor(inner, colors[size_t(i)], radius);
    Icon(inner, "Check", content::IconId::Check, side * 0.55f);
    // Marks are added in the order of the colours, so mark i belongs to swatch i.
    palette->selectionMarks.emplace_back(mark);
  }
  return palette;
}

Element* EditorHeader(Element* root, content::IconId icon, const std::string& title) {
  Element* header = root->CreateChild("Header");
  Place(header, {0.5f, 1}, {0, -40}, {900, 150});
  constexpr float ICON = 128, GAP = 36, MAX_TEXT = 700;
  auto* text = Label(header, "Title", title, {MAX_TEXT, 140}, T::FONT_TITLE * 0.8f, T::TEXT, true);
  // The icon and the title stand together in the middle, whatever the title's length.
  const float width = std::min(MAX_TEXT, text->PreferredSize().x + 8);
  // A title 300 wide gives a total of 464: the icon spans -232 to -104, the title -68 to 232, with
  // the gap of 36 between them. The widest total is 864, which fits the header's 900.
  const float total = ICON + GAP + width;
  text->element()->sizeDelta.x = width;
  text->element()->anchoredPosition = {total * 0.5f - width * 0.5f, 0};
  Icon(header, "Icon", icon, ICON)->element()->anchoredPosition = {-total * 0.5f + ICON * 0.5f, 0};
  return header;
}

engine::Button* EditorBackButton(Element* root) {
  const float side = FingerSide(T::BUTTON_HEIGHT);
  auto* back = IconButton(root, "BackButton", content::IconId::Back, T::ORANGE, side);
  // IconButton centred the button. Placing it again moves its pivot to the corner too, so a larger
  // finger size grows inwards and the margin of 40 stays.
  Place(back->element(), {0, 1}, {40, -40}, {side, side});
  return back;
}

namespace {

// The four corners of a ring: a ring of outer radius `radius` with no straight sides, one
// texel per canvas unit, its edges smoothed by 4 x 4 samples per texel. Made once per look and
// shared: every card of a long library wears the same ring.
engine::TexturePtr RingCorners(Color32 color, float thickness, float radius) {
  using Key = std::tuple<uint32_t, float, float>;
  // Entries stay for the rest of the run, and callers with the same key receive the same texture,
  // so its pixels must not be changed after it is handed out.
  static std::map<Key, engine::TexturePtr> made;
  const Key key{uint32_t(color.r) << 24 | uint32_t(color.g) << 16 | uint32_t(color.b) << 8 | color.a, thickness, radius};
  if (auto it = made.find(key); it != made.end()) return it->second;
  // An even side of at least 2 lets the picture split into four equal quarters; a radius of 24
  // makes it 48 x 48.
  const int side = std::max(2, int(std::ceil(radius)) * 2);
  auto picture = engine::Texture::Create(side, side);
  // A thickness beyond the radius leaves no hole, and the corners become solid quarter discs.
  const float centre = side * 0.5f, inner = std::max(0.0f, centre - thickness);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      int covered = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
          // Samples lie at 1/8, 3/8, 5/8 and 7/8 of the texel in both directions.
          const float dx = x + (sx + 0.5f) / 4 - centre, dy = y + (sy + 0.5f) / 4 - centre;
          const float d = std::sqrt(dx * dx + dy * dy);
          covered += d <= centre && d >= inner;
        }
      // Coverage goes into alpha alone: 8 of 16 samples at alpha 255 give 127. Empty texels keep
      // the ring's colour, so filtering at the edge mixes in no foreign tint.
      picture->SetPixel(x, y, {color.r, color.g, color.b, uint8_t(color.a * covered / 16)});
    }
  picture->Apply();
  made.emplace(key, picture);
  return picture;
}

}  // namespace

Element* Ring(Element* parent, const std::string& name, Color32 color, float thickness, float outside, float radius) {
  Element* ring = parent->CreateChild(name);
  ring->Stretch(-outside, -outside, -outside, -outside);
  // A whole radius maps each quarter of the picture onto r x r units, one texel per unit, and lets
  // radii such as 23.2 and 24 share a cache entry.
  const float r = std::ceil(radius);
  const engine::TexturePtr corners = RingCorners(color, thickness, r);
  // Corner k at anchor (ax, ay) shows the matching quarter of the corner picture.
  const Vec2 anchors[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  for (const Vec2& a : anchors) {
    Element* corner = ring->CreateChild("Corner");
    Place(corner, a, {0, 0}, {r, r});
    auto* image = Decor(corner);
    image->texture = corners;
    // The anchor also picks the quarter: (1, 0) starts at u 0.5 and v 0, and takes half the
    // picture each way.
    image->uvRect = {a.x * 0.5f, a.y * 0.5f, 0.5f, 0.5f};
  }
  // The straight sides between the corners: bottom, top, left, right.
  const struct {
    Vec2 min, max, size, position;
  } sides[4] = {{{0, 0}, {1, 0}, {-2 * r, thickness}, {0, thickness * 0.5f}},
                {{0, 1}, {1, 1}, {-2 * r, thickness}, {0, -thickness * 0.5f}},
                {{0, 0}, {0, 1}, {thickness, -2 * r}, {thickness * 0.5f, 0}},
                {{1, 0}, {1, 1}, {thickness, -2 * r}, {-thickness * 0.5f, 0}}};
  for (const auto& side : sides) {
    Element* bar = ring->CreateChild("Side");
    bar->SetAnchors(side.min, side.max);
    bar->pivot = {0.5f, 0.5f};
    // The negative length leaves r free at both ends. On a ring 300 wide with r 40 and thickness
    // 10, the bottom bar is 220 x 10 and centred 5 above the edge, so it meets the corners without
    // overlapping them.
    bar->sizeDelta = side.size;
    bar->anchoredPosition = side.position;
    Decor(bar, color);
  }
  return ring;
}

namespace {
constexpr float ROOM_INSIDE = 14;  // from the pill's ends to its dots
constexpr float ROOM_WIDTH = T::ROOM_DOTS * T::ROOM_DOT + (T::ROOM_DOTS - 1) * T::ROOM_DOT_GAP + 2 * ROOM_INSIDE;
constexpr float ROOM_HEIGHT = T::ROOM_DOT + 2 * ROOM_INSIDE * 0.6f;
}  // namespace

// The pill's right end stays one pill height inside the field, so its reach is its width plus that
// height.
float RoomLeftWidth() { return ROOM_WIDTH + ROOM_HEIGHT; }

Element* RoomLeft(Element* field, engine::TextInput* input) {
  constexpr float INSIDE = ROOM_INSIDE, width = ROOM_WIDTH, height = ROOM_HEIGHT;
  Element* pill = field->CreateChild("RoomLeft");
  // Anchor and pivot are the field's bottom-right corner, so moving down by half the height leaves
  // the pill half above and half below the edge.
  Place(pill, {1, 0}, {-height, -height * 0.5f}, {width, height});
  Decor(pill, T::PANEL, height * 0.5f);
  auto* edge = pill->AddComponent<engine::Outline>();
  edge->effectColor = T::COUNTER_TRACK;
  edge->effectDistance = {3, -3};
  // Each dot sits in its socket, which shows once the dot has gone.
  for (int i = 0; i < T::ROOM_DOTS; ++i) {
    Element* socket = pill->CreateChild("Socket" + std::to_string(i));
    // Positions the socket's left edge. ROOM_WIDTH counts the same dots and gaps, so the last
    // socket ends ROOM_INSIDE before the pill's right end; change both together.
    Place(socket, {0, 0.5f}, {INSIDE + i * (T::ROOM_DOT + T::ROOM_DOT_GAP), 0}, {T::ROOM_DOT, T::ROOM_DOT});
    Decor(socket, T::COUNTER_TRACK, T::ROOM_DOT * 0.5f);
    Element* dot = socket->CreateChild("Dot");
    dot->Stretch();
    Decor(dot, T::COUNTER_FILL, T::ROOM_DOT * 0.5f);
    // Added from left to right, in the order of the sockets. The dot is the socket's child, so
    // hiding it leaves the socket in view.
    input->roomMarks.emplace_back(dot);
  }
  input->room = pill;
  pill->SetActive(false);
  // A letter that does not go in shakes the empty row, so the child sees why.
  input->onFull.AddListener([pill] { engine::Tweens::PunchScale(pill, {0.25f, 0.25f, 0}, 0.3f); });
  return pill;
}

}  // namespace content::ui
