#pragma once
// Pictures of documents shared by the library screens.
#include <vector>

#include "data/DocumentModel.h"
#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/Texture.h"
#include "shell/DialogPictures.h"

namespace library {

// Hides every picture, then shows picture i with the first frame of the story's character i
// where that character exists. Only as many characters as there are pictures are shown; the
// story itself is not changed.
void ShowCharacterPictures(const std::vector<engine::Ref<engine::RawImage>>& images, const data::StoryData& story);

// The first frame of a character, or the empty picture when it has none (a picture element
// without a texture would draw a plain rectangle).
engine::TexturePtr FirstFrame(const data::Guid& character);

// A story's picture as its card shows it: the first frames of its first four characters, two
// by two, the first at the top left; an empty slot stays see-through.
engine::TexturePtr StoryPicture(const data::StoryData& story);

// What a dialog shows of a document, with its name.
shell::DialogPicture CharacterPicture(const data::Guid& character);
shell::DialogPicture StoryCardPicture(const data::StoryData& story);

// What stops a deletion, as the dialog shows it: the stories that list the character, in the
// store's story order; the scenes of stories that show the background (named by their story and
// their number); the scenes of `story` where the character stands (named by their number).
std::vector<shell::DialogPicture> StoriesWithCharacter(const data::Guid& character);
std::vector<shell::DialogPicture> ScenesWithBackground(const data::Guid& background);
std::vector<shell::DialogPicture> ScenesWithCharacter(const data::StoryData& story, const data::Guid& character);

}  // namespace library
