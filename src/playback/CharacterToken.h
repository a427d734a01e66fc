#pragma once
// One character on the stage: an image that cycles two frames, standing or walking, plus the
// state the interpreter and the actions share about the character (performing, its cell).
#include <array>
#include <map>

#include "data/DocumentModel.h"
#include "engine/Component.h"
#include "engine/Image.h"

namespace playback {

enum class CharacterAnimation { Idle = 0, Walk = 1 };

class CharacterToken : public engine::Component {
 public:
  using Frames = std::array<engine::TexturePtr, 2>;

  engine::Image* sprite() const { return m_sprite; }
  engine::Element* rectTransform() const { return m_rectTransform; }

 private:
  engine::Image* m_sprite = nullptr;
  engine::Element* m_rectTransform = nullptr;
  std::map<CharacterAnimation, Frames> m_animationFrames;

 public:
  int frame = 0;
  float timer = 0;  // time to the next frame change, in animation frames; 0: not animating
  const Frames* currentAnimation = nullptr;

 private:
  float m_fps = 0;

 public:
  bool performing = false;
  int tileX = 0;
  int tileY = 0;
  // How often the shown animation has switched (Idle <-> Walk); for tests and diagnostics.
  int animationSwitches = 0;

  void Awake() override;
  void Update(float dt) override;

  // Looks up the character's four frames; a frame without a picture shows nothing.
  void Init(const data::CharacterData& character);
  void PlayAnimation(CharacterAnimation anim, float fps);

  float fps() const { return m_fps; }
  bool IsPlaying(CharacterAnimation anim) const;
  // The texture the picture shows now (null before Init).
  engine::TexturePtr CurrentTexture() const;
  const Frames* AnimationFrames(CharacterAnimation anim) const;

 private:
  void Bind();
  void Show(int index);
};

}  // namespace playback
