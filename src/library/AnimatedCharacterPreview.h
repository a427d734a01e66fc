#pragma once
// The animated picture of a character: its four frames in turn (both standing frames, then
// both walking frames), each for FramesPerSecond seconds. Starts again from where it was each
// time it becomes active.
#include "data/DocumentModel.h"
#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace library {

class AnimatedCharacterPreview : public engine::Component {
 public:
  engine::Ref<engine::Image> targetImage;  // set by the template
  data::CharacterPtr charData;             // set by the owner
  // Seconds each frame stays on screen, despite the name: 0.5 shows two frames a second.
  float FramesPerSecond = 0.5f;

  int AnimationFrame() const { return m_animationFrame; }

  // Shows the current frame at once.
  void Apply();

  void OnEnable() override;

 private:
  engine::Routine Animate();

  int m_animationFrame = 0;  // counts every step and never goes back
};

}  // namespace library
