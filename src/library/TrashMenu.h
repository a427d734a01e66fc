#pragma once
// The trash of one library, of the story list or of one story's scenes: the last deletions as
// cards, newest first, each with a big Undo that brings the document back to its place. A
// dialog over the screen that opened it, which hears of each document brought back.
#include <functional>
#include <vector>

#include "data/DocumentModel.h"
#include "data/Trash.h"
#include "engine/Element.h"
#include "engine/Object.h"
#include "engine/Prefab.h"
#include "shell/FileIcon.h"
#include "shell/Menu.h"

namespace library {

class TrashMenu : public shell::Menu<TrashMenu> {
 public:
  static constexpr const char* TYPE_NAME = "TrashMenu";

  struct Parts {
    engine::Element* box = nullptr;        // springs when the trash opens
    engine::Element* row = nullptr;        // the cards of the deleted documents
    engine::Prefab cardTemplate;           // root carries a shell::FileIcon; its select button is Undo
    engine::Element* emptyNote = nullptr;  // shown while nothing of the kind is in the trash
  };
  void Bind(const Parts& parts);

  // Opens the trash on the deletions of `kind` (for scenes, those of `story`); `restored` runs
  // after each one came back.
  static void Show(data::TrashKind kind, std::function<void()> restored, const data::Guid& story = {});
  // The Undo of a card: the document comes back and its card goes.
  void Undo(engine::Ref<shell::FileIcon> card, const data::Guid& id);

  const std::vector<engine::Ref<shell::FileIcon>>& Cards() const { return m_cards; }

 private:
  void Load();
  void ShowEmptyNote();

  engine::Ref<engine::Element> m_box;
  engine::Ref<engine::Element> m_row;
  engine::Prefab m_cardTemplate;
  engine::Ref<engine::Element> m_emptyNote;
  data::TrashKind m_kind = data::TrashKind::Character;
  data::Guid m_story;                // per showing, as the restored action
  std::function<void()> m_restored;
  std::vector<engine::Ref<shell::FileIcon>> m_cards;
};

}  // namespace library
