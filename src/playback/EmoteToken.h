#pragma once
// The emote element's behaviour: shows one of the emote pictures.
#include <vector>

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Texture.h"

namespace playback {

class EmoteToken : public engine::Component {
 public:
  std::vector<engine::TexturePtr> emojis;  // in the order of the Emote command's State values
  engine::Image* emojiImage = nullptr;

  // Shows picture i. An index outside the list hides the whole emote (nothing is shown).
  void SetEmote(int i);
};

}  // namespace playback
