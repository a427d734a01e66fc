/*
 * Builds the popups in which a block's arguments are chosen, one template per kind of block that
 * has any, and the layer that shows them. Each template makes a PopupBox, then fills its face with
 * choice tiles, number sliders or a text field. Those controls are bound to the box's
 * ArgumentPanel together with an argument name, and it is through that pair that a control and the
 * block's record meet. ArgumentPopups hands the templates to the popup manager. Positions are
 * mostly offsets from the centre of the face, with y growing upwards.
 */
#include "content/ArgumentPopupTemplates.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "code/ArgDisplay.h"
#include "code/ArgumentEditors.h"
#include "code/RecordedSounds.h"
#include "code/TapOutsideHandler.h"
#include "code/ToggleAnimation.h"
#include "code/ToggleColor.h"
#include "content/CommandBlockTemplates.h"
#include "content/EmoteArt.h"
#include "content/IconArt.h"
#include "content/LibraryKit.h"
#include "content/RecorderArt.h"
#include "content/SoundArt.h"
#include "content/Theme.h"
#include "content/UiKit.h"
#include "data/DataManager.h"
#include "library/AssetBrowser.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/LayoutGroup.h"
#include "engine/ScrollView.h"
#include "engine/Slider.h"
#include "engine/SoundPlayer.h"
#include "engine/Text.h"
#include "engine/TextInput.h"
#include "engine/Toggle.h"

