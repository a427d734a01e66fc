// Stage actions: walking one cell, showing or hiding, playing a sound, waiting.
#include <algorithm>

#include "data/DataManager.h"
#include "playback/StoryPlayer.h"

namespace playback {

// Directions 0 and 1 raise x and y, 2 and 3 lower them. Both bounds are inclusive: with maxTileX
// 12, a step in direction 0 from x = 11 gives 12, and from 12 it stays at 12.
std::pair<int, int> StoryPlayer::IncrementInDirection(int x, int y, int direction) const {
  switch (direction) {
    case 0: if (x < maxTileX) ++x; break;
    case 1: if (y < maxTileY) ++y; break;
    case 2: if (x > 0) --x; break;
    case 3: if (y > 0) --y; break;
    default: break;  // no step
  }
  return {x, y};
}

engine::Vec2 StoryPlayer::GetTilePosInDirection(int startX, int startY, int direction) const {
  auto [x, y] = IncrementInDirection(startX, startY, direction);
  return GetTilePos(x, y);
}

// Walks in place at the edge of the grid, where the target is the cell the token already stands
// on.
engine::Routine StoryPlayer::Move(engine::Ref<CharacterToken> token, int direction, int speed) {
  if (!token) co_return;
  // Only 0..2 can be chosen in the editor; anything else stored is taken as the nearest.
  speed = std::clamp(speed, 0, 2);
  // A stored speed of 7 becomes 2: half a second at 10 animation frames per second, about five
  // frame changes.
  const float duration = durations[speed];
  token->PlayAnimation(CharacterAnimation::Walk, animSpeeds[speed]);
  engine::Vec2 target = GetTilePosInDirection(token->tileX, token->tileY, direction);
  engine::Element* e = token->rectTransform();
  // Directions 1 and 3 leave the scale alone, so the character keeps facing the way it last did.
  if (direction == 2) e->localScale.x = -1;
  if (direction == 0) e->localScale.x = 1;
  auto movement = engine::Tweens::AnchorPos(e, target, duration);
  movement->SetEase(engine::Ease::Linear);
  co_await movement;
  // The token may have been destroyed while the movement was awaited.
  if (!token) co_return;
  // The cell changes only now, so this gives the same cell the target was computed from.
  auto [x, y] = IncrementInDirection(token->tileX, token->tileY, direction);
  token->tileX = x;
  token->tileY = y;
  co_await engine::NextFrame{};
}

engine::Routine StoryPlayer::Visible(engine::Ref<CharacterToken> token, int state) {
  // Only state 1 hides, and only the image is switched off.
  if (token && token->sprite()) token->sprite()->SetEnabled(state != 1);
  co_await engine::NextFrame{};
}

engine::Routine StoryPlayer::PlaySound(engine::Ref<CharacterToken> /*token*/, engine::AudioClipPtr clip) {
  if (clip) {
    if (m_audioSource)
      m_audioSource->PlayOneShot(clip);
    else
      engine::Audio::PlayOneShot(clip);
  }
  // Waits one frame, not for the clip to end.
  co_await engine::NextFrame{};
}

engine::Routine StoryPlayer::WaitForTime(engine::Ref<CharacterToken> /*token*/, int seconds) {
  co_await engine::Seconds(seconds);
}

}  // namespace playback
