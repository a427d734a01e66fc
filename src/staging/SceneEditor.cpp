#include "staging/SceneEditor.h"

#include <algorithm>
#include <string>

#include "code/CodeEditor.h"
#include "data/DataManager.h"
#include "engine/App.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Texture.h"
#include "engine/Tween.h"
#include "playback/StoryPlayer.h"
#include "shell/SaveFailed.h"

namespace staging {

using data::DataManager;

void SceneEditor::Bind(const Parts& parts) {
  m_title = parts.title;
  m_background = parts.background;
  m_characters.clear();
  m_slotLooks.clear();
  for (const Slot& slot : parts.characters) {
    m_characters.emplace_back(slot.element);
    m_slotLooks.push_back({slot.portrait, slot.placedDim, slot.emptyMark, slot.pickedMark, slot.homeMark});
  }
  m_codeButtons.assign(parts.codeButtons.begin(), parts.codeButtons.end());
  m_characterTokenTemplate = parts.characterTokenTemplate;
  m_cellMarker = parts.cellMarker;
  m_routes = parts.routes;
}

void SceneEditor::Show(const data::StoryPtr& story, const data::ScenePtr& openScene) {
  Open();
  if (Instance) Instance->LoadScene(story, openScene);
}

// --- what the screen holds -------------------------------------------------------------

std::vector<DragToken*> SceneEditor::Tokens() const {
  std::vector<DragToken*> out;
  for (const auto& token : m_tokens)
    if (token && !token->element()->IsDestroying()) out.push_back(token.get());
  return out;
}

DragToken* SceneEditor::TokenOf(const data::Guid& character) const {
  for (DragToken* token : Tokens())
    if (token->Id == character) return token;
  return nullptr;
}

bool SceneEditor::IsDragging() const {
  for (DragToken* token : Tokens())
    if (token->IsDragging()) return true;
  return false;
}

int SceneEditor::StoryCharacterCount() const { return m_story ? int(m_story->characters.size()) : 0; }

data::CharacterPtr SceneEditor::CastMember(int index) const {
  return index >= 0 && index < int(m_cast.size()) ? m_cast[size_t(index)] : nullptr;
}

data::ActorData& SceneEditor::ActorOf(const data::Guid& character) {
  if (data::ActorData* actor = m_scene->actorData.Find(character)) return *actor;
  return m_scene->actorData.Set(character, data::ActorData{});
}

bool SceneEditor::SaveScene() const {
  return !m_scene || !DataManager::Instance || DataManager::Instance->SaveScene(*m_scene);
}

void SceneEditor::SaveAfterStep() const { shell::ShowIfSaveFailed(SaveScene(), SAVE_FAILED_MESSAGE); }

// --- loading ---------------------------------------------------------------------------

void SceneEditor::LoadScene(const data::StoryPtr& story, const data::ScenePtr& scene) {
  // The screen may be showing an earlier scene: its tokens go first.
  ClearTokens();
  m_picked = -1;
  m_story = story;
  m_scene = scene;
  m_cast.clear();
  // The editor's own story and scene are the open ones, whoever opened it.
  DataManager::OpenStory = story;
  DataManager::OpenScene = scene;
  if (!scene) {
    engine::Log::Warning("No scene found to load - start from Main Menu");
    RefreshSlots();
    return;
  }
  if (m_title) m_title->SetText(scene->name);
  LoadBackground();

  // Every story character gets an actor entry, not in the scene, at (0, 0).
  const std::vector<data::Guid> characters = story ? story->characters : std::vector<data::Guid>{};
  for (const data::Guid& id : characters)
    if (!scene->actorData.Contains(id)) scene->actorData.Set(id, data::ActorData{});
  DataManager* store = DataManager::Instance;
  const size_t slots = std::min(characters.size(), m_characters.size());
  for (size_t i = 0; i < slots && store; ++i) m_cast.push_back(store->GetCharacter(characters[i]));

  for (auto& [id, actor] : scene->actorData) {
    if (!actor.inScene) continue;
    // Actors of characters that left the story stay in the table, unseen; so does one whose
    // document is gone, with its program: its slot is empty and it shows no token.
    auto slot = std::find(characters.begin(), characters.end(), id);
    if (slot == characters.end() || !CastMember(int(slot - characters.begin()))) continue;
    // A damaged file may hold a cell off the grid; the character stands where it is shown.
    actor.startX = std::clamp(actor.startX, 0, GRID_CELLS - 1);
    actor.startY = std::clamp(actor.startY, 0, GRID_CELLS - 1);
    if (DragToken* token = CreateCharacterToken(id)) token->SnapTo(actor.startX, actor.startY);
  }
  RefreshSlots();
}

void SceneEditor::LoadBackground() {
  if (!m_scene || m_scene->background.IsEmpty() || !m_background || !DataManager::Instance) return;
  data::BackgroundPtr bg = DataManager::Instance->GetBackground(m_scene->background);
  if (!bg) {
    engine::Log::Warning("Background missing");
    return;
  }
  m_background->SetTiles(bg->drawnTiles);
  if (auto* sky = m_background->element()->GetComponent<engine::Image>()) sky->color = bg->skyColor;
  m_background->Apply();
}

void SceneEditor::ClearTokens() {
  for (auto& token : m_tokens)
    if (token) token->element()->Destroy();
  m_tokens.clear();
}

void SceneEditor::RefreshSlots() {
  DataManager* store = DataManager::Instance;
  for (size_t i = 0; i < m_characters.size(); ++i) {
    engine::Element* slot = m_characters[i].get();
    if (!slot) continue;
    const SlotLook& look = m_slotLooks[i];
    const data::CharacterPtr character = CastMember(int(i));
    const bool filled = character != nullptr;
    const bool placed = filled && TokenOf(character->guid) != nullptr;

    if (auto* handler = slot->GetComponent<engine::DragHandler>()) handler->SetEnabled(filled);
    if (auto* shadow = slot->GetComponent<engine::Shadow>()) shadow->SetEnabled(filled);
    if (look.portrait) {
      look.portrait->element()->SetActive(filled);
      if (filled) {
        engine::TexturePtr frame = store->GetCharacterFrame(character->guid, 0);
        look.portrait->texture = frame ? frame : engine::EmptyPicture();
      }
    }
    if (look.placedDim) look.placedDim->SetEnabled(placed);
    if (look.emptyMark) look.emptyMark->SetActive(!filled);
    const bool picked = filled && int(i) == m_picked;
    if (look.pickedMark) look.pickedMark->SetActive(picked);
    if (look.homeMark) look.homeMark->SetActive(picked && placed);
    const float scale = picked ? PICKED_SCALE : 1;
    slot->localScale = {scale, scale, 1};
    // An empty slot has no program to open: its code button is switched off and out of sight.
    if (i < m_codeButtons.size() && m_codeButtons[i]) {
      m_codeButtons[i]->SetInteractable(filled);
      m_codeButtons[i]->element()->SetActive(filled);
    }
  }
}

// --- tokens ----------------------------------------------------------------------------

DragToken* SceneEditor::CreateCharacterToken(const data::Guid& guid) {
  DragToken* token = m_characterTokenTemplate.InstantiateAs<DragToken>(element());
  if (!token) return nullptr;
  engine::Element* grid = m_background ? m_background->rectTransform() : nullptr;
  token->GridTransform = grid;
  token->ReferenceCanvas = element();
  token->Id = guid;
  if (auto* picture = token->element()->GetComponent<engine::Image>()) {
    engine::TexturePtr frame = DataManager::Instance ? DataManager::Instance->GetCharacterFrame(guid, 0) : nullptr;
    picture->texture = frame ? frame : engine::EmptyPicture();
  }
  token->Dropped.AddListener([this](DragToken* sender, const DroppedEventArgs& e) { DragToken_Dropped(sender, e); });
  if (grid) token->element()->SetSize(grid->size() / float(GRID_CELLS));
  // Tokens taken off the grid are gone; their handles go too.
  m_tokens.erase(std::remove_if(m_tokens.begin(), m_tokens.end(), [](const engine::Ref<DragToken>& t) { return !t; }),
                 m_tokens.end());
  m_tokens.emplace_back(token);
  return token;
}

void SceneEditor::CreateNewCharacterToken(int index) {
  if (index < 0 || index >= StoryCharacterCount()) {
    engine::Log::Info("No character at index " + std::to_string(index));
    return;
  }
  if (!m_scene) return;
  const data::Guid id = m_story->characters[size_t(index)];
  data::ActorData& actor = ActorOf(id);
  // On the grid, or already under the finger: a character stands on the grid at most once.
  if (actor.inScene || TokenOf(id)) {
    engine::Log::Info("Character already in scene");
    return;
  }
  if (!CastMember(index)) return;  // no slot, or the document is gone
  m_picked = -1;  // a drag replaces a pick
  DragToken* token = CreateCharacterToken(id);
  if (!token) return;
  const engine::Vec2 pointer = engine::Engine::Instance().input().pointerPosition();
  token->element()->SetLocalPosition(element()->ScreenToLocal(pointer));
  token->ForceBeginDrag();
  RefreshSlots();
}

void SceneEditor::DragToken_Dropped(DragToken* sender, const DroppedEventArgs& e) {
  if (!sender || !m_scene) return;
  data::ActorData& actor = ActorOf(sender->Id);
  actor.inScene = e.onGrid;
  actor.startX = int(e.gridPos.x);
  actor.startY = int(e.gridPos.y);
  if (!e.onGrid) {
    engine::Log::Info("Character removed from scene");
    sender->element()->Destroy();
  }
  // Each drop is a step the child counts as done.
  SaveAfterStep();
  RefreshSlots();
}

void SceneEditor::LateUpdate(float) {
  // Every frame: the handles as they are, no list made.
  const data::Guid picked =
      m_picked >= 0 && m_story && size_t(m_picked) < m_story->characters.size() ? m_story->characters[size_t(m_picked)]
                                                                                  : data::Guid::Empty();
  DragToken* dragged = nullptr;
  DragToken* pickedToken = nullptr;
  bool dragging = false;
  for (const auto& token : m_tokens) {
    if (!token || token->element()->IsDestroying()) continue;
    if (!picked.IsEmpty() && token->Id == picked) pickedToken = token.get();
    if (!token->IsDragging()) continue;
    dragging = true;
    if (token->OnGrid()) dragged = token.get();
  }
  if (dragging && m_picked >= 0) {  // a placed token taken by the finger ends a pick
    Pick(-1);
    pickedToken = nullptr;
  }
  // The cell under a dragged token, or else the cell of the picked character on the grid.
  DragToken* marked = dragged ? dragged : pickedToken;
  engine::Element* marker = m_cellMarker.get();
  if (!marker) return;
  marker->SetActive(marked != nullptr);
  if (!marked || !m_background) return;
  const engine::Vec2 cell = m_background->rectTransform()->size() / float(GRID_CELLS);
  marker->anchoredPosition = marked->GridCoord() * cell + cell * 0.5f;
}

// --- taps ------------------------------------------------------------------------------

int SceneEditor::SlotOf(const data::Guid& character) const {
  if (!m_story) return -1;
  const auto& cast = m_story->characters;
  auto it = std::find(cast.begin(), cast.end(), character);
  return it == cast.end() ? -1 : int(it - cast.begin());
}

void SceneEditor::Pick(int index) {
  m_picked = index;
  RefreshSlots();
}

void SceneEditor::TapCharacter(int index) {
  // A slot without a character leaves nothing picked.
  if (!m_scene || !CastMember(index) || IsDragging()) {
    Pick(-1);
    return;
  }
  if (index != m_picked) {
    Pick(index);
    return;
  }
  // The picked one's slot again: home from the grid, as a drop beside it would take it.
  Pick(-1);
  if (DragToken* token = TokenOf(m_story->characters[size_t(index)]))
    DragToken_Dropped(token, DroppedEventArgs{false, {}});
}

void SceneEditor::TapCell(int x, int y) {
  if (m_picked < 0 || !m_scene || IsDragging()) return;
  const int index = m_picked;
  Pick(-1);
  if (!CastMember(index) || x < 0 || x >= GRID_CELLS || y < 0 || y >= GRID_CELLS) return;
  // The token the character has on the grid moves, or a new one comes; then the drop is
  // recorded as a finger's would be.
  const data::Guid id = m_story->characters[size_t(index)];
  DragToken* token = TokenOf(id);
  if (!token) token = CreateCharacterToken(id);
  if (!token) return;
  token->SnapTo(x, y);
  DragToken_Dropped(token, DroppedEventArgs{true, {float(x), float(y)}});
  engine::Tweens::PunchScale(token->element(), {PLACED_PUNCH, PLACED_PUNCH, 0}, PLACED_PUNCH_TIME, 6, 0.5f);
}

void SceneEditor::OnPointerClick(engine::PointerEventData& data) {
  engine::Element* grid = m_background ? m_background->rectTransform() : nullptr;
  for (engine::Element* e = data.rawHit.get(); e && e != element(); e = e->parent()) {
    if (auto* token = e->GetComponent<DragToken>()) {
      TapCharacter(SlotOf(token->Id));
      return;
    }
    for (size_t i = 0; i < m_characters.size(); ++i)
      if (m_characters[i].get() == e) {
        TapCharacter(int(i));
        return;
      }
    if (e == grid) {
      engine::Vec2 cell;
      if (DragToken::GetGridCoord(grid, data.position, {float(GRID_CELLS), float(GRID_CELLS)}, cell))
        TapCell(int(cell.x), int(cell.y));
      return;
    }
  }
  Pick(-1);  // a tap anywhere else lets go of the pick
}

// --- leaving ---------------------------------------------------------------------------

void SceneEditor::GotoCode(int charIndex) {
  const bool inStory = charIndex >= 0 && charIndex < StoryCharacterCount();
  if (!inStory || !m_scene || !m_scene->actorData.Contains(m_story->characters[size_t(charIndex)])) {
    engine::Log::Info("No character in slot " + std::to_string(charIndex));
    return;
  }
  // The code editor opens on the character OpenFile names. A character needs no place on the
  // grid to be programmed.
  const data::Guid character = m_story->characters[size_t(charIndex)];
  DataManager::OpenFile = character;
  code::CodeEditor::Show(character);
}

void SceneEditor::GotoBackgrounds() {
  SaveAfterStep();
  if (m_routes.backgroundLibrary) m_routes.backgroundLibrary();
}

void SceneEditor::GoBack() {
  const bool saved = SaveScene();
  Close();
  shell::ShowIfSaveFailed(saved, SAVE_FAILED_MESSAGE);  // over the screen below
}

void SceneEditor::PreviewScene() {
  SaveAfterStep();
  playback::StoryPlayer::Show(m_story, m_scene);
}

void SceneEditor::OnBackPressed() {
  if (IsDragging()) return;  // the finger still holds a character
  GoBack();
}

void SceneEditor::OnEnable() {
  if (m_scene) LoadBackground();
  if (m_picked >= 0) Pick(-1);  // back from another screen with nothing picked
  m_away = engine::App::GoingAway().Subscribe([this] { SaveAfterStep(); });
}

}  // namespace staging
