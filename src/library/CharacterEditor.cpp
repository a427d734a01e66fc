#include "library/CharacterEditor.h"

#include "data/DataManager.h"
#include "draw/PixelEditor.h"
#include "engine/App.h"
#include "engine/Log.h"

namespace library {

void CharacterEditor::Bind(const Parts& parts) {
  frameImages.assign(parts.frameImages.begin(), parts.frameImages.end());
  frameNames.assign(parts.frameNames.begin(), parts.frameNames.end());
  nameEntry = parts.nameEntry;
  charPreview = parts.charPreview;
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
  openCharacter = character;
  if (nameEntry) nameEntry->SetTextWithoutNotify(character->name);
  engine::Log::Info("Loading character " + id.ToString());
  for (size_t i = 0; i < frameImages.size() && i < character->frames.size(); ++i) {
    if (!frameImages[i]) continue;
    engine::TexturePtr frame = store->GetTexture(character->frames[i]);
    frameImages[i]->texture = frame ? frame : engine::EmptyPicture();
  }
  if (charPreview) {
    charPreview->charData = character;
    charPreview->Apply();
  }
}

void CharacterEditor::OpenPixelEditor(int frame) {
  if (!openCharacter) return;
  // An edit in progress is committed first: the name is not lost behind the pixel editor.
  if (nameEntry && nameEntry->isFocused()) nameEntry->DeactivateInputField();
  draw::PixelEditor::Show(openCharacter, frame);
}

void CharacterEditor::ConfirmName() {
  data::DataManager* store = data::DataManager::Instance;
  if (!openCharacter || !nameEntry || !store) return;
  openCharacter->name = nameEntry->text();
  store->SaveCharacter(*openCharacter);
}

void CharacterEditor::OnEnable() {
  m_away = engine::App::GoingAway().Subscribe([this] {
    if (nameEntry && nameEntry->isFocused()) nameEntry->DeactivateInputField();
  });
}

}  // namespace library