namespace content {

using code::ArgumentToggleGroup;
using data::CommandFunction;
using engine::Element;
using engine::Vec2;
namespace T = Theme;

namespace {

// FRAME is the width of the coloured rim around the white face, so a box of 1400 by 780 leaves a
// face of 1364 by 744. CHOICE plus GAP, 196, is the distance between the centres of neighbouring
// square tiles.
constexpr float FRAME = 18;
constexpr float CHECK = 170;
constexpr float CHOICE = 170;
constexpr float GAP = 26;
constexpr int SAY_LIMIT = 50;
constexpr Vec2 SLIDER_SIZE{760, 150};
constexpr float KNOB = 110;

// Both pointers lead into the tree that PopupBox hands out through its root argument, so they hold
// only as long as that root lives.
struct Popup {
  code::ArgumentPanel* panel;
  Element* face;  // where the content goes, centred
};

// A box in the kind's colour with a white face, the kind's picture on a disc at its top-left
// corner and a big Check at its lower right. The popup's root is the box, so it springs about
// its centre.
Popup PopupBox(const std::string& name, CommandFunction kind, Vec2 size, std::unique_ptr<Element>& root) {
  // The caller owns the tree through root and must return it from its template; the Popup returned
  // below owns nothing.
  root = std::make_unique<Element>(name);
  ui::Place(root.get(), {0.5f, 0.5f}, {0, 0}, size);
  auto* frame = root->AddComponent<engine::Image>();  // takes taps: a press on the box is not outside
  frame->color = BlockColor(kind);
  frame->cornerRadius = T::CORNER + 10;
  ui::AddShadow(root.get(), {0, -14}, T::SHADOW);
  auto* panel = root->AddComponent<code::ArgumentPanel>();

  Element* face = root->CreateChild("Face");
  face->Stretch(FRAME, FRAME, FRAME, FRAME);
  ui::Decor(face, T::POPUP_FACE, T::CORNER);

  Element* badge = root->CreateChild("KindBadge");
  ui::Place(badge, {0, 1}, {40, -40}, {150, 150});
  // With the pivot in the middle, the offset places the badge's centre 40 in from the corner each
  // way. Half of 150 is 75, so the badge stands out 35 beyond the box's edges. The radii, 75 here
  // and 63 for the disc of 126, are half the sides and make both round.
  badge->pivot = {0.5f, 0.5f};
  ui::Decor(badge, BlockColor(kind), 75);
  Element* disc = badge->CreateChild("Disc");
  disc->Stretch(12, 12, 12, 12);
  ui::Decor(disc, T::PANEL, 63);
  ui::Icon(disc, "Icon", BlockIcon(kind), 90);

  auto* check = ui::IconButton(root.get(), "CheckButton", IconId::Check, T::POSITIVE, CHECK);
  ui::Place(check->element(), {1, 0}, {-30, 30}, {CHECK, CHECK});
  // As with the badge, the offset places the centre: 30 in from the corner, with half of 170 being
  // 85, so the button reaches 55 beyond the box.
  check->element()->pivot = {0.5f, 0.5f};
  // The raw panel pointer is good here because the panel sits on the root of the tree that holds
  // the button.
  check->onClick.AddListener([panel] { panel->Done(); });
  return {panel, face};
}

// A choice: a rounded tile that lights up, grows and gets an outline while on.
engine::Toggle* Choice(Element* parent, const std::string& name, Vec2 at, Vec2 size = {CHOICE, CHOICE}) {
  Element* e = parent->CreateChild(name);
  ui::Place(e, {0.5f, 0.5f}, at, size);
  auto* face = e->AddComponent<engine::Image>();
  // Has to equal offColor below, since ToggleColor paints nothing until the toggle first changes.
  face->color = T::CHOICE;
  face->cornerRadius = T::CORNER_SMALL + 6;
  auto* outline = e->AddComponent<engine::Outline>();
  outline->effectColor = T::TEXT;
  outline->effectDistance = {4, -4};
  outline->SetEnabled(false);
  auto* toggle = e->AddComponent<engine::Toggle>();
  auto* color = e->AddComponent<code::ToggleColor>();
  color->onColor = T::CHOICE_ON;
  color->offColor = T::CHOICE;
  auto* animation = e->AddComponent<code::ToggleAnimation>();
  animation->OnScale = {1.06f, 1.06f, 1};
  animation->OffScale = {0.92f, 0.92f, 1};
  animation->Outline = outline;
  // The animation too runs only on a change, so a tile that starts off gets its off size by hand.
  // A tile of 170 then shows at about 156 and grows to about 180 when on. Beside an off neighbour
  // the two halves take 90 + 78 = 168 of the 196 between centres, so they do not touch.
  e->localScale = animation->OffScale;
  toggle->onValueChanged.AddListener([animation](bool on) { animation->PlayAnimation(on); });
  return toggle;
}

// A group of choices standing for one argument.
Element* ChoiceGroup(Element* parent, const std::string& name, code::ArgumentPanel* panel, const std::string& argument,
                     ArgumentToggleGroup::ArgumentType type) {
  Element* e = parent->CreateChild(name);
  // Filling the parent gives the group the same centre, so the tiles' offsets count from the same
  // point as the content around them.
  e->Stretch();
  e->AddComponent<engine::ToggleGroup>();
  e->AddComponent<ArgumentToggleGroup>()->Bind({.Panel = panel, .ArgumentName = argument, .ArgType = type});
  return e;
}

// A number from 1 to 10 on a big slider, shown large beside it, with a picture before it.
void NumberRow(Element* face, code::ArgumentPanel* panel, const std::string& argument, IconId icon, float y,
               const std::string& prefix = "") {
  Element* row = face->CreateChild(argument + "Row");
  // The parts share the row's width by fixed offsets: the icon covers -565 to -455, the slider
  // -440 to 320, the prefix 345 to 425 and the number's box 390 to 570. The label boxes overlap a
  // little, so a wider prefix would run into the number.
  ui::Place(row, {0.5f, 0.5f}, {0, y}, {1160, 170});
  ui::Icon(row, "Icon", icon, 110)->element()->anchoredPosition = {-510, 0};

  Element* s = row->CreateChild(argument + "Slider");
  // Kept in a variable because the handle's height below is worked out from this same height.
  const Vec2 sliderSize{SLIDER_SIZE.x, ui::FingerSide(SLIDER_SIZE.y)};
  ui::Place(s, {0.5f, 0.5f}, {-60, 0}, sliderSize);
  s->AddComponent<engine::Image>()->color = engine::Color32::Clear();  // the whole row takes the finger
  Element* track = s->CreateChild("Track");
  track->SetAnchors({0, 0.5f}, {1, 0.5f});
  track->sizeDelta = {0, 36};
  ui::Decor(track, T::COUNTER_TRACK, 18);
  // The knob travels between half its width in from either end, so that it never leaves the
  // slider (nor covers the picture before it); the fill reaches the knob's centre.
  Element* fillArea = track->CreateChild("FillArea");
  // The inset leaves 760 - 110 = 650 for the knob's centre to travel, in nine steps of about 72.
  // Value 1 puts the centre at 55 from the slider's left edge, value 4 at about 272 and value 10
  // at 705.
  fillArea->Stretch(KNOB / 2, 0, KNOB / 2, 0);
  Element* fill = fillArea->CreateChild("Fill");
  fill->pivot = {0, 0.5f};
  fill->anchoredPosition = {-KNOB / 2, 0};  // the slider stretches it from the track's start to the value
  // This is added to the part of the area that the slider spans. At value 4 that is 217 + 55 =
  // 272, which ends at the knob's centre; at value 1 only the 55 remain.
  fill->sizeDelta = {KNOB / 2, 0};
  ui::Decor(fill, T::COUNTER_FILL, 18);
  Element* slideArea = s->CreateChild("SlideArea");
  slideArea->Stretch(KNOB / 2, 0, KNOB / 2, 0);
  Element* handle = slideArea->CreateChild("Handle");
  // The vertical part is a difference from the slider's height: with a height of 150 it is -40,
  // which leaves 110. The knob therefore stays as tall as it is wide, and round with its radius of
  // 55, when FingerSide gives another height.
  handle->sizeDelta = {KNOB, KNOB - sliderSize.y};  // the slider spans it over its height at the value
  Element* knob = handle->CreateChild("Knob");
  knob->Stretch();
  ui::Decor(knob, T::COUNTER_FILL, 55);
  Element* shine = knob->CreateChild("Shine");
  shine->Stretch(18, 18, 18, 18);
  ui::Decor(shine, T::PANEL, 37);
  auto* slider = s->AddComponent<engine::Slider>();
  slider->minValue = 1;
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  slider->fillRect = fill;
  slider->handleRect = handle;
  s->AddComponent<code::ArgumentSlider>()->Bind({.Panel = panel, .ArgumentName = argument});

  auto* number = ui::Label(row, "Number", "", {180, 150}, T::FONT_TITLE, T::TEXT, true);
  number->element()->anchoredPosition = {480, 0};
  // The display is not told the argument's name. Each caller in these templates passes "Time", so
  // check what the display reads before using the row for another argument.
  row->AddComponent<code::ArgDisplay_WaitForTime>()->Bind({.timeDisplay = number});
  if (!prefix.empty()) {
    auto* times = ui::Label(row, "Times", prefix, {80, 120}, T::FONT_HEADING, T::TEXT_MUTED, true);
    times->element()->anchoredPosition = {385, 0};
  }
}

// The character whose code is being edited, or the "?" face.
engine::TexturePtr ProgrammedCharacter() {
  // Falls through to the "?" face when there is no store, no open character or no texture for its
  // first frame. The templates call it inside their lambdas, so the character is looked up when a
  // popup's tree is built, not when the template is made.
  if (data::DataManager* store = data::DataManager::Instance)
    if (data::CharacterPtr c = store->GetCharacter(data::DataManager::OpenFile))
      if (engine::TexturePtr frame = store->GetTexture(c->frames[0])) return frame;
  return Icon(IconId::UnknownFace);
}

engine::RawImage* Portrait(Element* parent, const std::string& name, Vec2 at, float side, engine::TexturePtr picture) {
  Element* e = parent->CreateChild(name);
  ui::Place(e, {0.5f, 0.5f}, at, {side, side});
  auto* image = ui::Decor<engine::RawImage>(e);
  image->texture = std::move(picture);
  return image;
}

// The story's characters as choices for one end of a broadcast; the programmed character
// stands at the other end, `meFirst` on the left.
engine::Prefab BroadcastPairTemplate(CommandFunction kind, const std::string& name, const std::string& argument,
                                     bool meFirst) {
  // Captures by value, because the lambda can run after this function has returned and its
  // reference parameters are gone.
  return engine::Prefab::Of<code::ArgumentPanel>([=] {
    std::unique_ptr<Element> root;
    Popup p = PopupBox(name, kind, {1500, 540}, root);
    // The sign mirrors the layout. With meFirst the character stands at -480 and the arrow at
    // -300; without it they stand at 480 and 300, and the choices move to the left. The arrow
    // points right both times, from the sender to the receiver.
    const float side = meFirst ? 1.0f : -1.0f;  // where the choices are
    const float meX = -side * 480;
    Element* me = p.face->CreateChild("Me");
    ui::Place(me, {0.5f, 0.5f}, {meX, 0}, {200, 200});
    ui::Decor(me, T::CHOICE_ON, 40);
    Portrait(me, "Picture", {0, 0}, 160, ProgrammedCharacter());
    ui::Icon(p.face, "Arrow", IconId::ArrowRight, 110)->element()->anchoredPosition = {-side * 300, 0};
    Element* group = ChoiceGroup(p.face, argument + "Choices", p.panel, argument, ArgumentToggleGroup::ArgumentType::Character);
    for (int i = 0; i < data::MAX_STORY_CHARACTERS; ++i) {
      // The 1.5 centres a row of four on 200 to the chosen side. With meFirst the first four tiles
      // stand at -94, 102, 298 and 494, otherwise at -494, -298, -102 and 94. Another number of
      // characters needs another middle.
      const float x = side * 200 + (float(i) - 1.5f) * (CHOICE + GAP);
      auto* choice = Choice(group, "Cast" + std::to_string(i), {x, 0});
      // The story's cast is not read here: each tile starts with the "?" face.
      Portrait(choice->element(), "Picture", {0, 0}, CHOICE - 34, Icon(IconId::UnknownFace));
    }
    return root;
  });
}

}  // namespace

engine::Prefab MovementPopupTemplate() {
  return engine::Prefab::Of<code::ArgumentPanel>([] {
    std::unique_ptr<Element> root;
    Popup p = PopupBox("MovePopup", CommandFunction::Move, {1400, 780}, root);
    // The four ways in a cross around the character, in direction order: right, up, left, down.
    Element* cross = p.face->CreateChild("Cross");
    // Three tiles and two gaps make 562, so the cross covers -541 to 21 and stays clear of the
    // speeds, whose tiles start at 295.
    ui::Place(cross, {0.5f, 0.5f}, {-260, 0}, {3 * CHOICE + 2 * GAP, 3 * CHOICE + 2 * GAP});
    Portrait(cross, "Character", {0, 0}, CHOICE - 20, ProgrammedCharacter());
    Element* ways = ChoiceGroup(cross, "Directions", p.panel, "Direction", ArgumentToggleGroup::ArgumentType::Int);
    const float step = CHOICE + GAP;
    // The index is the direction's number, so this array and the arrows below must keep the same
    // order.
    const Vec2 at[4] = {{step, 0}, {0, step}, {-step, 0}, {0, -step}};
    const IconId arrows[4] = {IconId::ArrowRight, IconId::ArrowUp, IconId::ArrowLeft, IconId::ArrowDown};
    for (int d = 0; d < 4; ++d)
      ui::Icon(Choice(ways, "Direction" + std::to_string(d), at[d])->element(), "Arrow", arrows[d], CHOICE - 50);

    // The three speeds, slowest first.
    Element* speeds = ChoiceGroup(p.face, "Speeds", p.panel, "Speed", ArgumentToggleGroup::ArgumentType::Int);
    // The tiles stand at heights 196, 0 and -196, level with the three rows of the cross, with the
    // slowest at the top.
    const IconId pictures[3] = {IconId::SpeedSlow, IconId::SpeedMedium, IconId::SpeedFast};
    for (int s = 0; s < 3; ++s)
      ui::Icon(Choice(speeds, "Speed" + std::to_string(s), {380, step - float(s) * step})->element(), "Picture",
               pictures[s], CHOICE - 40);
    return root;
  });
}

engine::Prefab SayPopupTemplate() {
  return engine::Prefab::Of<code::ArgumentPanel>([] {
    std::unique_ptr<Element> root;
    Popup p = PopupBox("SayPopup", CommandFunction::Say, {1400, 720}, root);

    Element* field = p.face->CreateChild("TextField");
    ui::Place(field, {0.5f, 0.5f}, {40, 150}, {1080, ui::FingerSide(150)});
    auto* box = field->AddComponent<engine::Image>();
    box->color = T::PANEL;
    box->cornerRadius = T::CORNER_SMALL;
    auto* edge = field->AddComponent<engine::Outline>();
    edge->effectColor = T::COUNTER_TRACK;
    edge->effectDistance = {4, -4};
    auto* input = field->AddComponent<engine::TextInput>();
    // The field itself holds the words to SAY_LIMIT, so the counter and the room-left display
    // follow this one number.
    input->characterLimit = SAY_LIMIT;
    input->textComponent = ui::Label(field, "Text", "", {1020, 120}, T::FONT_HEADING, T::TEXT, true,
                                     engine::TextAlign::MiddleLeft);
    input->placeholder = ui::Label(field, "Placeholder", "...", {1020, 120}, T::FONT_HEADING, T::TEXT_MUTED, true,
                                   engine::TextAlign::MiddleLeft);
    ui::RoomLeft(field, input);
    field->AddComponent<code::ArgumentTextEntry>()->Bind({.panel = p.panel, .ArgumentName = "Text"});

    // How much of the bubble the words fill, beside the room left while typing.
    const float counterWidth = 1080 - ui::RoomLeftWidth() - 80;
    Element* counter = p.face->CreateChild("Counter");
    // The bar is shorter than the field but keeps its left edge, at 40 - 540 = -500. With a
    // counterWidth of 800, for instance, the centre is 40 - 140 = -100 and the bar runs from -500
    // to 300.
    ui::Place(counter, {0.5f, 0.5f}, {40 - (1080 - counterWidth) * 0.5f, 40}, {counterWidth, 26});
    ui::Decor(counter, T::COUNTER_TRACK, 13);
    Element* fillElement = counter->CreateChild("Fill");
    fillElement->Stretch();
    auto* fill = ui::Decor(fillElement, T::COUNTER_FILL, 13);
    // Starts empty; CharacterCounter is given the bar and the field to fill it from.
    fill->fillAmount = 0;
    counter->AddComponent<code::CharacterCounter>()->Bind({.InputField = input, .FillImage = fill});

    NumberRow(p.face, p.panel, "Time", IconId::Clock, -150);
    return root;
  });
}

engine::Prefab WaitForTimePopupTemplate() {
  return engine::Prefab::Of<code::ArgumentPanel>([] {
    std::unique_ptr<Element> root;
    Popup p = PopupBox("WaitForTimePopup", CommandFunction::WaitForTime, {1400, 480}, root);
    NumberRow(p.face, p.panel, "Time", IconId::Clock, 0);
    return root;
  });
}

engine::Prefab RepeatPopupTemplate() {
  return engine::Prefab::Of<code::ArgumentPanel>([] {
    std::unique_ptr<Element> root;
    Popup p = PopupBox("RepeatPopup", CommandFunction::Repeat, {1400, 480}, root);
    // The number of rounds goes by the argument name "Time", just like the seconds of a wait. The
    // prefix makes a 3 read as x3.
    NumberRow(p.face, p.panel, "Time", IconId::Repeat, 0, "x");
    return root;
  });
}

// A card of the recorded sounds' row: a button that looks like a sound choice, the picture
// above its caption, ringed while the block plays it.
engine::Button* SoundCard(Element* e, Vec2 tile, float picture, const std::string& caption, engine::TexturePtr texture) {
  // Dresses an element the caller has made, so the same look serves cards placed on the face and
  // the root of the template for kept sounds.
  e->sizeDelta = tile;
  auto* face = e->AddComponent<engine::Image>();
  face->color = T::CHOICE;
  face->cornerRadius = T::CORNER_SMALL + 6;
  auto* button = e->AddComponent<engine::Button>();
  Element* ring = ui::Ring(e, "Chosen", T::TEXT, 8, 4, T::CORNER_SMALL + 10);
  ring->SetActive(false);
  // The button is handed its ring here, which starts hidden; RecordedSounds marks the card of the
  // chosen sound through SetSelected.
  button->selectedMark = ring;
  // RecordedSounds finds this element by the name "Picture" and takes the card's first Text as its
  // caption, so keep the name and add no other Text before the label. The kept sounds' template
  // passes no texture, as the picture is filled in for each sound.
  auto* image = ui::Icon(e, "Picture", IconId::Sound, picture);
  image->texture = texture;
  image->element()->anchoredPosition = {0, 26};
  auto* label = ui::Label(e, "Name", caption, {tile.x - 16, 50}, T::FONT_SMALL, T::TEXT, true);
  // In a tile of 196 the caption's centre lies at -64 and its box reaches up to -39, while a
  // picture of 112 ends at -30, so the two stay apart.
  label->element()->anchoredPosition = {0, -tile.y * 0.5f + 34};
  label->ellipsize = true;
  return button;
}

engine::Prefab SoundPopupTemplate() {
  return engine::Prefab::Of<code::ArgumentPanel>([] {
    // Every built-in sound, in name order, each as its picture with its name under it; beneath
    // them the record card and the child's own sounds.
    std::vector<std::string> names;
    // Without a store the list stays empty and the popup still opens, with the recorded row alone.
    if (data::DataManager* store = data::DataManager::Instance)
      for (auto& [name, clip] : store->sfxTable) names.push_back(name);
    std::sort(names.begin(), names.end());
    constexpr int COLUMNS = 7;
    constexpr Vec2 TILE{180, 196};
    constexpr float PICTURE = 112;
    // Rounds up: 15 names give 21 / 7 = 3 rows. No names still count as one row, which keeps the
    // grid's height positive.
    const int rows = std::max(1, (int(names.size()) + COLUMNS - 1) / COLUMNS);
    // Seven columns make 1260 + 156 = 1416; three rows make 588 + 52 = 640.
    const Vec2 grid{COLUMNS * TILE.x + (COLUMNS - 1) * GAP, rows * TILE.y + (rows - 1) * GAP};
    // The recorded row, and under it beside the Check the chosen one's name, partly in the
    // margin the popup has under its content anyway.
    const float nameHeight = ui::FingerSide(T::NAME_FIELD_HEIGHT);
    constexpr float MARGIN_USED = 115;
    // The name field adds height only where it and its gap of 16 outgrow the margin. A field of 90
    // needs 106 and adds nothing, while one of 120 needs 136 and adds 21 to the 222 of the gap and
    // the row.
    const float mine = GAP + TILE.y + std::max(0.0f, 16 + nameHeight - MARGIN_USED);
    const float top = (grid.y + mine) * 0.5f;  // the built-in grid's top edge above the centre

    std::unique_ptr<Element> root;
    Popup p = PopupBox("SoundPopup", CommandFunction::PlaySound, {grid.x + 160, grid.y + mine + 270}, root);
    // One player on the root serves the previews of the built-in tiles and the recorded cards
    // alike.
    auto* player = root->AddComponent<engine::SoundPlayer>();
    Element* group = ChoiceGroup(p.face, "Sounds", p.panel, "Text", ArgumentToggleGroup::ArgumentType::String);
    for (size_t i = 0; i < names.size(); ++i) {
      const int col = int(i) % COLUMNS, row = int(i) / COLUMNS;
      // The columns start at -708 + 90 = -618 and follow at steps of 206. The 20 at the end lifts
      // the grid, and rowY has the same 20, so change both together.
      const Vec2 at{-grid.x * 0.5f + TILE.x * 0.5f + col * (TILE.x + GAP), top - TILE.y * 0.5f - row * (TILE.y + GAP) + 20};
      auto* choice = Choice(group, "Sound" + names[i], at, TILE);
      auto* picture = ui::Icon(choice->element(), "Picture", IconId::Sound, PICTURE);
      picture->texture = SoundPicture(names[i]);
      picture->element()->anchoredPosition = {0, 26};
      // The caption is the choice's only text: the sound's name, which it stands for and plays.
      auto* label = ui::Label(choice->element(), "Name", names[i], {TILE.x - 16, 50}, T::FONT_SMALL, T::TEXT, true);
      label->element()->anchoredPosition = {0, -TILE.y * 0.5f + 34};
      choice->element()->AddComponent<code::SoundPreview>()->Bind({.AudioSource = player});
    }

    // The record card, then the kept sounds on a row that scrolls sideways.
    const float rowY = top - grid.y - GAP - TILE.y * 0.5f + 20;
    auto* record = SoundCard(p.face->CreateChild("RecordCard"), TILE, PICTURE, "Record", MicrophonePicture());
    // Lines up with the grid's first column, as the library card does with its last; the scrolling
    // row gets what lies between.
    ui::Place(record->element(), {0.5f, 0.5f}, {-grid.x * 0.5f + TILE.x * 0.5f, rowY}, TILE);
    // At the row's end, the sound library: where the child's sounds are copied and deleted.
    auto* library = SoundCard(p.face->CreateChild("LibraryCard"), TILE, PICTURE, "My sounds", Icon(IconId::Sound));
    ui::Place(library->element(), {0.5f, 0.5f}, {grid.x * 0.5f - TILE.x * 0.5f, rowY}, TILE);
    // Before :: the compiler passes over variables, so this names the namespace library although a
    // local of the same name is in scope. The listener captures nothing, because RecordedSounds
    // refreshes the cards itself when it is enabled again.
    library->onClick.AddListener([] { library::AssetBrowser::Show(data::FileType::Sound); });
    Element* view = p.face->CreateChild("RecordedSounds");
    // The space between the two end cards, less a gap on either side, is 1416 - 412 = 1004; the 12
    // add 6 at each end before the mask clips. The layout's padding of 6 takes this up again, so
    // the first kept card starts exactly under the grid's second column.
    const float viewWidth = grid.x - 2 * (TILE.x + GAP) + 12;
    ui::Place(view, {0.5f, 0.5f}, {-grid.x * 0.5f + TILE.x + GAP - 6 + viewWidth * 0.5f, rowY}, {viewWidth, TILE.y + 12});
    view->AddComponent<engine::Image>()->color = T::BLOCKER;  // takes the drags between the cards
    view->AddComponent<engine::Mask>();
    auto* scroll = view->AddComponent<engine::ScrollView>();
    scroll->horizontal = true;
    scroll->vertical = false;
    Element* cards = view->CreateChild("Row");
    // Tied to the view's left edge with its pivot there, so the row grows to the right as cards
    // are added and the first card keeps its place.
    cards->SetAnchors({0, 0}, {0, 1});
    cards->pivot = {0, 0.5f};
    auto* layout = cards->AddComponent<engine::HorizontalLayoutGroup>();
    layout->spacing = GAP;
    layout->padding = {6, 6, 0, 0};
    layout->childAlignment = engine::ChildAlign::Center;
    // The row has no width of its own: it follows the cards, and that is what gives the scroll
    // view something to scroll.
    layout->fitToContent = true;
    scroll->content = cards;

    // Beside the Check, under the row.
    Element* nameRow = p.face->CreateChild("SoundName");
    // Starts at the grid's left edge and ends 340 short of the right one, which leaves the corner
    // to the Check: with a grid of 1416 it runs from -708 to 368.
    ui::Place(nameRow, {0.5f, 0.5f}, {-170, rowY - 20 - TILE.y * 0.5f - 16 - nameHeight * 0.5f}, {grid.x - 340, nameHeight});
    engine::TextInput* nameField = ui::NameField(nameRow, "NameField", IconId::Sound, grid.x - 340, 20, "...");

    auto* recorded = root->AddComponent<code::RecordedSounds>();
    record->onClick.AddListener([recorded] { recorded->Record(); });
    // Bound while the tree is being built, because RecordedSounds subscribes to the panel and the
    // name field in its Awake.
    recorded->Bind({.panel = p.panel,
                    .builtIn = group->GetComponent<ArgumentToggleGroup>(),
                    .row = cards,
                    .cardTemplate = engine::Prefab::Of<Element>([=] {
                      // A new card is made each time, owned by whoever runs the lambda. Its
                      // caption and picture stay empty until Fill sets them.
                      auto card = std::make_unique<Element>("Recorded");
                      SoundCard(card.get(), TILE, PICTURE, "", nullptr);
                      return card;
                    }),
                    .nameRow = nameRow,
                    .nameField = nameField,
                    .player = player});
    return root;
  });
}

engine::Prefab VisiblePopupTemplate() {
  return engine::Prefab::Of<code::ArgumentPanel>([] {
    std::unique_ptr<Element> root;
    Popup p = PopupBox("VisiblePopup", CommandFunction::Visible, {1100, 600}, root);
    Element* group = ChoiceGroup(p.face, "States", p.panel, "State", ArgumentToggleGroup::ArgumentType::Int);
    // State 0 shows the character, 1 hides it.
    const IconId eyes[2] = {IconId::Eye, IconId::EyeClosed};
    for (int s = 0; s < 2; ++s) {
      // The centres lie at -165 and 165. Grown to 1.06, a tile of 280 reaches about 148 to each
      // side, so the chosen one stays clear of the other.
      auto* choice = Choice(group, "State" + std::to_string(s), {(float(s) - 0.5f) * 330, 10}, {280, 280});
      ui::Icon(choice->element(), "Eye", eyes[s], 130)->element()->anchoredPosition = {0, 40};
      auto* me = Portrait(choice->element(), "Character", {0, -70}, 100, ProgrammedCharacter());
      if (s == 1) me->color = T::HIDDEN_CHARACTER;
    }
    return root;
  });
}

engine::Prefab EmotePopupTemplate() {
  return engine::Prefab::Of<code::ArgumentPanel>([] {
    std::unique_ptr<Element> root;
    Popup p = PopupBox("EmotePopup", CommandFunction::Emote, {1400, 820}, root);
    Element* group = ChoiceGroup(p.face, "Emotes", p.panel, "State", ArgumentToggleGroup::ArgumentType::Int);
    const std::vector<engine::TexturePtr> emotes = EmotePictures();
    constexpr int COLUMNS = 5;
    // Has to match the OffScale set in Choice; the tile size below is worked out from it.
    constexpr float OFF_SCALE = 0.92f;  // Choice's, while not chosen
    // Sized so that a tile still measures up to FingerSide once shrunk. If FingerSide gives back
    // 138 the tile is 150; if it gives 161 the tile is 175, which shrinks to 161 again.
    const float TILE = std::max(150.0f, ui::FingerSide(150 * OFF_SCALE) / OFF_SCALE);
    for (size_t i = 0; i < emotes.size(); ++i) {
      // The emote's index runs along rows of five. With tiles of 150, emote 7 is in column 2 of
      // row 1, at 40 across and 24 up. Two rows fit above the number row; a third would run into
      // it.
      const int col = int(i) % COLUMNS, row = int(i) / COLUMNS;
      auto* choice = Choice(group, "Emote" + std::to_string(i),
                            {(float(col) - 2) * (TILE + GAP) + 40, 200 - float(row) * (TILE + GAP)}, {TILE, TILE});
      Element* picture = choice->element()->CreateChild("Picture");
      picture->Stretch(20, 20, 20, 20);
      auto* image = ui::Decor(picture);
      image->texture = emotes[i];
      image->preserveAspect = true;
    }
    NumberRow(p.face, p.panel, "Time", IconId::Clock, -230);
    return root;
  });
}

engine::Prefab BroadcastPopupTemplate() {
  // The character sends, so it stands on the left and the choices fill "To".
  return BroadcastPairTemplate(CommandFunction::Broadcast, "BroadcastPopup", "To", true);
}

engine::Prefab WaitForBroadcastPopupTemplate() {
  // Here the character receives: the choices stand on the left and fill "From".
  return BroadcastPairTemplate(CommandFunction::WaitForBroadcast, "WaitForBroadcastPopup", "From", false);
}

code::ArgumentPopupManager* ArgumentPopups(Element* screen) {
  Element* layer = screen->CreateChild("ArgumentPopups");
  layer->Stretch();
  auto* manager = layer->AddComponent<code::ArgumentPopupManager>();
  // Over the whole screen; a press on the tint itself, beside the popup, closes it.
  auto* tint = ui::Backdrop(layer, T::DIM);
  tint->element()->name = "Tint";
  auto* outside = tint->element()->AddComponent<code::TapOutsideHandler>();
  // The manager sits on the layer that holds the tint, so the raw pointer lasts as long as the
  // listener can be called.
  outside->OnTapOutside.AddListener([manager] { manager->Close(); });
  manager->Bind({.Tint = tint->element(),
                 .MovementPopup = MovementPopupTemplate(),
                 .SayPopup = SayPopupTemplate(),
                 .WaitForTimePopup = WaitForTimePopupTemplate(),
                 .SoundPopup = SoundPopupTemplate(),
                 .RepeatPopup = RepeatPopupTemplate(),
                 .VisiblePopup = VisiblePopupTemplate(),
                 .EmotePopup = EmotePopupTemplate(),
                 .BroadcastPopup = BroadcastPopupTemplate(),
                 .WaitForBroadcastPopup = WaitForBroadcastPopupTemplate()});
  return manager;
}

}  // namespace content
