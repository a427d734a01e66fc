#include "playback/CharacterToken.h"

#include "data/DataManager.h"
#include "engine/Engine.h"
#include "engine/Texture.h"

namespace playback {

namespace {
// Frame changes are timed with float steps of dt * fps; without a little slack, a second made
// of sixty 1/60 s steps may come out a hair short and the change would slip a whole frame.
constexpr float TIMER_SLACK = 1e-4f;
}  // namespace

void CharacterToken::Awake() { Bind(); }

void CharacterToken::Bind() {
  if (!m_rectTransform) m_rectTransform = element();
  if (!m_sprite && element()) m_sprite = element()->GetComponent<engine::Image>();
}

void CharacterToken::Init(const data::CharacterData& character) {
  Bind();
  auto frameTexture = [&](int i) -> engine::TexturePtr {
    auto* store = data::DataManager::Instance;
    return store ? store->GetTexture(character.frames[size_t(i)]) : nullptr;
  };
  m_animationFrames[CharacterAnimation::Idle] = {frameTexture(0), frameTexture(1)};
  m_animationFrames[CharacterAnimation::Walk] = {frameTexture(2), frameTexture(3)};
  currentAnimation = nullptr;
  PlayAnimation(CharacterAnimation::Idle, 1);
}

const CharacterToken::Frames* CharacterToken::AnimationFrames(CharacterAnimation anim) const {
  auto it = m_animationFrames.find(anim);
  return it == m_animationFrames.end() ? nullptr : &it->second;
}

bool CharacterToken::IsPlaying(CharacterAnimation anim) const {
  return currentAnimation && currentAnimation == AnimationFrames(anim);
}

void CharacterToken::PlayAnimation(CharacterAnimation anim, float fps) {
  m_fps = fps;
  const Frames* frames = AnimationFrames(anim);
  if (!frames || frames == currentAnimation) return;
  currentAnimation = frames;
  ++animationSwitches;
  frame = 0;
  timer = 1;
  Show(0);
}

engine::TexturePtr CharacterToken::CurrentTexture() const {
  if (!currentAnimation) return nullptr;
  return (*currentAnimation)[size_t(frame)];
}

void CharacterToken::Show(int index) {
  if (!m_sprite || !currentAnimation) return;
  const engine::TexturePtr& texture = (*currentAnimation)[size_t(index)];
  m_sprite->texture = texture ? texture : engine::EmptyPicture();
}

void CharacterToken::Update(float dt) {
  if (timer <= 0 || !currentAnimation) return;
  timer -= dt * m_fps;
  if (timer <= TIMER_SLACK) {
    frame = frame + 1 >= int(currentAnimation->size()) ? 0 : frame + 1;
    Show(frame);
    timer = 1;  // the overshoot is dropped
  }
  // A still stage wakes for the next frame of the animation.
  if (m_fps > 0) engine::Engine::Instance().RequestFrameIn(timer / m_fps);
}

}  // namespace playback
