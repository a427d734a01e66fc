/*
 * Puts a story's title and character pictures on a card; Bind has to come first, since ShowStory
 * leaves out a title that is not set.
 */
#include "library/StoryEntry.h"

#include "library/Pictures.h"

namespace library {

void StoryEntry::Bind(const Parts& parts) {
  titleText = parts.titleText;
  characterImages.assign(parts.characterImages.begin(), parts.characterImages.end());
  deleteButton = parts.deleteButton;
  editButton = parts.editButton;
  playButton = parts.playButton;
}

void StoryEntry::ShowStory(const data::StoryData& story) {
  if (titleText) titleText->SetText(story.name);
  ShowCharacterPictures(characterImages, story);
}

}  // namespace library
