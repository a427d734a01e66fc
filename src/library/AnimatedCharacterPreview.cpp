/*
 * Steps a character's picture through its four frames: enabling starts an endless routine that
 * waits, advances the counter and redraws, and the counter modulo 4 picks the frame, so step 6
 * shows frame 2.
 */
#include "library/AnimatedCharacterPreview.h"

#include "data/DataManager.h"
#include "engine/Texture.h"

namespace library {

void AnimatedCharacterPreview::Apply() {
  if (!charData || !targetImage) return;
  data::DataManager* store = data::DataManager::Instance;
  engine::TexturePtr frame = store ? store->GetTexture(charData->frames[size_t(m_animationFrame % 4)]) : nullptr;
  targetImage->texture = frame ? frame : engine::EmptyPicture();
}

void AnimatedCharacterPreview::OnEnable() { StartRoutine(Animate()); }

engine::Routine AnimatedCharacterPreview::Animate() {
  for (;;) {
    co_await engine::Seconds(FramesPerSecond);
    ++m_animationFrame;
    Apply();
  }
}

}  // namespace library
