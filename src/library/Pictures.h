#pragma once
// Pictures of documents shared by the library screens.
#include <vector>

#include "data/DocumentModel.h"
#include "engine/Image.h"
#include "engine/Object.h"

namespace library {

// Hides every picture, then shows picture i with the first frame of the story's character i
// where that character exists. Only as many characters as there are pictures are shown; the
// story itself is not changed.
void ShowCharacterPictures(const std::vector<engine::Ref<engine::RawImage>>& images, const data::StoryData& story);

// The first frame of a character, or the empty picture when it has none (a picture element
// without a texture would draw a plain rectangle).
engine::TexturePtr FirstFrame(const data::Guid& character);

}  // namespace library
