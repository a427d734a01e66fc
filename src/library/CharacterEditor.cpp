#include "library/CharacterEditor.h"

#include "data/DataManager.h"
#include "draw/PixelEditor.h"
#include "engine/App.h"
#include "engine/Log.h"
#include "shell/SaveFailed.h"

namespace library {

void CharacterEditor::Bind(const Parts& parts) {
  m_frameImages.assign(parts.frameImages.begin(), parts.frameImages.end());
  m_frameNames.assign(parts.frameNames.begin(), parts.frameNames.end());
  m_nameEntry = parts.nameEntry;
  m_charPreview = parts.charPreview;
}

void CharacterEditor::Show(const data::Guid& character) {
  Open();
  if (Instance) Instance->LoadCharacter(character);
}

void CharacterEditor::LoadCharacter(const data::Guid& id) {
  data::DataManager* store = data::DataManager::Instance;
  if (!store) return;
  data::CharacterPtr character = store->GetCharacter(id);
  if (!character) return;
  // A built-in character is not the user's to change: saving it would write a copy of it into
  // the user's characters under the built-in's own id.
  if (!store->customCharacters.count(id)) {
    engine::Log::Error("Built-in character " + id.ToString() + " cannot be edited");
    return;
  }
  m_openCharacter = character;
  if (m_nameEntry) m_nameEntry->SetTextWithoutNotify(character->name);
  engine::Log::Info("Loading character " + id.ToString());
  for (size_t i = 0; i < m_frameImages.size() && i < character->frames.size(); ++i) {
    if (!m_frameImages[i]) continue;
    engine::TexturePtr frame = store->GetTexture(character->frames[i]);
    m_frameImages[i]->texture = frame ? frame : engine::EmptyPicture();
  }
  if (m_charPreview) {
    m_charPreview->charData = character;
    m_charPreview->Apply();
  }
}

void CharacterEditor::OpenPixelEditor(int frame) {
  if (!m_openCharacter) return;
  // An edit in progress is committed first: the name is not lost behind the pixel editor.
  if (m_nameEntry && m_nameEntry->isFocused()) m_nameEntry->DeactivateInputField();
  draw::PixelEditor::Show(m_openCharacter, frame);
}

void CharacterEditor::ConfirmName() {
  data::DataManager* store = data::DataManager::Instance;
  if (!m_openCharacter || !m_nameEntry || !store) return;
  const std::string& text = m_nameEntry->text();
  // An emptied field keeps the name the character had: its card needs one.
  if (text.find_first_not_of(' ') == std::string::npos) {
    m_nameEntry->SetTextWithoutNotify(m_openCharacter->name);
    return;
  }
  m_openCharacter->name = text;
  shell::ShowIfSaveFailed(store->SaveCharacter(*m_openCharacter), SAVE_FAILED_MESSAGE);
}

void CharacterEditor::OnEnable() {
  m_away = engine::App::GoingAway().Subscribe([this] {
    if (m_nameEntry && m_nameEntry->isFocused()) m_nameEntry->DeactivateInputField();
  });
}

}  // namespace library
