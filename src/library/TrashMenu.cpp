/*
 * Lists the deleted documents of one kind as cards and brings a document back when its card is
 * chosen. The parts from Bind must be in place before Show, which stores the kind, story and
 * callback that Load and Undo then read. Load rebuilds the card list from the store, and Undo
 * takes single cards out of it again.
 */
#include "library/TrashMenu.h"

#include <algorithm>

#include "data/DataManager.h"
#include "library/CardAnimations.h"
#include "shell/DialogParts.h"
#include "shell/MessageMenu.h"

namespace library {

void TrashMenu::Bind(const Parts& parts) {
  m_box = parts.box;
  m_row = parts.row;
  m_cardTemplate = parts.cardTemplate;
  m_emptyNote = parts.emptyNote;
}

void TrashMenu::Show(data::TrashKind kind, std::function<void()> restored, const data::Guid& story) {
  Open();
  TrashMenu* menu = Instance;
  if (!menu) return;
  menu->m_kind = kind;
  menu->m_story = story;
  menu->m_restored = std::move(restored);
  shell::dialog::Punch(menu->m_box.get());
  // Comes last because Load filters by the kind and story set above.
  menu->Load();
}

void TrashMenu::Load() {
  // Old cards go first, so a second showing does not add to the cards of the one before.
  for (auto& card : m_cards)
    if (card) card->element()->Destroy();
  m_cards.clear();
  data::DataManager* store = data::DataManager::Instance;
  if (store && m_row)
    for (const data::Trash::Entry& entry : store->GetTrash(m_kind)) {
      if (m_kind == data::TrashKind::Scene && entry.story != m_story) continue;
      auto* card = m_cardTemplate.InstantiateAs<shell::FileIcon>(m_row.get());
      if (!card) continue;
      card->SetPicture(store->CreateTrashPicture(entry));
      card->SetName(entry.name);
      for (engine::Button* button : {card->EditButton(), card->DuplicateButton(), card->DeleteButton()})
        if (button) button->element()->SetActive(false);
      card->SetSelectable(true);
      engine::Ref<shell::FileIcon> self = card;
      // Copied into the action, because entry is only a reference inside this loop.
      const data::Guid id = entry.id;
      card->SetActions({.select = [this, self, id] { Undo(self, id); }});
      m_cards.emplace_back(card);
    }
  ShowEmptyNote();
}

void TrashMenu::ShowEmptyNote() {
  if (m_emptyNote) m_emptyNote->SetActive(m_cards.empty());
}

void TrashMenu::Undo(engine::Ref<shell::FileIcon> card, const data::Guid& id) {
  data::DataManager* store = data::DataManager::Instance;
  if (!store) return;
  // A failed restore leaves the card in the list and does not run m_restored.
  if (!store->RestoreFromTrash(id)) {
    std::vector<shell::DialogPicture> pictures;
    if (card) pictures.push_back({card->Picture(), card->Name()});
    shell::MessageMenu::Show("This one could not be brought back.", "OK", pictures);
    return;
  }
  // The card leaves the list before its removal routine has finished, so undoing the last one
  // shows the empty note without waiting for it.
  m_cards.erase(std::remove(m_cards.begin(), m_cards.end(), card), m_cards.end());
  if (card) StartRoutine(WaitForCardRemoval(card->element()));
  ShowEmptyNote();
  if (m_restored) m_restored();
}

}  // namespace library
