#pragma once
// Shows the frames of one tile, one after the other, in one image (palette swatches, the tile
// editor's preview).
#include "data/DocumentModel.h"
#include "engine/Component.h"
#include "engine/Image.h"

namespace draw {

class AnimatedTile : public engine::Component {
 public:
  engine::Image* targetImage = nullptr;  // set by the template
  data::TilePtr tileData;                // set by the owner, which then calls Apply
  // Seconds each frame stays on screen (the name is historical).
  float FramesPerSecond = 0.5f;

 private:
  int m_animationFrame = 0;  // never reset: a hidden swatch resumes where it was

 public:
  int animationFrame() const { return m_animationFrame; }

  // Shows the frame the counter selects; does nothing without a tile, an image or frames.
  void Apply();

  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine Animate();
};

}  // namespace draw
