#pragma once
// A story card of the story list: the title, one picture per character slot (2 x 2), and the
// play, edit, delete, share and film buttons. The story list wires the buttons when it makes the card.
#include <vector>

#include "data/DocumentModel.h"
#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/Text.h"

namespace library {

class StoryEntry : public engine::Component {
 public:
  struct Parts {
    engine::Text* titleText = nullptr;
    std::vector<engine::RawImage*> characterImages;  // one per slot, at least four, hidden at first
    engine::Button* deleteButton = nullptr;
    engine::Button* editButton = nullptr;
    engine::Button* playButton = nullptr;
    engine::Button* shareButton = nullptr;  // the story as a file for another device
    engine::Button* filmButton = nullptr;   // the story as a film
  };
  void Bind(const Parts& parts);

  engine::Text* TitleText() const { return m_titleText.get(); }
  const std::vector<engine::Ref<engine::RawImage>>& CharacterImages() const { return m_characterImages; }
  engine::Button* DeleteButton() const { return m_deleteButton.get(); }
  engine::Button* EditButton() const { return m_editButton.get(); }
  engine::Button* PlayButton() const { return m_playButton.get(); }
  engine::Button* ShareButton() const { return m_shareButton.get(); }
  engine::Button* FilmButton() const { return m_filmButton.get(); }

  // Title and pictures from the story as it is now: every picture hidden, then picture i shows
  // the first frame of character i where that character exists. A story with more characters
  // than pictures (a damaged file) shows the first ones.
  void ShowStory(const data::StoryData& story);

 private:
  engine::Ref<engine::Text> m_titleText;
  std::vector<engine::Ref<engine::RawImage>> m_characterImages;
  engine::Ref<engine::Button> m_deleteButton;
  engine::Ref<engine::Button> m_editButton;
  engine::Ref<engine::Button> m_playButton;
  engine::Ref<engine::Button> m_shareButton;
  engine::Ref<engine::Button> m_filmButton;
};

}  // namespace library
