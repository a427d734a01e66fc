/*
 * Keeps the pictures and texts on a block in step with its argument values. The base class holds
 * the bound block and its three subscriptions; each kind turns values into a texture, a turn or a
 * text. Values arrive two ways: Init reads them from the block on a new binding or on DataChanged,
 * and the value-changed handlers react to one written argument. An argument the block does not
 * have leaves the display as it was.
 */
#include "code/ArgDisplay.h"

#include <algorithm>

#include "data/DataManager.h"

namespace code {

// --- base --------------------------------------------------------------------------------------

void ArgDisplay::Awake() {
  // Link only stored the pointer, so the events are hooked up here. Init is not called, which
  // leaves the template's look in place until DataChanged.
  if (m_command) Subscribe();
}

void ArgDisplay::OnDestroy() {
  // The handlers capture this, so they have to be dropped before the display goes away.
  Unsubscribe();
  m_command = nullptr;
}

void ArgDisplay::SetCommand(CommandNode* value) {
  // Binding the same block again does not read its values again.
  if (m_command.get() == value) return;
  // Must come before m_command changes, so that the old block's events stop reaching a display
  // that now shows another block.
  Unsubscribe();
  m_command = value;
  // With null the display stays unbound and keeps showing the last values.
  if (!value) return;
  Subscribe();
  Init(value);
}

void ArgDisplay::Subscribe() {
  CommandNode* block = m_command.get();
  if (!block) return;
  // Reads through m_command, not the sender. The reference can be empty, which is why the kinds
  // that use Init's argument test it for null.
  m_dataChanged = block->DataChanged.Subscribe([this](CommandNode*) { Init(m_command.get()); });
  m_intChanged = block->IntValueChanged.Subscribe(
      [this](CommandNode* sender, const ArgumentEventArgs<int>& e) { M_command_IntValueChanged(sender, e); });
  m_stringChanged = block->StringValueChanged.Subscribe(
      [this](CommandNode* sender, const ArgumentEventArgs<std::string>& e) { Command_StringValueChanged(sender, e); });
}

void ArgDisplay::Unsubscribe() {
  m_dataChanged.Reset();
  m_intChanged.Reset();
  m_stringChanged.Reset();
}

// Empty defaults, so that a kind overrides only the events it needs: Emote takes ints, Text takes
// strings.
void ArgDisplay::Init(CommandNode*) {}
void ArgDisplay::M_command_IntValueChanged(CommandNode*, const ArgumentEventArgs<int>&) {}
void ArgDisplay::Command_StringValueChanged(CommandNode*, const ArgumentEventArgs<std::string>&) {}

namespace {

// The picture of `sprites[index]`; false (nothing changed) outside the list.
bool ShowSprite(engine::Image* image, const std::vector<engine::TexturePtr>& sprites, int index) {
  // With three sprites, an index of -1 or 3 keeps the current picture.
  if (!image || index < 0 || index >= int(sprites.size())) return false;
  image->texture = sprites[size_t(index)];
  return true;
}

// Adds up the local turns from the element to its root; null gives 0.
float WorldRotation(const engine::Element* e) {
  float r = 0;
  for (; e; e = e->parent()) r += e->localRotation;
  return r;
}

}  // namespace

// --- character ---------------------------------------------------------------------------------

void ArgDisplay_Character::Bind(const Parts& parts) {
  Link(parts.command);
  m_toggleDisplay = parts.toggleDisplay;
  m_defaultTexture = parts.defaultTexture;
  m_argumentName = parts.ArgumentName;
}

void ArgDisplay_Character::Init(CommandNode* command) {
  std::string value;
  if (command && command->GetString(m_argumentName, value)) UpdateWith(value);
}

void ArgDisplay_Character::Command_StringValueChanged(CommandNode*, const ArgumentEventArgs<std::string>& e) {
  if (e.name == m_argumentName) UpdateWith(e.value);
}

void ArgDisplay_Character::UpdateWith(const std::string& value) {
  data::DataManager* store = data::DataManager::Instance;
  engine::RawImage* image = m_toggleDisplay.get();
  if (!store || !image) return;
  // The default stands unless every test below passes, so a cleared or unknown character replaces
  // the earlier picture and does not leave it behind.
  engine::TexturePtr picture = m_defaultTexture;
  data::Guid id;
  const data::StoryPtr& story = data::DataManager::OpenStory;
  // The id must also be in the open story's cast: a character that the library still holds but the
  // story does not list shows the default picture. The story is tested for null before its list is
  // searched.
  if (data::ExtensionMethods::TryParseGuid(value, id) && story &&
      std::find(story->characters.begin(), story->characters.end(), id) != story->characters.end())
    if (data::CharacterPtr character = store->GetCharacter(id))
      if (engine::TexturePtr frame = store->GetTexture(character->frames[0])) picture = frame;
  image->texture = picture;
}

// --- emote -------------------------------------------------------------------------------------

void ArgDisplay_Emote::Bind(const Parts& parts) {
  Link(parts.command);
  m_toggleDisplay = parts.toggleDisplay;
  m_emoteSprites = parts.emoteSprites;
}

void ArgDisplay_Emote::Init(CommandNode* command) {
  int state = 0;
  if (command && command->GetInt("State", state)) Show(state);
}

void ArgDisplay_Emote::M_command_IntValueChanged(CommandNode*, const ArgumentEventArgs<int>& e) {
  if (e.name == "State") Show(e.value);
}

void ArgDisplay_Emote::Show(int state) { ShowSprite(m_toggleDisplay.get(), m_emoteSprites, state); }

// --- move --------------------------------------------------------------------------------------

void ArgDisplay_Move::Bind(const Parts& parts) {
  Link(parts.command);
  m_directionDisplay = parts.directionDisplay;
  m_speedDisplay = parts.speedDisplay;
  m_speedSprites = parts.speedSprites;
}

void ArgDisplay_Move::Init(CommandNode* command) {
  if (!command) return;
  int value = 0;
  if (command->GetInt("Direction", value)) ShowDirection(value);
  if (command->GetInt("Speed", value)) ShowSpeed(value);
}

void ArgDisplay_Move::M_command_IntValueChanged(CommandNode*, const ArgumentEventArgs<int>& e) {
  if (e.name == "Direction") ShowDirection(e.value);
  else if (e.name == "Speed") ShowSpeed(e.value);
}

// The parents' turns are subtracted because they are added again when the arrow is drawn.
// Direction 2 means 90 degrees; on a block tilted by 5 the local turn becomes 85, which gives 90
// on screen. The tilt is read only when a direction is shown.
void ArgDisplay_Move::ShowDirection(int direction) {
  engine::Image* arrow = m_directionDisplay.get();
  if (!arrow) return;
  // In world terms: the arrow points the way the character walks even on a tilted block.
  arrow->element()->localRotation = DirectionDegrees(direction) - WorldRotation(arrow->element()->parent());
}

void ArgDisplay_Move::ShowSpeed(int speed) { ShowSprite(m_speedDisplay.get(), m_speedSprites, speed); }

// --- text --------------------------------------------------------------------------------------

void ArgDisplay_Text::Bind(const Parts& parts) {
  Link(parts.command);
  m_textDisplay = parts.textDisplay;
}

void ArgDisplay_Text::Init(CommandNode* command) {
  std::string value;
  if (command && m_textDisplay && command->GetString("Text", value)) m_textDisplay->SetText(value);
}

void ArgDisplay_Text::Command_StringValueChanged(CommandNode*, const ArgumentEventArgs<std::string>& e) {
  if (m_textDisplay) m_textDisplay->SetText(e.value);
}

// --- sound -------------------------------------------------------------------------------------

void ArgDisplay_Sound::Bind(const Parts& parts) {
  Link(parts.command);
  m_soundDisplay = parts.soundDisplay;
  m_nameDisplay = parts.nameDisplay;
  m_soundSprites = parts.soundSprites;
  m_noSoundSprite = parts.noSoundSprite;
}

void ArgDisplay_Sound::Init(CommandNode*) { Show(); }

void ArgDisplay_Sound::Command_StringValueChanged(CommandNode*, const ArgumentEventArgs<std::string>& e) {
  // Either argument can change the result, so Show reads both from the block and does not use
  // e.value alone.
  if (e.name == "Text" || e.name == data::RECORDING_ARG) Show();
}

// A recording found in the library wins over the name in "Text". An id that does not parse or is
// not found falls back to that name.
void ArgDisplay_Sound::Show() {
  CommandNode* command = Command();
  if (!command) return;
  std::string name, recording;
  const bool named = command->GetString("Text", name);
  command->GetString(data::RECORDING_ARG, recording);
  data::DataManager* store = data::DataManager::Instance;
  const std::optional<data::Guid> id = data::Guid::Parse(recording);
  data::SoundPtr sound = store && id ? store->GetSound(*id) : nullptr;
  engine::Image* image = m_soundDisplay.get();
  if (sound) {
    // The picture is created only when the recording differs from the one shown, so other changes
    // to the block do not make it again.
    if (image && m_pictured != sound->guid) image->texture = store->CreateSoundPicture(sound->guid);
    m_pictured = sound->guid;
    name = sound->name;
  } else if (!named) {
    return;  // a new block shows its template's look until it has arguments
  } else if (image) {
    // Forgets the recording, since its picture is being replaced. Otherwise going from a recording
    // to a named sound and back to the same recording would skip setting the picture.
    m_pictured = {};
    auto it = m_soundSprites.find(name);
    image->texture = it == m_soundSprites.end() ? m_noSoundSprite : it->second;
  }
  if (engine::Text* text = m_nameDisplay.get()) text->SetText(name);
}

// --- visible -----------------------------------------------------------------------------------

void ArgDisplay_Visible::Bind(const Parts& parts) {
  Link(parts.command);
  m_toggleDisplay = parts.toggleDisplay;
  m_onSprite = parts.onSprite;
  m_offSprite = parts.offSprite;
}

void ArgDisplay_Visible::Init(CommandNode* command) {
  int state = 0;
  if (command && command->GetInt("State", state)) Show(state);
}

void ArgDisplay_Visible::M_command_IntValueChanged(CommandNode*, const ArgumentEventArgs<int>& e) {
  if (e.name == "State") Show(e.value);
}

void ArgDisplay_Visible::Show(int state) {
  // Every int maps to one of the two pictures, so no range check is needed.
  if (engine::Image* image = m_toggleDisplay.get()) image->texture = state == 1 ? m_offSprite : m_onSprite;
}

// --- seconds -----------------------------------------------------------------------------------

void ArgDisplay_WaitForTime::Bind(const Parts& parts) {
  Link(parts.command);
  m_timeDisplay = parts.timeDisplay;
}

void ArgDisplay_WaitForTime::Init(CommandNode* command) {
  int value = 0;
  // A wait of 3 shows as "3", without a unit.
  if (command && m_timeDisplay && command->GetInt("Time", value)) m_timeDisplay->SetText(std::to_string(value));
}

void ArgDisplay_WaitForTime::M_command_IntValueChanged(CommandNode*, const ArgumentEventArgs<int>& e) {
  if (e.name == "Time" && m_timeDisplay) m_timeDisplay->SetText(std::to_string(e.value));
}

}  // namespace code
