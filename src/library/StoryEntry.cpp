/*
 * Holds a card's widgets as handed over by Bind and fills title and pictures on ShowStory, which
 * can be called again whenever the story changes.
 */
#include "library/StoryEntry.h"

#include "library/Pictures.h"

namespace library {

void StoryEntry::Bind(const Parts& parts) {
  m_titleText = parts.titleText;
  m_characterImages.assign(parts.characterImages.begin(), parts.characterImages.end());
  m_deleteButton = parts.deleteButton;
  m_editButton = parts.editButton;
  m_playButton = parts.playButton;
  m_shareButton = parts.shareButton;
  m_filmButton = parts.filmButton;
}

void StoryEntry::ShowStory(const data::StoryData& story) {
  // A card without a title text still gets its pictures.
  if (m_titleText) m_titleText->SetText(story.name);
  ShowCharacterPictures(m_characterImages, story);
}

}  // namespace library
