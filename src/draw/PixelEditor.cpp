/*
 * Runs the painting screen on a working picture kept apart from the frame images. A load resets to
 * no document, collects the frames, gives each its own history and shows the chosen one. Edits
 * change the working picture, and SaveTexture copies it into the current frame and asks the store
 * to write the document. An empty m_frames means that nothing is open. The working picture must be
 * saved before m_currentFrame moves or another document loads, or its newest pixels are lost.
 */
#include "draw/PixelEditor.h"

#include <algorithm>
#include <memory>

#include "data/DataManager.h"
#include "draw/PictureEdits.h"
#include "engine/App.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "shell/MenuManager.h"

namespace draw {

using engine::Color32;

namespace {

// True only if the menu manager exists and reports that it owns the editor. Show uses this to
// decide whether there may be work to save first.
bool IsOpen(const PixelEditor* editor) {
  return editor && shell::MenuManager::Instance && shell::MenuManager::Instance->Owns(editor);
}

// A built-in background, or a tile of one: never written to user storage, so never painted.
bool IsBuiltInTile(const data::DataManager& store, const data::BackgroundData& bg, const data::TileData& tile) {
  // Either match is enough: the background's own id, or a tile id found in a premade tileset. A
  // premade tile is therefore refused inside a user's background too.
  for (const data::BackgroundPtr& premade : store.PremadeBackgrounds) {
    if (!premade) continue;
    if (premade->guid == bg.guid) return true;
    if (std::find(premade->tileset.begin(), premade->tileset.end(), tile.guid) != premade->tileset.end()) return true;
  }
  return false;
}

}  // namespace

void PixelEditor::Bind(const Parts& parts) {
  m_drawImage = parts.drawImage;
  m_colorPalette = parts.colorPalette;
  m_bgcolorPalette = parts.bgcolorPalette;
  BindSurface(parts.surface);
  m_undoButton = parts.undoButton;
  m_redoButton = parts.redoButton;
  m_pasteButton = parts.pasteButton;
  m_titleText = parts.titleText;
  m_leftButton = parts.leftButton;
  m_rightButton = parts.rightButton;
  m_copyButton = parts.copyButton;
  m_clearButton = parts.clearButton;
  m_onionSkinImage = parts.onionSkinImage;
  m_onionSkinToggle = parts.onionSkinToggle;
  m_mirrorToggle = parts.mirrorToggle;
}

void PixelEditor::Awake() {
  // The image on screen and the commands in the histories share this texture. Loads copy pixels
  // into it instead of replacing it; a new texture would leave them on the old one.
  m_texture = engine::Texture::Create(m_width, m_height, Color32::Clear());
  if (engine::RawImage* image = m_drawImage.get()) image->texture = m_texture;
  AddTool(int(Tool::Brush), std::make_unique<BrushTool>(this));
  AddTool(int(Tool::Fill), std::make_unique<FillTool>(this));
  AddTool(int(Tool::Pan), std::make_unique<PanTool>(this));
  WireInput();
  NoDocument();  // until a load opens one
}

void PixelEditor::OnEnable() {
  // The callback holds a bare this, so the subscription must end with the showing. The result of
  // the save is dropped here and no dialog follows.
  m_away = engine::App::GoingAway().Subscribe([this] { SaveTexture(); });
}

// --- opening -------------------------------------------------------------------------------

void PixelEditor::Show(const data::CharacterPtr& character, int frame) {
  // Opening again over itself: what is open is saved before the new document replaces it.
  if (IsOpen(Instance)) Instance->SaveTexture();
  // Instance is tested again afterwards: if it is still null, nothing is loaded.
  Open();
  if (Instance) Instance->LoadCharacter(character, frame);
}

// Keeps the order save, open, load, because LoadTile starts by wiping the working picture.
void PixelEditor::Show(const data::BackgroundPtr& bg, const data::TilePtr& tile, int frame) {
  if (IsOpen(Instance)) Instance->SaveTexture();
  Open();
  if (Instance) Instance->LoadTile(bg, tile, frame);
}

void PixelEditor::LoadCharacter(const data::CharacterPtr& character, int frame) {
  // Resets first, so that each early return below leaves no document open rather than the previous
  // one.
  NoDocument();
  if (!character) {
    engine::Log::Error("Character cannot be null");
    return;
  }
  data::DataManager* store = data::DataManager::Instance;
  if (store && store->IsCharacterPremade(character->guid)) {
    engine::Log::Error("Built-in character " + character->guid.ToString() + " cannot be painted");
    return;
  }
  if (frame < 0 || frame >= int(character->frames.size())) {
    engine::Log::Error("Invalid frame number. Valid character frames are 0,1,2,3");
    return;
  }
  // Set before OpenFrames, which reaches ChoosePalette, where the type decides which palette is
  // shown.
  m_openFileType = data::FileType::Character;
  m_openCharacter = character;
  OpenFrames({character->frames.begin(), character->frames.end()});
  m_currentFrame = frame;
  ShowFrame();
}

void PixelEditor::LoadTile(const data::BackgroundPtr& background, const data::TilePtr& tile, int frame) {
  NoDocument();
  if (!background) {
    engine::Log::Error("Background cannot be null");
    return;
  }
  if (!tile) {
    engine::Log::Error("Tile cannot be null");
    return;
  }
  data::DataManager* store = data::DataManager::Instance;
  if (store && IsBuiltInTile(*store, *background, *tile)) {
    engine::Log::Error("Built-in tile " + tile->guid.ToString() + " cannot be painted");
    return;
  }
  // A tile with no frames fails this test for every number, so a tile that gets past it has at
  // least one frame.
  if (frame < 0 || frame >= int(tile->frames.size())) {
    engine::Log::Error("Invalid frame number " + std::to_string(frame) + " for tile " + tile->guid.ToString() + " of " +
                       std::to_string(tile->frames.size()) + " frames");
    return;
  }
  m_openFileType = data::FileType::Background;
  m_openBackground = background;
  m_openTile = tile;
  OpenFrames(tile->frames);
  m_currentFrame = frame;
  ShowFrame();
}

// Appends to m_frames and relies on NoDocument having emptied it. The images are shared with the
// store, not copied, which is how a save reaches the picture the store holds.
void PixelEditor::OpenFrames(const std::vector<std::string>& frameNames) {
  data::DataManager* store = data::DataManager::Instance;
  for (const std::string& name : frameNames) {
    engine::TexturePtr image = store ? store->GetTexture(name) : nullptr;
    if (!image) {
      // Damaged storage: the frame has no picture. It opens transparent, registered under its
      // name, so what is painted shows everywhere and is saved with the document.
      engine::Log::Warning("Frame " + name + " has no picture; it opens empty");
      image = engine::Texture::Create(m_width, m_height, Color32::Clear());
      if (store) store->textureTable[name] = image;
    }
    m_frames.push_back(image);
  }
  // One fresh history per frame, sized to match m_frames so that m_currentFrame indexes both.
  m_commandStacks = std::vector<CommandStack>(m_frames.size());
  ChoosePalette();
  RefreshControls();
}

void PixelEditor::RefreshControls() {
  const bool open = HasDocument();
  SetToolsEnabled(open);
  // A character always has its four frames, so its arrows always show.
  const bool severalFrames = m_frames.size() > 1;
  // With a single frame there is nothing to step to and no earlier frame to show behind it.
  for (engine::Button* arrow : {m_leftButton.get(), m_rightButton.get()})
    if (arrow) arrow->element()->SetActive(severalFrames);
  if (engine::Toggle* onion = m_onionSkinToggle.get()) onion->element()->SetActive(severalFrames);
  for (engine::Button* b : {m_copyButton.get(), m_clearButton.get()})
    if (b) b->SetInteractable(open);
  if (engine::Toggle* mirror = m_mirrorToggle.get()) mirror->SetInteractable(open);
}

// Saves nothing, so a caller with work open must save beforehand. The frames are emptied before
// the two refreshes at the end, which read m_frames to disable the controls and hide the onion
// skin. The clipboard and the onion skin and mirror settings survive, so a picture can be copied
// from one document into another.
void PixelEditor::NoDocument() {
  m_frames.clear();
  m_commandStacks.clear();
  m_currentFrame = 0;
  m_openCharacter = nullptr;
  m_openBackground = nullptr;
  m_openTile = nullptr;
  if (m_texture) {
    m_texture->Fill(Color32::Clear());
    m_texture->Apply();
  }
  if (engine::Text* title = m_titleText.get()) title->SetText("");
  RefreshControls();
  RefreshOnionSkin();
}

void PixelEditor::ChoosePalette() {
  const bool tiles = m_openFileType == data::FileType::Background;
  if (shell::ColorPalette* p = m_colorPalette.get()) p->element()->SetActive(!tiles);
  if (shell::ColorPalette* p = m_bgcolorPalette.get()) p->element()->SetActive(tiles);
  m_activeColorPalette = tiles ? m_bgcolorPalette : m_colorPalette;
  // Dropped even when no palette follows, so the palette of the last load can no longer change the
  // brush.
  m_paletteSelect.Reset();
  shell::ColorPalette* palette = m_activeColorPalette.get();
  if (!palette) return;
  palette->SetColorIndex(palette->StartSelectIndex);  // every opening starts from the same brush
  // Read directly, since the subscription to later choices is only made on the next line.
  m_brushColor = palette->SelectedColor();
  m_paletteSelect = palette->OnSelect.Subscribe([this](shell::ColorPalette* p) { m_brushColor = p->SelectedColor(); });
}

std::string PixelEditor::FrameTitle(int frame) const {
  if (m_openFileType == data::FileType::Background) return "Frame " + std::to_string(frame + 1);
  // The table has four names and is indexed unchecked, so a character's frame number must stay
  // within 0 to 3.
  return characterFrameNames[size_t(frame)];
}

// Needs an open document and a valid m_currentFrame, as the histories and frames are indexed
// without a test.
void PixelEditor::ShowFrame() {
  FollowHistory(m_commandStacks[size_t(m_currentFrame)]);
  if (engine::Text* title = m_titleText.get()) title->SetText(FrameTitle(m_currentFrame));
  LoadTexture(*m_frames[size_t(m_currentFrame)]);
  RefreshOnionSkin();
}

void PixelEditor::LoadTexture(const engine::Texture& source) {
  m_texture->CopyFrom(source);
  m_texture->Apply();
}

// --- saving --------------------------------------------------------------------------------

bool PixelEditor::SaveTexture() {
  if (!HasDocument()) return true;
  m_texture->Apply();
  engine::Texture& frame = *m_frames[size_t(m_currentFrame)];
  // A frame changes (and is written) only when the picture does: the store writes what changed.
  if (frame.Pixels() != m_texture->Pixels()) {
    // Copied into the existing image, not swapped for it: the store holds the same texture and
    // would otherwise keep the old pixels.
    frame.CopyFrom(*m_texture);
    frame.Apply();
  }
  data::DataManager* store = data::DataManager::Instance;
  if (!store) return false;
  // The store is asked even when this frame did not change, so a write that failed earlier is
  // requested again by the next save.
  if (m_openFileType == data::FileType::Background) return m_openTile && store->SaveTile(m_openTile);
  return m_openCharacter && store->SaveCharacter(*m_openCharacter);
}

void PixelEditor::StepFinished() {
  // The document test comes first because the frame lookup needs a valid index.
  if (HasDocument() && m_texture->Pixels() != m_frames[size_t(m_currentFrame)]->Pixels()) ShowIfSaveFailed(SaveTexture());
}

void PixelEditor::OnBackPressed() {
  // Saved while the document is still open. The result is kept so that the editor closes either
  // way and the dialog comes after.
  const bool saved = SaveTexture();
  Close();
  ShowIfSaveFailed(saved);
}

void PixelEditor::ChangeFrame(int frame) {
  if (!HasDocument()) return;
  const int count = int(m_frames.size());
  // Stepping wraps around. With four frames, right from 3 gives 4 and becomes 0, and left from 0
  // gives -1 and becomes 3.
  if (frame >= count) frame = 0;
  if (frame < 0) frame = count - 1;
  // Must run before m_currentFrame moves, or this picture would be stored over the frame being
  // switched to. A failed save does not stop the switch.
  const bool saved = SaveTexture();
  m_currentFrame = frame;
  ShowFrame();
  ShowIfSaveFailed(saved);
}

// --- painting ------------------------------------------------------------------------------

CommandStack* PixelEditor::GetCommandStack() {
  if (m_currentFrame < 0 || m_currentFrame >= int(m_commandStacks.size())) return nullptr;
  return &m_commandStacks[size_t(m_currentFrame)];
}

void PixelEditor::SetPixel(int x, int y, Color32 color) {
  if (!data::ExtensionMethods::IsValidPixel(*m_texture, x, y)) return;
  m_texture->SetPixel(x, y, color);
  m_texture->Apply();
}

GridPosition PixelEditor::GetPixelAtMouse() const {
  const engine::RawImage* image = m_drawImage.get();
  const engine::Vec2 pointer = engine::Engine::Instance().input().pointerPosition();
  return GetTile(image ? image->element() : nullptr, pointer, {float(m_width), float(m_height)});
}

void PixelEditor::Undo() {
  if (CommandStack* history = GetCommandStack()) history->Undo();
}

void PixelEditor::Redo() {
  if (CommandStack* history = GetCommandStack()) history->Redo();
}

void PixelEditor::Clear() {
  // Goes through the history so that it can be undone. The command works on the working picture,
  // and the frame image follows at the next save.
  if (CommandStack* history = GetCommandStack()) history->Execute(std::make_unique<ClearCommand>(m_texture, Color32::Clear()));
}

void PixelEditor::Copy() {
  // Takes a copy of the pixels as they are now, including unsaved paint, so later painting does
  // not alter the clipboard.
  if (HasDocument()) m_clipBoard = m_texture->Pixels();
}

void PixelEditor::Paste() {
  CommandStack* history = GetCommandStack();
  // The clipboard stays filled, so the same picture can be pasted again, also into other frames.
  if (history && m_clipBoard) history->Execute(std::make_unique<PasteCommand>(m_texture, *m_clipBoard));
}

void PixelEditor::SetOnionSkin(bool on) {
  m_onionSkin = on;
  RefreshOnionSkin();
}

void PixelEditor::RefreshOnionSkin() {
  engine::RawImage* image = m_onionSkinImage.get();
  if (!image) return;
  const int count = int(m_frames.size());
  const bool show = m_onionSkin && count > 1;
  image->element()->SetActive(show);
  // Adding count keeps the left side of % from going negative: at frame 0 of 4, (0 - 1 + 4) % 4 =
  // 3, so the first frame shows the last one behind it.
  if (show) image->texture = m_frames[size_t((m_currentFrame - 1 + count) % count)];
}

void PixelEditor::Update(float) {
  CommandStack* history = GetCommandStack();
  // The buttons are set from the current state on every update, so edits, frame switches and
  // copies need not refresh them. A null history disables all three.
  if (engine::Button* redo = m_redoButton.get()) redo->SetInteractable(history && history->CanRedo());
  if (engine::Button* undo = m_undoButton.get()) undo->SetInteractable(history && history->CanUndo());
  if (engine::Button* paste = m_pasteButton.get()) paste->SetInteractable(history && m_clipBoard.has_value());
  ActOnHeldPointer();
}

}  // namespace draw
