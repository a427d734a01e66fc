#pragma once
// A screen's sound source (the player's, the sound popup's): plays clips once, mixed over whatever is playing.
#include "engine/Audio.h"
#include "engine/Component.h"

namespace engine {

class SoundPlayer : public Component {
 public:
  void PlayOneShot(const AudioClipPtr& clip) {
    if (clip) Audio::PlayOneShot(clip);
  }
};

}  // namespace engine
