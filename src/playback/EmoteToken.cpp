/*
 * Shows the emote picture at an index, or deactivates the element when index, picture or image is
 * missing.
 */
#include "playback/EmoteToken.h"

namespace playback {

void EmoteToken::SetEmote(int i) {
  bool valid = i >= 0 && i < int(emojis.size()) && emojis[size_t(i)];
  if (emojiImage && valid) emojiImage->texture = emojis[size_t(i)];
  if (element()) element()->SetActive(valid && emojiImage);
}

}  // namespace playback
