/*
 * Lists the child's own recordings as cards, puts a chosen one on the sound block and keeps names
 * and marks in step with the block. Binding a block rebuilds the cards with Fill and listens to
 * the block's string arguments. Choose and Record write through the panel, and the resulting
 * change event brings control back to Mark, which reads the choice from the block through Chosen.
 * The block's record is thus the one place the choice is kept. Bind has to run before Awake, which
 * subscribes through the references it sets.
 */
#include "code/RecordedSounds.h"

#include "code/ArgumentEditors.h"
#include "code/CommandNode.h"
#include "data/DataManager.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "recorder/RecorderMenu.h"
#include "shell/SaveFailed.h"

namespace code {

namespace {
const std::string RENAME_FAILED_MESSAGE = "The new name could not be saved. Please try again.";
}

void RecordedSounds::Bind(const Parts& parts) {
  m_panel = parts.panel;
  m_builtIn = parts.builtIn;
  m_row = parts.row;
  m_cardTemplate = parts.cardTemplate;
  m_nameRow = parts.nameRow;
  m_nameField = parts.nameField;
  m_player = parts.player;
}

void RecordedSounds::Awake() {
  if (ArgumentPanel* panel = m_panel.get())
    m_bound = panel->OnCommandNodeChanged.Subscribe(
        [this](ArgumentPanel*, const CommandChangedEventArgs& e) { Bound(e.commandNode); });
  if (engine::TextInput* field = m_nameField.get())
    m_named = field->onValueChanged.Subscribe([this](const std::string& name) {
      data::DataManager* store = data::DataManager::Instance;
      data::SoundPtr sound = store ? store->GetSound(Chosen()) : nullptr;
      // A name equal to the stored one ends here, so it causes no save.
      if (!sound || sound->name == name) return;
      sound->name = name;
      for (Card& card : m_cards)
        if (card.sound == sound->guid && card.button)
          if (auto* label = card.button->element()->GetComponentInChildren<engine::Text>(true)) label->SetText(name);
      shell::ShowIfSaveFailed(store->SaveSound(*sound), RENAME_FAILED_MESSAGE);
    });
}

void RecordedSounds::OnEnable() {
  ArgumentPanel* panel = m_panel.get();
  if (!panel || !panel->Command()) return;
  Fill();
  Mark();
}

void RecordedSounds::Bound(CommandNode* block) {
  // The old subscription goes before the null check, so a null block leaves no listener on the
  // former one.
  m_blockChanged = {};
  if (!block) return;
  Fill();
  // "None" is exempt because Choose writes it to "Text" itself, and that must not take a recording
  // off. RemoveString raises this same event for the recording argument, so the handler runs again
  // inside itself; by then the argument is gone and it only marks.
  m_blockChanged = block->StringValueChanged.Subscribe([this, block](CommandNode*, const ArgumentEventArgs<std::string>& e) {
    // A built-in sound chosen: the block no longer plays its recording.
    if (e.name == "Text" && e.value != "None" && !Chosen().IsEmpty()) block->RemoveString(data::RECORDING_ARG);
    if (e.name == "Text" || e.name == data::RECORDING_ARG) Mark();
  });
  Mark();
}

// A card for each kept sound, oldest first, after the record card.
void RecordedSounds::Fill() {
  data::DataManager* store = data::DataManager::Instance;
  engine::Element* row = m_row.get();
  if (!store || !row) return;
  for (Card& card : m_cards)
    if (card.button) card.button->element()->Destroy();
  m_cards.clear();
  for (const data::Guid& id : store->sortedSoundList) {
    data::SoundPtr sound = store->GetSound(id);
    // An id without a sound gets no card, so the cards' numbers have no gaps.
    if (!sound) continue;
    engine::Element* e = m_cardTemplate.Instantiate(row);
    e->name = "Recorded" + std::to_string(m_cards.size());
    if (engine::Element* picture = e->FindDeep("Picture"))
      if (auto* image = picture->GetComponent<engine::Image>()) image->texture = store->CreateSoundPicture(id);
    if (auto* label = e->GetComponentInChildren<engine::Text>(true)) label->SetText(sound->name);
    auto* button = e->GetComponent<engine::Button>();
    // The id is captured by value, since the loop's reference into the list must not be kept for a
    // later tap.
    if (button) button->onClick.AddListener([this, id] { Choose(id); });
    m_cards.push_back({id, button});
  }
}

void RecordedSounds::Record() {
  // The popup may be gone by the time the recorder answers, so the callback holds a Ref and tests
  // it. Fill comes before Choose so that the new sound has a card to mark.
  engine::Ref<RecordedSounds> self(this);
  recorder::RecorderMenu::Show([self](const data::SoundPtr& sound) {
    if (!self || !sound) return;
    self->Fill();
    self->Choose(sound->guid);
  });
}

void RecordedSounds::Choose(const data::Guid& id) {
  data::DataManager* store = data::DataManager::Instance;
  const data::DataManager::RecordedAudio* audio = store ? store->GetSoundAudio(id) : nullptr;
  ArgumentPanel* panel = m_panel.get();
  // Without audio nothing is written, and the block keeps its earlier choice.
  if (!audio || !panel) return;
  panel->SetString("Text", "None");  // what a build without recorded sounds plays: nothing
  panel->SetString(data::RECORDING_ARG, id.ToString());
  if (ArgumentToggleGroup* builtIn = m_builtIn.get()) builtIn->SetToggleState("None");
  if (engine::SoundPlayer* player = m_player.get())
    player->PlayOneShot(audio->clip);
  else
    engine::Audio::PlayOneShot(audio->clip);
}

data::Guid RecordedSounds::Chosen() const {
  ArgumentPanel* panel = m_panel.get();
  CommandNode* block = panel ? panel->Command() : nullptr;
  std::string text;
  if (!block || !block->GetString(data::RECORDING_ARG, text)) return {};
  // Text that does not parse counts as no recording.
  return data::Guid::Parse(text).value_or(data::Guid{});
}

void RecordedSounds::Mark() {
  const data::Guid chosen = Chosen();
  for (Card& card : m_cards)
    if (card.button) card.button->SetSelected(card.sound == chosen);
  data::DataManager* store = data::DataManager::Instance;
  // A block can name a sound the store no longer has; the name row is then hidden.
  data::SoundPtr sound = store && !chosen.IsEmpty() ? store->GetSound(chosen) : nullptr;
  if (engine::Element* row = m_nameRow.get()) row->SetActive(sound != nullptr);
  if (engine::TextInput* field = m_nameField.get(); field && sound) field->SetTextWithoutNotify(sound->name);
}

}  // namespace code
