#pragma once
// One user character: its name in a field, its four frames side by side (a tap paints one in
// the pixel editor) and an animated preview. The name is saved when its edit ends, and when
// the app goes away in the middle of an edit; an emptied name keeps the old one.
#include <string>
#include <vector>

#include "data/DocumentModel.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/Text.h"
#include "engine/TextInput.h"
#include "library/AnimatedCharacterPreview.h"
#include "shell/Menu.h"

namespace library {

class CharacterEditor : public shell::Menu<CharacterEditor> {
 public:
  static constexpr const char* TYPE_NAME = "CharacterEditor";
  static inline const std::string SAVE_FAILED_MESSAGE = "Your character could not be saved. Please try again.";
  static constexpr int NAME_LIMIT = 24;

  struct Parts {
    std::vector<engine::Image*> frameImages;  // frames 0 to 3
    std::vector<engine::Text*> frameNames;    // their labels, texts from the template
    engine::TextInput* nameEntry = nullptr;
    AnimatedCharacterPreview* charPreview = nullptr;
  };
  void Bind(const Parts& parts);

  static void Show(const data::Guid& character);
  void LoadCharacter(const data::Guid& id);
  void OpenPixelEditor(int frame);  // bound by the template to the four frame buttons
  void ConfirmName();               // bound by the template to the end of the name's edit

  const data::CharacterPtr& OpenCharacter() const { return m_openCharacter; }

  void OnEnable() override;
  void OnDisable() override { m_away.Reset(); }

 private:
  std::vector<engine::Ref<engine::Image>> m_frameImages;
  std::vector<engine::Ref<engine::Text>> m_frameNames;
  engine::Ref<engine::TextInput> m_nameEntry;
  engine::Ref<AnimatedCharacterPreview> m_charPreview;
  data::CharacterPtr m_openCharacter;

  engine::Subscription m_away;  // per showing
};

}  // namespace library
