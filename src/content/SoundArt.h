#pragma once
// The pictures of the built-in sounds, one per sound by its name (16 x 16, in the icons'
// style), and the picture of a sound block that has no sound yet.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Texture.h"

namespace content {

// Whether the sound of that name has its own picture.
bool HasSoundPicture(const std::string& name);
// The sound's own picture; the plain speaker icon for a name without one.
engine::TexturePtr SoundPicture(const std::string& name);
// A speaker with a question mark: no sound chosen yet, or one that does not exist.
engine::TexturePtr NoSoundPicture();
// The names that have their own picture, in name order.
const std::vector<std::string>& SoundPictureNames();
// The picture of every sound the asset store holds, by name (empty without a store).
std::unordered_map<std::string, engine::TexturePtr> SoundPictures();

}  // namespace content
