/*
 * Applies, reverses and repeats edits on a picture's pixels. The brush edit works from its list of
 * changed pixels, while fill, clear and paste take a snapshot in Execute that Undo writes back
 * through PasteCommand::Clear. Execute must therefore run before Undo. Redo takes no new snapshot
 * and counts on the picture being as it was before Execute.
 */
#include "draw/PictureEdits.h"

#include <string>
#include <utility>

#include "data/DocumentModel.h"
#include "draw/FloodFill.h"
#include "engine/Log.h"

namespace draw {

using data::ExtensionMethods::IsValidPixel;

DrawCommand::DrawCommand(engine::TexturePtr texture, std::vector<StrokeData> stroke)
    : m_stroke(std::move(stroke)), m_texture(std::move(texture)) {
  m_stroke.shrink_to_fit();  // kept for the whole history: no room to grow
}

void DrawCommand::Execute() {
  if (!m_texture) return;
  for (const StrokeData& s : m_stroke)
    if (IsValidPixel(*m_texture, s.x, s.y)) m_texture->SetPixel(s.x, s.y, s.newColor);
  m_texture->Apply();
}

void DrawCommand::Undo() {
  if (!m_texture) return;
  for (const StrokeData& s : m_stroke)
    if (IsValidPixel(*m_texture, s.x, s.y)) m_texture->SetPixel(s.x, s.y, s.prevColor);
  m_texture->Apply();
}

FillCommand::FillCommand(engine::TexturePtr texture, ColorF color, int x, int y)
    : m_myTexture(std::move(texture)), m_fillColor(color), m_startPixelX(x), m_startPixelY(y) {}

void FillCommand::Fill(engine::Texture& texture, ColorF fillColor, int startPixelX, int startPixelY) {
  // Converted once, so that the fill compares and writes the same type the picture stores.
  const Color32 fill = fillColor.To32();
  auto& pixels = texture.Pixels();
  const int w = texture.width();
  // Rows follow each other in the array: in a picture 16 wide, (3, 2) is index 3 + 2 * 16 = 35.
  // FloodFill tests the start before its first read, so a start outside never indexes the array.
  const bool changed = FloodFill(
      w, texture.height(), startPixelX, startPixelY, fill, [&](int x, int y) { return pixels[size_t(x + y * w)]; },
      [&](int x, int y, Color32 c) { pixels[size_t(x + y * w)] = c; });
  if (changed) texture.Apply();
}

void FillCommand::Execute() {
  if (!m_myTexture) return;
  // Must come before the fill. It is taken even if the fill then changes nothing.
  m_prevColors = GridSnapshot<Color32>(m_myTexture->Pixels());
  Fill(*m_myTexture, m_fillColor, m_startPixelX, m_startPixelY);
}

void FillCommand::Undo() {
  if (!m_myTexture) return;
  PasteCommand::Clear(*m_myTexture, m_prevColors.Values());
}

// Fills again from the same start rather than keeping the result: after Undo the same area is
// connected, so the same pixels change.
void FillCommand::Redo() {
  if (!m_myTexture) return;
  Fill(*m_myTexture, m_fillColor, m_startPixelX, m_startPixelY);
}

ClearCommand::ClearCommand(engine::TexturePtr texture, Color32 color) : m_myTexture(std::move(texture)), m_clearColor(color) {}

void ClearCommand::Clear(engine::Texture& texture, Color32 color) {
  texture.Fill(color);
  texture.Apply();
}

void ClearCommand::Execute() {
  if (!m_myTexture) return;
  m_prevColors = GridSnapshot<Color32>(m_myTexture->Pixels());
  Clear(*m_myTexture, m_clearColor);
}

void ClearCommand::Undo() {
  if (!m_myTexture) return;
  PasteCommand::Clear(*m_myTexture, m_prevColors.Values());
}

void ClearCommand::Redo() {
  if (!m_myTexture) return;
  Clear(*m_myTexture, m_clearColor);
}

PasteCommand::PasteCommand(engine::TexturePtr texture, const std::vector<Color32>& colors)
    : m_myTexture(std::move(texture)), m_pastedColors(colors) {}

void PasteCommand::Clear(engine::Texture& texture, const std::vector<Color32>& colors) {
  if (colors.size() != texture.Pixels().size()) {
    engine::Log::Error("Cannot paste " + std::to_string(colors.size()) + " colours into a picture of " +
                       std::to_string(texture.Pixels().size()) + " pixels");
    return;
  }
  texture.Pixels() = colors;
  texture.Apply();
}

void PasteCommand::Execute() {
  if (!m_myTexture) return;
  m_prevColors = GridSnapshot<Color32>(m_myTexture->Pixels());
  // The pasted colours are kept packed, so the full array is rebuilt for each paste.
  Clear(*m_myTexture, m_pastedColors.Values());
}

void PasteCommand::Undo() {
  if (!m_myTexture) return;
  Clear(*m_myTexture, m_prevColors.Values());
}

void PasteCommand::Redo() {
  if (!m_myTexture) return;
  Clear(*m_myTexture, m_pastedColors.Values());
}

}  // namespace draw
