#pragma once
// A library of characters, backgrounds or recorded sounds as a row of cards after the "+" card. Browsing (from
// the main menu) creates, duplicates, edits and deletes documents; in select mode (a story or
// scene is being edited) every card offers only its select button, and choosing a card fills
// a character slot of the open story or sets the background of the open scene. A character
// already in the story is not taken twice: the cast choice shows where it is. A tap on a
// card's picture chooses it in select mode and otherwise opens it as its edit button does.
// Built-in documents can be duplicated and chosen, never edited or deleted.
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "data/DocumentModel.h"
#include "engine/Element.h"
#include "engine/Object.h"
#include "engine/Prefab.h"
#include "engine/Routine.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"
#include "library/CardAnimations.h"
#include "shell/DialogPictures.h"
#include "shell/FileIcon.h"
#include "shell/Menu.h"

namespace library {

class AssetBrowser : public shell::Menu<AssetBrowser> {
 public:
  static constexpr const char* TYPE_NAME = "AssetBrowser";
  static constexpr float SCROLL_BACK_SPEED = 5000;  // units a second
  static constexpr float SCROLL_BACK_MAX = 0.5f;    // seconds, however far the row has gone
  static constexpr float NEW_CARD_PUNCH = 0.1f;
  static constexpr float NEW_CARD_PUNCH_TIME = 0.2f;

  struct Parts {
    engine::Text* headerText = nullptr;
    engine::Element* folderTransform = nullptr;  // the row; its first child is the "+" card
    engine::Prefab fileTemplate;                 // root carries a shell::FileIcon
    engine::ScrollView* scrollRect = nullptr;
    engine::Element* blocker = nullptr;          // takes every tap while a card goes away
    std::vector<engine::Element*> headerIcons;   // by library: characters, backgrounds, sounds
  };
  void Bind(const Parts& parts);

  static void Show(data::FileType fileType);
  void LoadAssets();

  void CreateNew();  // the "+" card
  // A copy of `source`, or with none a new document, which then opens in its editor at once.
  void CreateNewCharacterFile(const data::CharacterPtr& source);
  void CreateNewBackgroundFile(const data::BackgroundPtr& source);
  void Edit(engine::Ref<shell::FileIcon> file, const data::Guid& id);
  void TryDeleteCharacter(engine::Ref<shell::FileIcon> file, const data::CharacterPtr& character);
  void TryDeleteBackground(engine::Ref<shell::FileIcon> file, const data::BackgroundPtr& bg);
  // Sounds: the "+" card records one; a card's picture plays it; no editor.
  void CreateNewSoundFile(const data::SoundPtr& source);
  void TryDeleteSound(engine::Ref<shell::FileIcon> file, const data::SoundPtr& sound);
  void PlaySound(const data::Guid& sound);
  void SelectCharacter(const data::Guid& guid);
  void SelectBackground(const data::Guid& guid);
  // The library's trash; a document brought back from it gets its card again.
  void OpenTrash();
  // Leaves the library; a background choice that was to go on to the scene editor is dropped.
  void OnBackPressed() override;

  // The cards in row order.
  std::vector<shell::FileIcon*> Cards() const;
  engine::Text* HeaderText() const { return m_headerText.get(); }
  shell::FileIcon* LastEditedFile() const { return m_lastEditedFile.get(); }

  // A background card holds its picture only while it is in sight (the row's cull tells).
  void CardInSight(engine::Element* card, bool shown);

  void OnEnable() override;  // refreshes the card edited last
  void OnDisable() override;

 private:
  void LoadCharacters();
  void LoadBackgrounds();
  void LoadSounds();
  shell::FileIcon* NewCard();
  // Edit and delete for the user's own documents only; in select mode the select button alone,
  // and the chosen document marked.
  void ShowButtons(shell::FileIcon* card, bool builtIn, bool selectMode, bool chosen, shell::FileIcon::Actions actions);
  void ShowCharacter(shell::FileIcon* card, const data::CharacterPtr& character, bool builtIn);
  void ShowBackground(shell::FileIcon* card, const data::BackgroundPtr& bg, bool builtIn);
  void ShowSound(shell::FileIcon* card, const data::SoundPtr& sound);
  engine::Routine WaitForNewCard(engine::Ref<shell::FileIcon> card);
  // A new card shown in its place, first after the "+" card.
  static void Arrive(shell::FileIcon* card);
  engine::Routine WaitForDelete(engine::Ref<shell::FileIcon> card);
  // A document used in a story is refused with `refusal`; otherwise `question` is asked and on
  // "Yes" `remove` runs, and the card goes when it succeeded; when it failed the child is told.
  // `pictures` are the document's first, then what uses it: the refusal shows them all, the
  // question the document.
  void ConfirmDelete(engine::Ref<shell::FileIcon> file, bool used, const char* refusal, const char* question,
                     std::vector<shell::DialogPicture> pictures, std::function<bool()> remove);
  static void Leave();

  engine::Ref<engine::Text> m_headerText;
  engine::Ref<engine::Element> m_folderTransform;
  engine::Prefab m_fileTemplate;
  engine::Ref<engine::ScrollView> m_scrollRect;
  engine::Ref<engine::Element> m_blocker;
  engine::Ref<shell::FileIcon> m_lastEditedFile;
  data::Guid m_lastEditedFileID;
  std::optional<uint64_t> m_broughtInWhenLoaded;  // the store's count of imported documents

  std::vector<engine::Ref<engine::Element>> m_headerIcons;
  std::unordered_map<const shell::FileIcon*, data::BackgroundPtr> m_backgroundOf;  // by card
  LeavingCards m_leaving;
  std::vector<engine::Ref<shell::FileIcon>> m_arriving;  // new cards hidden while the row scrolls back
};

}  // namespace library
