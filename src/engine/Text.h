#pragma once
// Text rendered with SDL2_ttf in the app's font (Andika), wrapped to the rectangle's width.
// With fitToBox the font shrinks (down to minFontSize) until the text fits the rectangle; a
// word too long for a line is then broken. With ellipsize too, what still does not fit at
// minFontSize is cut and ends in an ellipsis, so a text never goes below a readable size.
#include <cstddef>
#include <string>

#include "engine/Graphic.h"

struct SDL_Texture;
struct SDL_Renderer;

namespace engine {

enum class TextAlign {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

class Text : public Graphic {
 public:
  Text();
  ~Text() override;

  std::string text;
  float fontSize = 48;      // canvas units (line height is about 1.3 x this)
  bool bold = false;
  TextAlign alignment = TextAlign::MiddleCenter;
  bool wrap = true;
  bool fitToBox = false;
  float minFontSize = 12;
  bool ellipsize = false;   // with fitToBox
  // Bytes [underlineFrom, underlineTo) of the text are drawn underlined (none while equal): the
  // words a keyboard is still composing in a text field.
  size_t underlineFrom = 0, underlineTo = 0;

  void SetText(const std::string& t) { text = t; }
  // The font size that will be drawn after fitting (== fontSize without fitToBox).
  float FittedFontSize() const;
  // Size in canvas units of the text as it will be drawn.
  Vec2 PreferredSize() const;
  // The text as it will be drawn: all of it, or its start and an ellipsis.
  std::string Shown() const;

  void Draw(Renderer& renderer, const Affine& world, float alpha) override;
  void AddToDigest(Digest& digest) const override;

  // Drops every rendered text texture made with `renderer` (the renderer calls this before it
  // goes away).
  static void ReleaseTextures(SDL_Renderer* renderer);
  // Bytes of pixels the rendered text pictures hold now (4 a pixel).
  static size_t TextureBytes();
  // Text is rendered into a picture when first drawn and kept for the frames after. Beyond
  // this many bytes of pictures the ones drawn longest ago are dropped (a long list scrolled
  // end to end would otherwise keep every name), and rendered again if they come back.
  static constexpr size_t PICTURE_BUDGET_BYTES = size_t(16) << 20;

  struct Cache;  // rendered texture and last fit, private to the implementation

 private:
  Cache* m_cache;
};

namespace Fonts {
// Font file path for the regular or bold face (under the resources root "Fonts/").
std::string Path(bool bold);
}  // namespace Fonts

}  // namespace engine
