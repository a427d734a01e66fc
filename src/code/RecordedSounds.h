#pragma once
// The recorded sounds in the sound popup: the record card, which opens the recorder, then a
// card for each kept sound (its picture and its name) that plays it and puts it on the block
// when tapped, and the field that renames the one the block plays. A sound block that plays a
// recorded sound keeps "Text" at "None" and names the sound in its recording argument (see
// data::RECORDING_ARG); choosing a built-in sound takes that argument away.
#include <vector>

#include "code/ArgumentPopupManager.h"
#include "data/DocumentModel.h"
#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Prefab.h"
#include "engine/SoundPlayer.h"
#include "engine/TextInput.h"

namespace code {

class ArgumentToggleGroup;

class RecordedSounds : public engine::Component {
 public:
  struct Parts {
    ArgumentPanel* panel = nullptr;
    ArgumentToggleGroup* builtIn = nullptr;  // the built-in sounds' choices
    engine::Element* row = nullptr;          // the record card first, then the kept sounds' cards
    engine::Prefab cardTemplate;             // a Button with a "Picture" (Image) and a "Name" (Text)
    engine::Element* nameRow = nullptr;      // shown while the block plays a recorded sound
    engine::TextInput* nameField = nullptr;  // its name
    engine::SoundPlayer* player = nullptr;
  };
  void Bind(const Parts& parts);

  void Record();                        // opens the recorder; a kept sound is chosen
  void Choose(const data::Guid& sound);  // plays it, and the block plays it from now on

  void Awake() override;
  void OnEnable() override;  // back from the recorder or the sound library: their changes show

 private:
  void Fill();
  void Bound(CommandNode* block);
  void Mark();
  data::Guid Chosen() const;  // empty: the block plays no recorded sound

  engine::Ref<ArgumentPanel> m_panel;
  engine::Ref<ArgumentToggleGroup> m_builtIn;
  engine::Ref<engine::Element> m_row;
  engine::Prefab m_cardTemplate;
  engine::Ref<engine::Element> m_nameRow;
  engine::Ref<engine::TextInput> m_nameField;
  engine::Ref<engine::SoundPlayer> m_player;

  struct Card {
    data::Guid sound;
    engine::Ref<engine::Button> button;
  };
  std::vector<Card> m_cards;
  engine::Subscription m_bound, m_blockChanged, m_named;
};

}  // namespace code
