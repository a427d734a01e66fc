/*
 * Looks up character pictures in the data store for the library screens, and falls back to the
 * empty picture or a hidden element when something is missing.
 */
#include "library/Pictures.h"

#include <algorithm>

#include "data/DataManager.h"
#include "engine/Texture.h"

namespace library {

engine::TexturePtr FirstFrame(const data::Guid& character) {
  data::DataManager* store = data::DataManager::Instance;
  engine::TexturePtr frame = store ? store->GetCharacterFrame(character, 0) : nullptr;
  return frame ? frame : engine::EmptyPicture();
}

void ShowCharacterPictures(const std::vector<engine::Ref<engine::RawImage>>& images, const data::StoryData& story) {
  for (const auto& image : images)
    if (image) image->element()->SetActive(false);
  data::DataManager* store = data::DataManager::Instance;
  if (!store) return;
  const size_t shown = std::min(images.size(), story.characters.size());
  for (size_t i = 0; i < shown; ++i) {
    // Pictures and characters are matched by index, so a missing character leaves its own place
    // hidden and the later ones do not move up.
    if (!images[i] || !store->GetCharacter(story.characters[i])) continue;
    images[i]->texture = FirstFrame(story.characters[i]);
    images[i]->element()->SetActive(true);
  }
}

}  // namespace library
