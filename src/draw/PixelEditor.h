#pragma once
// The screen on which a child paints the frames of one document, one frame at a time: the four
// frames of a character or the frames of a tile. It paints one working picture: opening or
// switching to a frame copies that frame in, saving copies the working picture back into the
// frame image the asset store holds (so every card and swatch showing it changes at once) and
// writes the document. It saves each finished edit (a stroke when the finger lifts, a fill,
// clear, paste, undo or redo), at every frame switch, on back and when the app goes away.
//
// A missing document, a frame outside it and a built-in document open as no document: the
// error is logged, the working picture stays empty, no tool, button or save does anything.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "data/DocumentModel.h"
#include "draw/CommandStack.h"
#include "draw/DrawingSurface.h"
#include "draw/DrawingTool.h"
#include "engine/Button.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/Text.h"
#include "engine/Texture.h"
#include "engine/Toggle.h"
#include "shell/ColorPalette.h"
#include "shell/Menu.h"
#include "shell/SaveFailed.h"

namespace draw {

class PixelEditor : public shell::Menu<PixelEditor>, public DrawingSurface<DrawingTool> {
 public:
  static constexpr const char* TYPE_NAME = "PixelEditor";
  enum class Tool { Brush = 0, Fill = 1, Pan = 2 };

  static constexpr int PICTURE_SIZE = data::FRAME_SIZE;
  // How strongly the onion skin shows the frame before the current one.
  static constexpr float ONION_SKIN_ALPHA = 0.3f;
  static inline const std::string SAVE_FAILED_MESSAGE = "Your picture could not be saved. Please try again.";
  // The painting editors' save-failed dialog, shown when `saved` is false.
  static void ShowIfSaveFailed(bool saved) { shell::ShowIfSaveFailed(saved, SAVE_FAILED_MESSAGE); }

  // What the element template hands in.
  struct Parts {
    engine::RawImage* drawImage = nullptr;       // shows the working picture over the content
    shell::ColorPalette* colorPalette = nullptr;     // for characters
    shell::ColorPalette* bgcolorPalette = nullptr;   // for tiles
    SurfaceParts surface;                        // input area, content, zoom sizes and buttons, tool buttons
    engine::Button* undoButton = nullptr;
    engine::Button* redoButton = nullptr;
    engine::Button* pasteButton = nullptr;
    engine::Text* titleText = nullptr;
    engine::Button* leftButton = nullptr;
    engine::Button* rightButton = nullptr;
    // Switched off while no document is open.
    engine::Button* copyButton = nullptr;
    engine::Button* clearButton = nullptr;
    // The onion skin (the frame before, faint, behind the working picture) and the mirror brush.
    engine::RawImage* onionSkinImage = nullptr;
    engine::Toggle* onionSkinToggle = nullptr;
    engine::Toggle* mirrorToggle = nullptr;
  };
  void Bind(const Parts& parts);

  // Opens the editor on frame `frame` of a character (0 "Standing 1" ... 3 "Walking 2").
  static void Show(const data::CharacterPtr& character, int frame);
  // Opens the editor on frame `frame` of a tile of a background.
  static void Show(const data::BackgroundPtr& bg, const data::TilePtr& tile, int frame);

  void LoadCharacter(const data::CharacterPtr& character, int frame);
  void LoadTile(const data::BackgroundPtr& background, const data::TilePtr& tile, int frame);
  // Copies all pixels of `source` into the working picture and uploads it.
  void LoadTexture(const engine::Texture& source);
  // Stores the working picture into the current frame's image and writes the document; false
  // when the document could not be written (nothing open: true, nothing written).
  bool SaveTexture();
  // Writes one pixel of the working picture and uploads it; a pixel outside does nothing.
  void SetPixel(int x, int y, engine::Color32 color);
  // The pixel under the pointer (may lie outside the picture; callers test it).
  GridPosition GetPixelAtMouse() const;

