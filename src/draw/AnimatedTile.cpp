#include "draw/AnimatedTile.h"

#include "data/DataManager.h"
#include "engine/Texture.h"

namespace draw {

void AnimatedTile::Apply() {
  if (!tileData || !targetImage || tileData->frames.empty()) return;
  const std::string& name = tileData->frames[size_t(m_animationFrame) % tileData->frames.size()];
  engine::TexturePtr image = data::DataManager::Instance ? data::DataManager::Instance->GetTexture(name) : nullptr;
  targetImage->texture = image ? image : engine::EmptyPicture();
}

void AnimatedTile::OnEnable() {
  StopAllRoutines();
  StartRoutine(Animate());
}

// A disabled component keeps its routines unless they are stopped: a disabled swatch would go
// on changing its picture.
void AnimatedTile::OnDisable() { StopAllRoutines(); }

engine::Routine AnimatedTile::Animate() {
  for (;;) {
    co_await engine::Seconds(FramesPerSecond);
    ++m_animationFrame;
    Apply();
  }
}

}  // namespace draw
