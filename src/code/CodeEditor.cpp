#include "code/CodeEditor.h"

#include <algorithm>
#include <unordered_set>

#include "data/DataManager.h"
#include "data/PlaybackNode.h"
#include "engine/App.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "playback/StoryPlayer.h"
#include "shell/ConfirmMenu.h"
#include "shell/SaveFailed.h"

namespace code {

using data::CommandData;
using data::CommandFunction;
using data::DataManager;
using engine::Element;

namespace {

bool KnownKind(CommandFunction f) { return int(f) >= int(CommandFunction::Null) && int(f) <= int(CommandFunction::Broadcast); }

// The record with every argument its kind needs: what it holds, then the kind's defaults for
// what it lacks, in the kind's order; arguments of its own that the kind does not name follow.
CommandData WithDefaults(CommandData record) {
  CommandData defaults;
  defaults.function = record.function;
  defaults.InitArguments();
  auto complete = [](auto& own, const auto& kind) {
    std::decay_t<decltype(own)> out;
    for (const auto& [name, value] : kind) out.Set(name, own.Contains(name) ? *own.Find(name) : value);
    for (const auto& [name, value] : own)
      if (!out.Contains(name)) out.Set(name, value);
    own = std::move(out);
  };
  complete(record.intArgs, defaults.intArgs);
  complete(record.stringArgs, defaults.stringArgs);
  return record;
}

void SubtreeOf(const data::PlaybackNode* node, std::unordered_set<const CommandData*>& out) {
  out.insert(node->command);
  for (const data::PlaybackNode* child : node->children) SubtreeOf(child, out);
}

size_t SubtreeSize(const data::PlaybackNode* node) {
  size_t n = 1;
  for (const data::PlaybackNode* child : node->children) n += SubtreeSize(child);
  return n;
}

}  // namespace

// --- character buttons -----------------------------------------------------------------------

void CharacterCodeToggle::Bind(const Parts& parts) {
  m_toggle = parts.Toggle;
  m_characterImage = parts.CharacterImage;
}

// --- the screen --------------------------------------------------------------------------------

void CodeEditor::Show(const data::Guid&) { Open(); }

void CodeEditor::Bind(const Parts& parts) {
  m_codeViewport = parts.codeViewport;
  m_commandHolder = parts.commandHolder;
  m_characterList = parts.characterList;
  m_argumentManager = parts.argumentManager;
  m_nestWarning = parts.nestWarning;
  m_blockTemplates = parts.blockTemplates;
  m_bin = parts.bin;
  m_dragHint = parts.dragHint;
  m_hintFrom = parts.hintFrom;
  m_hintTo = parts.hintTo;
}

void CodeEditor::Awake() {
  m_story = DataManager::OpenStory;
  m_scene = DataManager::OpenScene;
  if (!m_scene)
    engine::Log::Warning("No scene open");
  else
    LoadCharacterButtons();
  if (m_nestWarning) m_nestWarning->SetActive(false);
  if (m_bin) m_bin->SetActive(false);
  if (m_dragHint) m_dragHint->SetActive(false);
  // The hint is for a child who has never placed a block: any stored program with one says
  // it was done.
  m_hintWanted = true;
  for (const auto& [id, scene] : DataManager::sceneTable)
    for (const auto& [character, actor] : scene->actorData)
      if (actor.commands && !actor.commands->empty()) m_hintWanted = false;
}

void CodeEditor::OnEnable() {
  m_away = engine::App::GoingAway().Subscribe([this] { SaveAfterStep(); });
}

void CodeEditor::LoadCharacterButtons() {
  if (!m_characterList || !m_story) return;
  std::vector<CharacterCodeToggle*> buttons;
  m_characterList->element()->GetComponentsInChildren(buttons, true);
  DataManager* store = DataManager::Instance;
  // More characters than buttons: the first ones.
  const size_t count = std::min(m_story->characters.size(), buttons.size());
  for (size_t i = 0; i < count; ++i) {
    const data::Guid character = m_story->characters[i];
    engine::Toggle* toggle = buttons[i]->GetToggle();
    if (!toggle || !m_scene->actorData.Contains(character)) continue;
    if (engine::RawImage* picture = buttons[i]->GetCharacterImage()) {
      if (data::CharacterPtr c = store ? store->GetCharacter(character) : nullptr)
        picture->texture = store->GetTexture(c->frames[0]);
      picture->color = engine::Color32::White();
      picture->element()->Stretch(CHARACTER_INSET, CHARACTER_INSET, CHARACTER_INSET, CHARACTER_INSET);
    }
    toggle->SetGroup(m_characterList.get());
    toggle->onValueChanged.AddListener([this, character](bool on) {
      if (on) LoadCode(character);
    });
    toggle->SetInteractable(true);
    m_characterToggles.emplace_back(character, toggle);
  }
  for (auto& [character, toggle] : m_characterToggles)
    if (character == DataManager::OpenFile && toggle) toggle->SetIsOn(true);
}

void CodeEditor::LoadCode(const data::Guid& character) {
  if (character == m_currentCharacter) return;
  // Checked before anything changes: the blocks on screen stay bound to their character.
  if (!m_scene || !m_scene->actorData.Contains(character)) {
    engine::Log::Error("No actor data for character in scene");
    for (auto& [c, toggle] : m_characterToggles)
      if (c == m_currentCharacter && toggle) toggle->SetIsOnWithoutNotify(true);
    return;
  }
  if (!m_currentCharacter.IsEmpty()) SaveAfterStep();
  m_currentCharacter = character;
  DataManager::OpenFile = character;

  ClearBlocks();
  data::ActorData& actor = *m_scene->actorData.Find(character);
  if (!actor.commands) actor.commands.emplace();
  const std::vector<CommandData>& commands = *actor.commands;

  // The list as playback reads it: what playback leaves out (a parent missing or later in the
  // list, a second record of one id, nesting beyond its limit) is left out here too.
  data::PlaybackTree tree;
  tree.Build(commands);
  size_t left = commands.size() - tree.nodes.size();
  std::unordered_set<const CommandData*> kept;

  // Blocks in list order; the parent of each is made before it.
  struct Walk {
    CodeEditor& editor;
    std::unordered_set<const CommandData*>& kept;
    size_t& left;
    void Visit(const data::PlaybackNode* node, CommandNode* parent) {
      const CommandFunction kind = node->command->function;
      if (kind == CommandFunction::Null) {
        left += SubtreeSize(node);
        return;
      }
      const engine::Prefab* blockTemplate = KnownKind(kind) ? editor.TemplateFor(kind) : nullptr;
      if (!blockTemplate) {
        SubtreeOf(node, kept);  // a kind this editor cannot show: kept as it was, for saving
        return;
      }
      CommandData record = WithDefaults(*node->command);
      if (record.id.IsEmpty()) record.id = data::Guid::NewGuid();  // so blocks can nest in it
      Element* list = parent ? parent->Holder() : editor.m_commandHolder.get();
      CommandNode* block = editor.CreateCommand(*blockTemplate, &record, list);
      if (!block) return;
      if (parent) CommandNode::UpdateBlockSize(parent);
      block->InitGhost();
      for (const data::PlaybackNode* child : node->children) {
        if (kind == CommandFunction::Repeat)
          Visit(child, block);
        else
          left += SubtreeSize(child);  // only a Repeat holds blocks
      }
    }
  } walk{*this, kept, left};
  for (const data::PlaybackNode* node : tree.playbackList) walk.Visit(node, nullptr);

  for (const CommandData& record : commands)
    if (kept.count(&record)) m_keptRecords.push_back(record);
  if (left > 0)
    engine::Log::Warning("Commands left out (not a valid program): " + std::to_string(left));
  if (!m_keptRecords.empty())
    engine::Log::Warning("Commands kept as they were (kinds the code editor cannot show): " +
                         std::to_string(m_keptRecords.size()));
  CommandNode::SettleLayout(m_commandHolder.get());
}

const engine::Prefab* CodeEditor::TemplateFor(CommandFunction kind) const {
  auto it = m_blockTemplates.find(BlockResourceName(kind));
  return it != m_blockTemplates.end() && it->second ? &it->second : nullptr;
}

CommandNode* CodeEditor::CreateCommand(const engine::Prefab& blockTemplate, const CommandData* data, Element* parent) {
  if (!parent) return nullptr;
  CommandNode* block = blockTemplate.InstantiateAs<CommandNode>(parent);
  if (!block) return nullptr;
  Element* e = block->element();
  e->SetLocalPosition(parent->ScreenToLocal(NEW_BLOCK_POSITION));
  e->localRotation = 0;
  if (data) {
    block->SetCommandData(*data);
  } else {
    CommandData record;
    record.function = block->Function();
    record.id = data::Guid::NewGuid();
    block->SetCommandData(record);
    block->InitArguments();
  }
  block->SetEditorElements(element(), m_commandHolder.get(), m_codeViewport.get());
  block->FailedToNest.AddListener([this](CommandNode*) { ShowNestWarning(); });
  block->DragStarted.AddListener([this](CommandNode* b) { m_dragged = b; });
  block->Dropped.AddListener([this](CommandNode*) {
    m_dragged = nullptr;
    if (m_bin) m_bin->SetActive(false);
    SaveAfterStep();
  });
  std::vector<engine::Button*> buttons;
  e->GetComponentsInChildren(buttons);
  for (engine::Button* button : buttons)  // a fresh copy: every button is the block's own
    button->onClick.AddListener([this, ref = engine::Ref<CommandNode>(block)] {
      if (CommandNode* b = ref.get()) OpenArguments(b);
    });
  return block;
}

void CodeEditor::CreateNewCommand(const engine::Prefab& blockTemplate, const Element* from) {
  CommandNode* block = CreateCommand(blockTemplate, nullptr, element());
  if (!block) return;
  engine::Vec2 offset{0, 0};
  if (from) {
    // Laid over the palette entry, left edges together and centred on it across, so the finger
    // holds the block where it took the entry.
    const engine::Rect entry = from->WorldRect();
    const float height = block->RectTransform()->WorldRect().height;
    offset = engine::Vec2{entry.xMin(), entry.center().y + 0.5f * height} -
             engine::Engine::Instance().input().pointer().pressPosition;
  }
  block->InitialDrag(offset);
}

void CodeEditor::AddNewCommand(const engine::Prefab& blockTemplate) {
  Element* stack = m_commandHolder.get();
  if (!stack || Dragging()) return;
  CommandNode* block = CreateCommand(blockTemplate, nullptr, stack);
  if (!block) return;
  block->InitGhost();
  CommandNode::SettleLayout(stack);
  ScrollIntoView(block->RectTransform());
  block->GrowIn();
  SaveAfterStep();
}

void CodeEditor::ScrollIntoView(const Element* e) {
  Element* stack = m_commandHolder.get();
  Element* viewport = m_codeViewport.get();
  Element* parent = stack ? stack->parent() : nullptr;
  if (!viewport || !parent) return;
  const engine::Rect view = viewport->WorldRect(), r = e->WorldRect();
  float by = 0;  // canvas units the code moves up
  if (r.yMin() < view.yMin() + SHOW_MARGIN) by = view.yMin() + SHOW_MARGIN - r.yMin();
  else if (r.yMax() > view.yMax() - SHOW_MARGIN) by = view.yMax() - SHOW_MARGIN - r.yMax();
  if (by == 0) return;
  const float local = parent->ScreenToLocal({0, by}).y - parent->ScreenToLocal({0, 0}).y;
  engine::Tweens::AnchorPosY(stack, stack->anchoredPosition.y + local, SHOW_TIME)->SetEase(engine::Ease::OutCubic);
}

void CodeEditor::OpenArguments(CommandNode* block) {
  if (block && m_argumentManager) m_argumentManager->OpenArguments(block, block->Function());
}

bool CodeEditor::Save() {
  if (!m_scene || m_currentCharacter.IsEmpty()) return true;
  // Mid-drag the block under the finger is off the stack; storage already holds the program
  // as the last drop left it, so a save now (the app going away) would only lose that block.
  if (Dragging()) return true;
  data::ActorData* actor = m_scene->actorData.Find(m_currentCharacter);
  if (!actor) return true;
  std::vector<CommandData> commands;
  std::vector<CommandNode*> blocks;
  if (Element* stack = m_commandHolder.get()) CommandNode::CollectPreOrder(stack, blocks);
  commands.reserve(blocks.size() + m_keptRecords.size());
  for (CommandNode* block : blocks) {
    CommandNode* owner = CommandNode::OwnerOf(block->element()->parent());
    block->SetParentId(owner ? owner->GetCommandData().id : data::Guid());
    commands.push_back(block->GetCommandData());
  }
  commands.insert(commands.end(), m_keptRecords.begin(), m_keptRecords.end());
  actor->commands = std::move(commands);
  DataManager* store = DataManager::Instance;
  return !store || store->SaveScene(*m_scene);
}

void CodeEditor::SaveAfterStep() { shell::ShowIfSaveFailed(Save(), SAVE_FAILED_MESSAGE); }

void CodeEditor::ClearBlocks() {
  Element* stack = m_commandHolder.get();
  if (!stack) return;
  for (int i = stack->childCount() - 1; i >= 0; --i) {
    Element* child = stack->GetChild(i);
    if (!child->GetComponent<CommandNode>()) continue;  // a dragged block's ghost stays
    // Off the stack now; the element itself goes at the end of the frame.
    child->SetActive(false);
    child->SetParent(element(), false);
    child->Destroy();
  }
  m_keptRecords.clear();
}

void CodeEditor::ClearCode() {
  engine::Ref<CodeEditor> self(this);
  // Whose program goes: the character, beside the broom the child tapped.
  std::vector<shell::DialogPicture> pictures;
  if (data::DataManager* store = data::DataManager::Instance)
    if (data::CharacterPtr character = store->GetCharacter(m_currentCharacter))
      pictures.push_back({store->GetCharacterFrame(m_currentCharacter, 0), character->name});
  shell::ConfirmMenu::Show("Are you sure you want to clear all commands?", "Yes", "Cancel", [self] {
    if (!self) return;
    self->ClearBlocks();
    self->SaveAfterStep();
  }, pictures, shell::DialogMark::Clear);
}

void CodeEditor::PreviewScene() {
  SaveAfterStep();
  if (m_story && m_scene) playback::StoryPlayer::Show(m_story, m_scene);
}

void CodeEditor::Back() {
  const bool saved = Save();
  Close();
  shell::ShowIfSaveFailed(saved, SAVE_FAILED_MESSAGE);  // over the screen below
}

bool CodeEditor::Dragging() const {
  CommandNode* dragged = m_dragged.get();
  return dragged && dragged->IsDragging();
}

void CodeEditor::OnBackPressed() {
  if (m_argumentManager && m_argumentManager->IsOpen()) {
    m_argumentManager->Close();
    return;
  }
  if (Dragging()) return;
  Back();
}

void CodeEditor::ShowNestWarning() {
  Element* warning = m_nestWarning.get();
  if (!warning) return;
  if (!warning->activeSelf()) {
    warning->SetActive(true);
    engine::Tweens::PunchScale(warning, NEST_WARNING_PUNCH, NEST_WARNING_PUNCH_TIME, 10, 1);
  }
  m_nestWarningTimer = NEST_WARNING_TIME;
}

void CodeEditor::Update(float dt) {
  if (m_nestWarningTimer > 0) {
    m_nestWarningTimer -= dt;
    if (m_nestWarningTimer <= 0 && m_nestWarning) m_nestWarning->SetActive(false);
    // A still screen rests between frames: wake in time to hide the warning.
    else if (m_nestWarningTimer > 0) engine::Engine::Instance().RequestFrameIn(m_nestWarningTimer);
  }
  // The bin over the palette while a block is outside the code area: letting go deletes it.
  if (Element* bin = m_bin.get()) bin->SetActive(Dragging() && !m_dragged->InViewport());
  // An empty program shows how to start it, until the child has placed a block once.
  if (Element* hint = m_dragHint.get()) {
    Element* stack = m_commandHolder.get();
    bool empty = stack && !Dragging();
    for (int i = 0; empty && i < stack->childCount(); ++i)
      if (Element* child = stack->GetChild(i); child->activeSelf() && child->GetComponent<CommandNode>()) empty = false;
    if (!empty && !Dragging()) m_hintWanted = false;
    empty = empty && m_hintWanted;
    if (empty != hint->activeSelf()) {
      if (m_hintTween) m_hintTween->Kill();
      m_hintTween = nullptr;
      hint->SetActive(empty);
      if (empty) PlayHint();
    }
  }
}

void CodeEditor::PlayHint() {
  Element* hint = m_dragHint.get();
  if (!hint) return;
  hint->anchoredPosition = m_hintFrom;
  engine::Ref<CodeEditor> self(this);
  m_hintTween = engine::Tweens::AnchorPos(hint, m_hintTo, HINT_MOVE_TIME);
  m_hintTween->SetEase(engine::Ease::InOutQuad).OnComplete([self] {
    if (!self) return;
    self->m_hintTween = engine::Tweens::Value(0, 1, HINT_REST_TIME, [](float) {});
    self->m_hintTween->OnComplete([self] {
      if (self && self->m_dragHint && self->m_dragHint->activeSelf()) self->PlayHint();
    });
  });
}

}  // namespace code
