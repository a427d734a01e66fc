#pragma once
// The recorder's pictures as pixel-art text grids: the microphone, and the microphone crossed
// out that says it cannot be used.
#include "engine/Texture.h"

namespace content {

engine::TexturePtr MicrophonePicture();
engine::TexturePtr NoMicrophonePicture();

}  // namespace content
