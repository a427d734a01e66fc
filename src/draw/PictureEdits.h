#pragma once
// The four undoable edits of a picture: a brush stroke, a flood fill, a clear and a paste. Each
// owns what it needs to reverse itself (its stroke list, a snapshot of the whole picture) and
// ends every step with one upload of the picture.
#include <vector>

#include "draw/CommandStack.h"
#include "draw/GridSnapshot.h"
#include "engine/Color.h"
#include "engine/Texture.h"

namespace draw {

using engine::Color32;
using engine::ColorF;

// One pixel a brush stroke changed.
struct StrokeData {
  int x = 0;
  int y = 0;
  Color32 prevColor;
  Color32 newColor;
  bool operator==(const StrokeData&) const = default;
};

// The four-float form of a colour (each channel c / 255); ColorF::To32 converts back exactly.
inline ColorF ToColorF(Color32 c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

class DrawCommand : public ICommand {
 public:
  DrawCommand(engine::TexturePtr texture, std::vector<StrokeData> stroke);
  void Execute() override;  // every pixel to its new colour
  void Undo() override;     // every pixel back to its colour before the stroke
  void Redo() override { Execute(); }

  const std::vector<StrokeData>& Stroke() const { return m_stroke; }

 private:
  std::vector<StrokeData> m_stroke;
  engine::TexturePtr m_texture;
};

class FillCommand : public ICommand {
 public:
  FillCommand(engine::TexturePtr texture, ColorF fillColor, int startPixelX, int startPixelY);
  void Execute() override;
  void Undo() override;
  void Redo() override;

  // The 4-connected flood fill, recorded nowhere. A start outside the picture or on a pixel
  // that already has the colour changes nothing and uploads nothing.
  static void Fill(engine::Texture& texture, ColorF fillColor, int startPixelX, int startPixelY);

 private:
  engine::TexturePtr m_myTexture;
  ColorF m_fillColor;
  int m_startPixelX;
  int m_startPixelY;
  GridSnapshot<Color32> m_prevColors;
};

class ClearCommand : public ICommand {
 public:
  ClearCommand(engine::TexturePtr texture, Color32 clearColor);
  void Execute() override;
  void Undo() override;
  void Redo() override;

  // Every pixel to `color`, then one upload.
  static void Clear(engine::Texture& texture, Color32 color);

 private:
  engine::TexturePtr m_myTexture;
  Color32 m_clearColor;
  GridSnapshot<Color32> m_prevColors;
};

class PasteCommand : public ICommand {
 public:
  // `pastedColors` holds one colour per pixel, rows from the bottom; the edit keeps its own copy.
  PasteCommand(engine::TexturePtr texture, const std::vector<Color32>& pastedColors);
  void Execute() override;
  void Undo() override;
  void Redo() override;

  // Writes the whole array into the picture and uploads; an array of another size than the
  // picture's is refused (logged), since it would write past the picture or leave part stale.
  static void Clear(engine::Texture& texture, const std::vector<Color32>& colors);

 private:
  engine::TexturePtr m_myTexture;
  GridSnapshot<Color32> m_pastedColors;
  GridSnapshot<Color32> m_prevColors;
};

}  // namespace draw
