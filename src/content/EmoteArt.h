#pragma once
// The emote pictures an Emote block shows above a character, by number (the block's State).
#include <string>
#include <vector>

#include "engine/Texture.h"

namespace content {

// 13 x 13 pictures in emote-number order: Happy, Sad, Angry, Surprised, Love, Sleepy, Scared,
// Laughing, then Thinking and Cool.
std::vector<engine::TexturePtr> EmotePictures();
// The names in the same order.
const std::vector<std::string>& EmoteNames();
// The ear over a character that waits for a signal: it is listening.
engine::TexturePtr ListeningPicture();

}  // namespace content