  void Undo();
  void Redo();
  void Clear();
  void FrameLeft() { ChangeFrame(m_currentFrame - 1); }
  void FrameRight() { ChangeFrame(m_currentFrame + 1); }
  void Copy();
  void Paste();
  void SetColor(engine::Color32 color) { m_brushColor = color; }
  void SetOnionSkin(bool on);
  void SetMirrorBrush(bool on) { m_mirrorBrush = on; }
  void OnBackPressed() override;  // saves, then closes

  // --- readers ---
  // The current frame's history; null while no document is open.
  CommandStack* GetCommandStack();
  const engine::TexturePtr& DrawingTexture() const { return m_texture; }
  engine::RawImage* DrawImage() const { return m_drawImage.get(); }
  engine::Color32 GetBrushColor() const { return m_brushColor; }
  bool MirrorBrush() const { return m_mirrorBrush; }
  bool HasDocument() const { return !m_frames.empty(); }
  const std::vector<engine::TexturePtr>& Frames() const { return m_frames; }
  int CurrentFrame() const { return m_currentFrame; }
  data::FileType OpenFileType() const { return m_openFileType; }
  const data::CharacterPtr& OpenCharacter() const { return m_openCharacter; }
  const data::TilePtr& OpenTile() const { return m_openTile; }

  void Awake() override;      // the working picture, the tools and their wiring
  void OnEnable() override;   // saves when the app goes away
  void OnDisable() override { m_away.Reset(); }
  void Update(float dt) override;

 private:
  // --- fields: the parts in the order of Parts, each beside the state that goes with it (the
  // drawing surface keeps its own) ---
  engine::TexturePtr m_texture;
  engine::Ref<engine::RawImage> m_drawImage;
  int m_width = PICTURE_SIZE;
  int m_height = PICTURE_SIZE;
  engine::Color32 m_brushColor;
  engine::Ref<shell::ColorPalette> m_colorPalette;
  engine::Ref<shell::ColorPalette> m_bgcolorPalette;
  engine::Ref<shell::ColorPalette> m_activeColorPalette;
  std::vector<CommandStack> m_commandStacks;
  engine::Ref<engine::Button> m_undoButton;
  engine::Ref<engine::Button> m_redoButton;
  engine::Ref<engine::Button> m_pasteButton;
  engine::Ref<engine::Text> m_titleText;
  engine::Ref<engine::Button> m_leftButton;
  engine::Ref<engine::Button> m_rightButton;
  std::vector<engine::TexturePtr> m_frames;
  int m_currentFrame = 0;
  static inline const std::array<std::string, 4> characterFrameNames = {"Standing 1", "Standing 2", "Walking 1", "Walking 2"};
  // Tile frame k is "Frame k+1" (stored tiles may hold more than three).
  std::optional<std::vector<engine::Color32>> m_clipBoard;
  data::FileType m_openFileType = data::FileType::Character;
  data::CharacterPtr m_openCharacter;
  data::BackgroundPtr m_openBackground;
  data::TilePtr m_openTile;

  engine::Ref<engine::Button> m_copyButton;
  engine::Ref<engine::Button> m_clearButton;
  engine::Ref<engine::RawImage> m_onionSkinImage;
  engine::Ref<engine::Toggle> m_onionSkinToggle;
  engine::Ref<engine::Toggle> m_mirrorToggle;
  bool m_onionSkin = false;
  bool m_mirrorBrush = false;

  engine::Subscription m_paletteSelect;  // the active palette's OnSelect, per load
  engine::Subscription m_away;           // per showing

  // Opens the document's frames: the texture table's images, fresh histories.
  void OpenFrames(const std::vector<std::string>& frameNames);
  void NoDocument();
  // Tools, frame arrows and the buttons that need a document follow what is open.
  void RefreshControls();
  void ChangeFrame(int frame);
  std::string FrameTitle(int frame) const;
  void ShowFrame();
  void ChoosePalette();
  void RefreshOnionSkin();
  // Saves each finished step (see FollowHistory) unless the working picture still equals its
  // frame: a fill on its own colour, a clear of a clear picture, a stroke already saved whole
  // when the app went away write nothing.
  void StepFinished() override;
};

}  // namespace draw
