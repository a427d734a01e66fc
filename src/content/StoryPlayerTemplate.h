#pragma once
// The story player's screen: a small theatre. Dark surroundings, a gold-framed square stage
// (the tile canvas), red velvet curtains that meet in the middle, a valance along the top, the
// cover with the big intro text, and the templates of the character token, the speech bubble,
// the emote and the ear over a character waiting for a signal.
#include "engine/Prefab.h"

namespace content {

engine::Prefab StoryPlayerPrefab();

// The parts on their own (tests and other screens' previews build them too).
engine::Prefab CharacterTokenPrefab();
engine::Prefab SpeechBubblePrefab();
engine::Prefab EmotePrefab();
engine::Prefab ListeningPrefab();

}  // namespace content
