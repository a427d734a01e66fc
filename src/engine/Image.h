#pragma once
// Image: a texture (or plain colour when it has none), tinted by `color`, optionally with
// rounded corners (plain colour only) and a fill fraction. RawImage: a texture with a uv rect.
#include <functional>

#include "engine/Graphic.h"
#include "engine/Texture.h"

namespace engine {

class Image : public Graphic {
 public:
  enum class FillMethod { Horizontal, Vertical };

  TexturePtr texture;               // none: a plain colour rectangle
  Rect uvRect{0, 0, 1, 1};          // part of the texture shown (a sprite), in 0..1, y up
  float cornerRadius = 0;           // canvas units; for plain colour rectangles
  bool preserveAspect = false;      // fit the texture inside the rectangle, centred
  float fillAmount = 1;             // 0..1: part of the rectangle drawn
  FillMethod fillMethod = FillMethod::Horizontal;
  bool fillFromEnd = false;         // fill from the right / top instead of the left / bottom

  void Draw(Renderer& renderer, const Affine& world, float alpha) override;
  void AddToDigest(Digest& digest) const override;
};

class RawImage : public Graphic {
 public:
  TexturePtr texture;
  Rect uvRect{0, 0, 1, 1};

  void Draw(Renderer& renderer, const Affine& world, float alpha) override;
  void AddToDigest(Digest& digest) const override;
};

namespace detail {
// Draws the Shadow and Outline copies of a graphic behind it, then the graphic itself. `draw`
// draws the graphic's shape with a world transform and a final colour (alpha applied).
using DrawShape = std::function<void(const Affine& world, Color32 color)>;
void DrawWithEffects(const Element* element, const Affine& world, Color32 color, float alpha, const DrawShape& draw);
}  // namespace detail

}  // namespace engine
