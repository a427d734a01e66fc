#pragma once
// The player's sound source: plays clips once, mixed over whatever is playing.
#include "engine/Audio.h"
#include "engine/Component.h"

namespace playback {

class SoundPlayer : public engine::Component {
 public:
  void PlayOneShot(const engine::AudioClipPtr& clip) {
    if (clip) engine::Audio::PlayOneShot(clip);
  }
};

}  // namespace playback
