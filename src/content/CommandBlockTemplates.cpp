/*
 * Builds the prefabs for the code editor's blocks, one for each command kind, and supplies the
 * icon and colour that the palette shares with them. A block is a face with an icon disc on the
 * left and, for kinds with arguments, a well holding displays; a Repeat also gets the parts that
 * surround its nested blocks. The CommandNode is created before the displays because each display
 * is bound to it, and the node itself is bound last. BlockSizes gives the blocks and their ghosts
 * the same measurements.
 */
#include "content/CommandBlockTemplates.h"

#include <memory>
#include <string>

#include "code/ArgDisplay.h"
#include "content/EmoteArt.h"
#include "content/UiKit.h"
#include "content/IconArt.h"
#include "content/SoundArt.h"
#include "content/Theme.h"
#include "content/UiKit.h"
#include "engine/Button.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/LayoutGroup.h"
#include "engine/Text.h"

namespace content {

using data::CommandFunction;
using engine::Element;
using engine::Vec2;
namespace T = Theme;

namespace {

constexpr float INSET = 14;
constexpr float REPEAT_RIGHT = 12;

// A block's sizes: the tablet's, with the disc and the well grown to a finger's size where the
// display asks more (a phone), the block around them with them.
struct BlockSizes {
  // Members are initialised in the order they are declared, and later ones read earlier ones, so
  // this order must be kept. The value is the extra size a finger needs over the plain disc, and
  // zero where the disc is already large enough.
  float grow = ui::FingerSide(T::BLOCK_ICON) - T::BLOCK_ICON;
  Vec2 block{T::BLOCK_SIZE.x + grow, T::BLOCK_SIZE.y + grow};
  float header = block.y;
  float disc = T::BLOCK_ICON + grow;
  float wellX = INSET + disc + INSET;
  // The well gets taller with grow but not wider: block.x and wellX both gain it, so it cancels
  // out and the width stays BLOCK_SIZE.x - BLOCK_ICON - 42, the 42 being three insets of 14.
  // Horizontal offsets in the displays can therefore be fixed numbers.
  Vec2 well{block.x - wellX - INSET, disc};
  float picture = well.y - 20;
  float spacing = ui::FingerGap(T::BLOCK_SPACING);
};

}  // namespace

// The switch has no default, so a compiler that checks enum switches can point out a kind that was
// left out. Null, or a value outside the enum, falls through to the plain block icon.
IconId BlockIcon(CommandFunction kind) {
  switch (kind) {
    case CommandFunction::StartOnPlay: return IconId::Flag;
    case CommandFunction::Move: return IconId::Footsteps;
    case CommandFunction::Say: return IconId::Speech;
    case CommandFunction::WaitForTime: return IconId::Clock;
    case CommandFunction::PlaySound: return IconId::Sound;
    case CommandFunction::Repeat: return IconId::Repeat;
    case CommandFunction::Visible: return IconId::Characters;
    case CommandFunction::Emote: return IconId::Smile;
    case CommandFunction::WaitForBroadcast: return IconId::Ear;
    case CommandFunction::Broadcast: return IconId::Broadcast;
    case CommandFunction::Null: break;
  }
  return IconId::Block;
}

namespace {

// Parts hang from the block's top-left corner, so a Repeat's header stays put as it grows.
void PlaceInHeader(Element* e, Vec2 centre, Vec2 size) {
  ui::Place(e, {0, 1}, centre, size);
  e->pivot = {0.5f, 0.5f};
}

engine::Text* WellText(Element* well, const std::string& name, const std::string& text, Vec2 size,
                       engine::TextAlign align = engine::TextAlign::MiddleCenter) {
  auto* label = ui::Label(well, name, text, size, T::FONT_BLOCK, T::TEXT, true, align);
  label->minFontSize = T::FONT_BLOCK_MIN;
  return label;
}

// The tap area that opens the block's popup and holds its displays.
Element* Well(Element* block) {
  const BlockSizes s;
  Element* well = block->CreateChild("Argument");
  PlaceInHeader(well, {s.wellX + s.well.x * 0.5f, -s.header * 0.5f}, s.well);
  auto* face = well->AddComponent<engine::Image>();
  face->color = T::BLOCK_WELL;
  face->cornerRadius = T::CORNER_SMALL;
  auto* button = well->AddComponent<engine::Button>();
  button->pressedScale = 1;  // a drag from the well drags the block; it must not stay shrunk
  return well;
}

// A seconds display: a small clock and the number.
code::ArgDisplay_WaitForTime* Seconds(Element* well, code::CommandNode* node, float x, const std::string& value) {
  const BlockSizes s;
  Element* group = well->CreateChild("Seconds");
  // The group is 120 wide: the clock covers -56 to -12 and the number -6 to 58, measured from its
  // centre. The display component sits on this group and not on the well, so a block can carry
  // another display beside it.
  ui::Place(group, {0.5f, 0.5f}, {x, 0}, {120, s.well.y});
  ui::Icon(group, "Clock", IconId::Clock, 44)->element()->anchoredPosition = {-34, 0};
  auto* time = WellText(group, "Time", value, {64, s.well.y - 12});
  time->element()->anchoredPosition = {26, 0};
  auto* display = group->AddComponent<code::ArgDisplay_WaitForTime>();
  display->Bind({.command = node, .timeDisplay = time});
  return display;
}

// One string serves as the element's name prefix and as the display's ArgumentName, so Broadcast
// passes "To" and WaitForBroadcast "From". The unknown face is both the first picture and the
// default texture.
code::ArgDisplay_Character* Face(Element* well, code::CommandNode* node, float x, const std::string& argument) {
  const BlockSizes s;
  Element* face = well->CreateChild(argument + "Face");
  ui::Place(face, {0.5f, 0.5f}, {x, 0}, {s.picture, s.picture});
  auto* picture = ui::Decor<engine::RawImage>(face);
  picture->texture = Icon(IconId::UnknownFace);
  auto* display = face->AddComponent<code::ArgDisplay_Character>();
  display->Bind({.command = node, .toggleDisplay = picture, .defaultTexture = Icon(IconId::UnknownFace),
                 .ArgumentName = argument});
  return display;
}

// The displays of each kind, each looking like the kind's default arguments.
void Displays(Element* block, code::CommandNode* node, CommandFunction kind) {
  const BlockSizes s;
  if (kind == CommandFunction::StartOnPlay) {
    // A marker: no arguments, no tap area.
    Element* go = block->CreateChild("Go");
    PlaceInHeader(go, {s.wellX + s.well.x * 0.5f, -s.header * 0.5f}, {s.picture, s.picture});
    ui::Decor(go)->texture = Icon(IconId::Play);
    return;
  }
  Element* well = Well(block);
  switch (kind) {
    case CommandFunction::Move: {
      auto* arrow = ui::Icon(well, "Direction", IconId::ArrowUp, s.picture);
      arrow->element()->anchoredPosition = {-70, 0};
      // The starting angle comes from the display's own conversion, so the template and the bound
      // display agree on what direction 0 looks like.
      arrow->element()->localRotation = code::ArgDisplay_Move::DirectionDegrees(0);
      auto* speed = ui::Icon(well, "Speed", IconId::SpeedSlow, s.picture);
      speed->element()->anchoredPosition = {70, 0};
      well->AddComponent<code::ArgDisplay_Move>()->Bind(
          {.command = node,
           .directionDisplay = arrow,
           .speedDisplay = speed,
           .speedSprites = {Icon(IconId::SpeedSlow), Icon(IconId::SpeedMedium), Icon(IconId::SpeedFast)}});
      break;
    }
    case CommandFunction::Say: {
      // The words and the seconds share the well without touching: the text box ends 135 units
      // short of the well's right edge, and the 120 wide group, centred 66 from that edge, begins
      // 126 short of it. Change these numbers together.
      auto* words = WellText(well, "Text", "", {s.well.x - 150, s.well.y - 12}, engine::TextAlign::MiddleLeft);
      words->element()->anchoredPosition = {-60, 0};
      well->AddComponent<code::ArgDisplay_Text>()->Bind({.command = node, .textDisplay = words});
      Seconds(well, node, s.well.x * 0.5f - 66, "3");
      break;
    }
    case CommandFunction::WaitForTime: {
      auto* time = WellText(well, "Time", "1", {s.well.x - 40, s.well.y - 12});
      well->AddComponent<code::ArgDisplay_WaitForTime>()->Bind({.command = node, .timeDisplay = time});
      break;
    }
    case CommandFunction::PlaySound: {
      // The sound's picture first; its name beside it, smaller, for the grown-ups.
      auto* picture = ui::Icon(well, "Sound", IconId::Sound, s.picture);
      picture->texture = NoSoundPicture();
      picture->element()->anchoredPosition = {-s.well.x * 0.5f + 20 + s.picture * 0.5f, 0};
      // The picture starts 20 units inside the well. Taking 60 plus the picture from the width and
      // shifting the centre by half of picture + 20 leaves 20 between picture and name, and 20 at
      // the right edge.
      auto* name = WellText(well, "Text", "None", {s.well.x - s.picture - 60, s.well.y - 30});
      name->fontSize = T::FONT_SMALL;
      name->color = T::TEXT_MUTED;
      name->element()->anchoredPosition = {(s.picture + 20) * 0.5f, 0};
      well->AddComponent<code::ArgDisplay_Sound>()->Bind({.command = node,
                                                         .soundDisplay = picture,
                                                         .nameDisplay = name,
                                                         .soundSprites = SoundPictures(),
                                                         .noSoundSprite = NoSoundPicture()});
      break;
    }
    case CommandFunction::Repeat: {
      WellText(well, "Times", "x", {60, s.well.y - 12})->element()->anchoredPosition = {-60, 0};
      // The repeat count uses the same display class as the seconds of a wait; only the "x" in
      // front marks it as a count.
      auto* time = WellText(well, "Time", "1", {120, s.well.y - 12});
      time->element()->anchoredPosition = {20, 0};
      well->AddComponent<code::ArgDisplay_WaitForTime>()->Bind({.command = node, .timeDisplay = time});
      break;
    }
    case CommandFunction::Visible: {
      auto* eye = ui::Icon(well, "State", IconId::Eye, s.picture);
      well->AddComponent<code::ArgDisplay_Visible>()->Bind(
          {.command = node, .toggleDisplay = eye, .onSprite = Icon(IconId::Eye), .offSprite = Icon(IconId::EyeClosed)});
      break;
    }
    case CommandFunction::Emote: {
      auto* emote = ui::Icon(well, "State", IconId::Smile, s.picture);
      const std::vector<engine::TexturePtr> emotes = EmotePictures();
      // front() needs at least one emote picture; an empty list would be undefined behaviour here.
      emote->texture = emotes.front();
      emote->element()->anchoredPosition = {-70, 0};
      well->AddComponent<code::ArgDisplay_Emote>()->Bind(
          {.command = node, .toggleDisplay = emote, .emoteSprites = emotes});
      Seconds(well, node, 80, "3");
      break;
    }
    case CommandFunction::Broadcast: {
      ui::Icon(well, "To", IconId::ArrowRight, 60)->element()->anchoredPosition = {-60, 0};
      Face(well, node, 40, "To");
      break;
    }
    case CommandFunction::WaitForBroadcast: {
      Face(well, node, -40, "From");
      ui::Icon(well, "From", IconId::ArrowRight, 60)->element()->anchoredPosition = {60, 0};
      break;
    }
    // StartOnPlay has already returned above, and Null keeps an empty well.
    case CommandFunction::StartOnPlay:
    case CommandFunction::Null: break;
  }
}

// A Repeat grows around its nested blocks: the holder below the header lays them out, the
// backing behind them takes the colour of the Repeat's depth, the connector runs down the rail.
void RepeatParts(Element* block) {
  const BlockSizes s;
  Element* backing = block->CreateChild("Backing");
  // The insets are left, bottom, right and top. The rail, foot and right margin reappear in the
  // holder's padding below, so that the backing frames the nested blocks; change them in both
  // places.
  backing->Stretch(T::REPEAT_RAIL, T::REPEAT_FOOT, REPEAT_RIGHT, s.header);
  auto* fill = backing->AddComponent<engine::Image>();  // takes presses: the body scrolls the code
  fill->color = T::BLOCK_BACKING_EVEN;
  fill->cornerRadius = T::CORNER_SMALL;
  backing->SetActive(false);

  Element* connector = block->CreateChild("Connector");
  connector->SetAnchors({0, 0}, {0, 1});
  connector->pivot = {0.5f, 0.5f};
  const float top = s.header - 4, bottom = 12;
  // The anchors span the block's full height, so a negative size shortens the bar and the offset
  // moves it between its unequal ends. With a header of 100 and a block 300 tall, the size is -108
  // and the offset -42: the bar is 192 long, from 12 above the bottom to 4 above the header's
  // lower edge.
  connector->sizeDelta = {12, -(top + bottom)};
  connector->anchoredPosition = {T::REPEAT_RAIL * 0.5f, (bottom - top) * 0.5f};
  ui::Decor(connector, T::BLOCK_RAIL, 6);
  connector->SetActive(false);

  Element* holder = block->CreateChild("BlockHolder");
  // The height starts at 0 and the width at the two side paddings alone; the layout group then
  // fits both to the nested blocks.
  ui::Place(holder, {0, 1}, {0, -s.header}, {T::REPEAT_RAIL + REPEAT_RIGHT, 0});
  auto* list = holder->AddComponent<engine::VerticalLayoutGroup>();
  list->padding = {T::REPEAT_RAIL, REPEAT_RIGHT, s.spacing, T::REPEAT_FOOT};
  list->spacing = s.spacing;
  list->fitToContent = true;
  list->fitCrossToContent = true;
}

}  // namespace

// Related kinds share a colour, and Null or an unknown value gets the neutral one. The palette
// calls this too, so an entry matches the block it makes.
engine::Color32 BlockColor(CommandFunction kind) {
  switch (kind) {
    case CommandFunction::StartOnPlay: return T::BLOCK_START;
    case CommandFunction::Move:
    case CommandFunction::Visible: return T::BLOCK_MOTION;
    case CommandFunction::Say:
    case CommandFunction::Emote: return T::BLOCK_LOOKS;
    case CommandFunction::PlaySound: return T::BLOCK_SOUND;
    case CommandFunction::WaitForTime:
    case CommandFunction::Repeat: return T::BLOCK_CONTROL;
    case CommandFunction::WaitForBroadcast:
    case CommandFunction::Broadcast: return T::BLOCK_MESSAGE;
    case CommandFunction::Null: break;
  }
  return T::NEUTRAL;
}

// The ghost has the plain block size and the same top left pivot as a block. It carries no
// CommandNode, so it is only a picture and never a command.
engine::Prefab GhostTemplate() {
  return engine::Prefab::Of<void>([] {
    const BlockSizes s;
    auto ghost = std::make_unique<Element>("Ghost");
    ui::Place(ghost.get(), {0, 1}, {0, 0}, s.block);
    ghost->pivot = {0, 1};
    ui::Decor(ghost.get(), T::GHOST, T::BLOCK_CORNER);
    auto* edge = ghost->AddComponent<engine::Outline>();
    edge->effectColor = T::GHOST_EDGE;
    edge->effectDistance = {3, -3};
    return ghost;
  });
}

engine::Prefab CommandBlockTemplate(CommandFunction kind) {
  return engine::Prefab::Of<code::CommandNode>([kind] {
    const BlockSizes s;
    auto block = std::make_unique<Element>(code::CommandFunctionName(kind) + "Block");
    // A Repeat starts at this size as well, which is just its header, since its holder is still
    // empty.
    ui::Place(block.get(), {0, 1}, {0, 0}, s.block);
    block->pivot = {0, 1};
    auto* face = block->AddComponent<engine::Image>();
    face->color = BlockColor(kind);
    face->cornerRadius = T::BLOCK_CORNER;
    block->AddComponent<engine::Shadow>()->SetEnabled(false);  // shown while dragged
    auto* node = block->AddComponent<code::CommandNode>();

    if (kind == CommandFunction::Repeat) RepeatParts(block.get());
    Element* disc = block->CreateChild("IconDisc");
    PlaceInHeader(disc, {INSET + s.disc * 0.5f, -s.header * 0.5f}, {s.disc, s.disc});
    ui::Decor(disc, T::PANEL, s.disc * 0.5f);
    ui::Icon(disc, "Icon", BlockIcon(kind), s.disc * 0.74f);
    Displays(block.get(), node, kind);

    // Only the function is set; the other fields keep the defaults of CommandData, which the
    // displays above are drawn to match. A change to those defaults needs the same change there.
    data::CommandData record;
    record.function = kind;
    node->Bind({.ghostTemplate = GhostTemplate(),
                .commandData = record,
                .backingColors = {T::BLOCK_BACKING_EVEN, T::BLOCK_BACKING_ODD}});
    return block;
  });
}

code::BlockTemplates CommandBlockTemplates() {
  code::BlockTemplates out;
  // Walking the enum by number relies on StartOnPlay being the first kind, Broadcast the last, and
  // the values between them having no gaps. The palette in the code editor looks its kinds up with
  // at() under the same resource names, so a kind added outside this range would have no entry to
  // find.
  for (int k = int(CommandFunction::StartOnPlay); k <= int(CommandFunction::Broadcast); ++k) {
    const auto kind = CommandFunction(k);
    out.emplace(code::BlockResourceName(kind), CommandBlockTemplate(kind));
  }
  return out;
}

}  // namespace content
