#pragma once
// The scene editor: one scene of a story on its background's 13 x 13 grid, with a slot per
// story character. A character is dragged from its slot onto a cell, from cell to cell, or off
// the grid to take it out of the scene; each drop is recorded in the scene's actor entry and
// saved at once. Every drag has a tap alternative: a tap on a character (its slot or its token)
// picks it, a tap on a cell then puts it there as a drop would, and a tap on its slot, which
// then shows a homeward arrow, takes it off the grid as a drop beside it would. From here a character's
// program opens in the code editor, the background library changes the background, and the
// scene plays in the story player.
#include <functional>
#include <string>
#include <vector>

#include "data/DocumentModel.h"
#include "draw/TileCanvas.h"
#include "engine/Button.h"
#include "engine/DragHandler.h"
#include "engine/Event.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Prefab.h"
#include "engine/Text.h"
#include "shell/Menu.h"
#include "staging/DragToken.h"

namespace staging {

class SceneEditor : public shell::Menu<SceneEditor>, public engine::IPointerClickHandler {
 public:
  static constexpr const char* TYPE_NAME = "SceneEditor";
  static constexpr float PICKED_SCALE = 1.08f;  // a picked slot stands out of the row
  static constexpr float PLACED_PUNCH = 0.25f;  // a character put by a tap bounces where it landed
  static constexpr float PLACED_PUNCH_TIME = 0.3f;
  static constexpr int GRID_CELLS = data::GRID_SIZE;
  static inline const std::string SAVE_FAILED_MESSAGE = "Your scene could not be saved. Please try again.";

  // Where the editor reaches screens it cannot name itself. Filled by its template; the
  // template hides the control of a route left empty.
  struct Routes {
    std::function<void()> backgroundLibrary;  // the asset browser choosing a background
  };

  // One character slot as the template makes it.
  struct Slot {
    engine::Element* element = nullptr;        // takes the drag: its DragHandler, its Shadow
    engine::Image* portrait = nullptr;         // shows the character's first standing frame
    engine::CanvasGroup* placedDim = nullptr;  // on the portrait, enabled while it is on the grid
    engine::Element* emptyMark = nullptr;      // shown while the slot holds no character
    engine::Element* pickedMark = nullptr;     // the ring shown while a tap has picked it
    engine::Element* homeMark = nullptr;       // shown while a picked character is on the grid
  };

  struct Parts {
    engine::Text* title = nullptr;  // may be absent
    draw::TileCanvas* background = nullptr;
    std::vector<Slot> characters;
    std::vector<engine::Button*> codeButtons;
    engine::Prefab characterTokenTemplate;  // root carries a DragToken and its Image
    engine::Element* cellMarker = nullptr;  // child of the grid: outlines the cell under a dragged token
    Routes routes;
  };
  void Bind(const Parts& parts);

  // --- what the screen holds (tests and the look) ---
  const data::StoryPtr& Story() const { return m_story; }
  const data::ScenePtr& Scene() const { return m_scene; }
  // The tokens on the grid or being dragged, in creation order.
  std::vector<DragToken*> Tokens() const;
  DragToken* TokenOf(const data::Guid& character) const;
  bool IsDragging() const;
  // The slot a tap has picked, waiting for a tap on a cell; -1 for none.
  int PickedSlot() const { return m_picked; }

  // Opens the editor over the current screen on `openScene` of `story`.
  static void Show(const data::StoryPtr& story, const data::ScenePtr& openScene);
  void LoadScene(const data::StoryPtr& story, const data::ScenePtr& scene);
  void LoadBackground();
  DragToken* CreateCharacterToken(const data::Guid& guid);
  void CreateNewCharacterToken(int index);
  void DragToken_Dropped(DragToken* sender, const DroppedEventArgs& e);
  void GotoCode(int charIndex);
  void GotoBackgrounds();
  void GoBack();
  void PreviewScene();
  // The tap alternative to dragging. A tap on a character picks it; a tap on a cell puts the
  // picked one there; a tap on the picked one's slot takes it off the grid (one not on the
  // grid is let go of).
  void TapCharacter(int index);
  void TapCell(int x, int y);

  // Every tap on the screen that no control took: on a slot, a token, a cell or elsewhere.
  void OnPointerClick(engine::PointerEventData& data) override;

  // The back key is the Back control, except while a character is being dragged.
  void OnBackPressed() override;
  void OnEnable() override;   // shows the background again (one may have been chosen meanwhile)
  void OnDisable() override { m_away.Reset(); }
  void LateUpdate(float dt) override;  // the cell marker follows the dragged token

 private:
  // --- fields: the parts in the order of Parts, each beside the state that goes with it ---
  data::StoryPtr m_story;
  data::ScenePtr m_scene;
  engine::Ref<engine::Text> m_title;
  engine::Ref<draw::TileCanvas> m_background;
  std::vector<engine::Ref<engine::Element>> m_characters;
  std::vector<engine::Ref<engine::Button>> m_codeButtons;
  engine::Prefab m_characterTokenTemplate;

  // The slots' pictures and marks, in slot order.
  struct SlotLook {
    engine::Ref<engine::Image> portrait;
    engine::Ref<engine::CanvasGroup> placedDim;
    engine::Ref<engine::Element> emptyMark;
    engine::Ref<engine::Element> pickedMark;
    engine::Ref<engine::Element> homeMark;
  };
  std::vector<SlotLook> m_slotLooks;
  engine::Ref<engine::Element> m_cellMarker;
  Routes m_routes;
  // The story's characters as found in the store, one per slot; null for a missing document.
  std::vector<data::CharacterPtr> m_cast;
  std::vector<engine::Ref<DragToken>> m_tokens;
  int m_picked = -1;  // the slot a tap picked, waiting for a tap on a cell
  engine::Subscription m_away;  // per showing

  int StoryCharacterCount() const;
  // The character of slot `index`, or null (no such slot, or its document is gone).
  data::CharacterPtr CastMember(int index) const;
  data::ActorData& ActorOf(const data::Guid& character);
  void ClearTokens();
  // Each slot's look and controls from the story and the scene: a character's picture, dimmed
  // while on the grid; an empty, dashed slot that cannot be dragged or coded.
  void RefreshSlots();
  void Pick(int index);
  int SlotOf(const data::Guid& character) const;
  // False when the write failed.
  bool SaveScene() const;
  // A step the child counts as done: saved, and a failed write shown.
  void SaveAfterStep() const;
};

}  // namespace staging
