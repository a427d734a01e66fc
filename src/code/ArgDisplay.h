#pragma once
// Argument displays: one or two argument values of a block shown as a picture or a text (the
// arrow and speed of a Move, the seconds of a wait, the words of a Say, ...). A display follows
// its block's change events, so a value written in a popup shows on the block at once.
//
// In a block template the display is linked to the block of the same template (Parts.command)
// and subscribes when it wakes, without reading any value: the template already looks like the
// kind's defaults, and the first read comes with the block's DataChanged. In a popup the panel
// binds it to the block being edited with SetCommand, which reads the values at once.
#include <string>
#include <unordered_map>
#include <vector>

#include "code/CommandNode.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/Text.h"
#include "engine/Texture.h"

namespace code {

class ArgDisplay : public engine::Component {
 public:
  // Binds the display to `value`; nothing when it is the block already bound.
  void SetCommand(CommandNode* value);
  CommandNode* Command() const { return m_command.get(); }

  void Awake() override;
  void OnDestroy() override;

 protected:
  // The template link, set by the kind's Bind before the display wakes.
  void Link(CommandNode* command) { m_command = command; }

  virtual void Init(CommandNode* command);
  virtual void M_command_IntValueChanged(CommandNode* sender, const ArgumentEventArgs<int>& e);
  virtual void Command_StringValueChanged(CommandNode* sender, const ArgumentEventArgs<std::string>& e);

 private:
  void Subscribe();
  void Unsubscribe();

  engine::Ref<CommandNode> m_command;
  engine::Subscription m_dataChanged, m_intChanged, m_stringChanged;
};

// The character named by a string argument ("From" or "To"), or the default picture.
class ArgDisplay_Character : public ArgDisplay {
 public:
  struct Parts {
    CommandNode* command = nullptr;
    engine::RawImage* toggleDisplay = nullptr;
    engine::TexturePtr defaultTexture;
    std::string ArgumentName;
  };
  void Bind(const Parts& parts);

 protected:
  void Init(CommandNode* command) override;
  void Command_StringValueChanged(CommandNode* sender, const ArgumentEventArgs<std::string>& e) override;

 private:
  void UpdateWith(const std::string& value);

  engine::Ref<engine::RawImage> m_toggleDisplay;
  engine::TexturePtr m_defaultTexture;
  std::string m_argumentName;
};

// The emote picture of int "State".
class ArgDisplay_Emote : public ArgDisplay {
 public:
  struct Parts {
    CommandNode* command = nullptr;
    engine::Image* toggleDisplay = nullptr;
    std::vector<engine::TexturePtr> emoteSprites;
  };
  void Bind(const Parts& parts);

 protected:
  void Init(CommandNode* command) override;
  void M_command_IntValueChanged(CommandNode* sender, const ArgumentEventArgs<int>& e) override;

 private:
  void Show(int state);

  engine::Ref<engine::Image> m_toggleDisplay;
  std::vector<engine::TexturePtr> m_emoteSprites;
};

// The arrow of int "Direction" (the picture points up unturned) and the speed of int "Speed".
class ArgDisplay_Move : public ArgDisplay {
 public:
  struct Parts {
    CommandNode* command = nullptr;
    engine::Image* directionDisplay = nullptr;
    engine::Image* speedDisplay = nullptr;
    std::vector<engine::TexturePtr> speedSprites;
  };
  void Bind(const Parts& parts);

  // The arrow's turn for a direction: (direction - 1) x 90 degrees, counter-clockwise.
  static float DirectionDegrees(int direction) { return float(direction - 1) * 90.0f; }

 protected:
  void Init(CommandNode* command) override;
  void M_command_IntValueChanged(CommandNode* sender, const ArgumentEventArgs<int>& e) override;

 private:
  void ShowDirection(int direction);
  void ShowSpeed(int speed);

  engine::Ref<engine::Image> m_directionDisplay;
  engine::Ref<engine::Image> m_speedDisplay;
  std::vector<engine::TexturePtr> m_speedSprites;
};

// The string "Text"; any string written shows.
class ArgDisplay_Text : public ArgDisplay {
 public:
  struct Parts {
    CommandNode* command = nullptr;
    engine::Text* textDisplay = nullptr;
  };
  void Bind(const Parts& parts);

 protected:
  void Init(CommandNode* command) override;
  void Command_StringValueChanged(CommandNode* sender, const ArgumentEventArgs<std::string>& e) override;

 private:
  engine::Ref<engine::Text> m_textDisplay;
};

// The picture of the sound named by the string "Text" and its name: its own picture, or the
// "no sound" one for a name that no sound has (the "None" of a new block), which plays nothing;
// a recorded sound that the block names (data::RECORDING_ARG) and the library holds shows
// its own picture and name instead.
class ArgDisplay_Sound : public ArgDisplay {
 public:
  struct Parts {
    CommandNode* command = nullptr;
    engine::Image* soundDisplay = nullptr;
    engine::Text* nameDisplay = nullptr;
    std::unordered_map<std::string, engine::TexturePtr> soundSprites;  // by sound name
    engine::TexturePtr noSoundSprite;
  };
  void Bind(const Parts& parts);

 protected:
  void Init(CommandNode* command) override;
  void Command_StringValueChanged(CommandNode* sender, const ArgumentEventArgs<std::string>& e) override;

 private:
  void Show();

  engine::Ref<engine::Image> m_soundDisplay;
  engine::Ref<engine::Text> m_nameDisplay;
  std::unordered_map<std::string, engine::TexturePtr> m_soundSprites;
  engine::TexturePtr m_noSoundSprite;
  data::Guid m_pictured;  // the recorded sound whose picture is shown
};

// Shown or hidden: int "State" 1 shows the off picture, any other value the on picture.
class ArgDisplay_Visible : public ArgDisplay {
 public:
  struct Parts {
    CommandNode* command = nullptr;
    engine::Image* toggleDisplay = nullptr;
    engine::TexturePtr onSprite;
    engine::TexturePtr offSprite;
  };
  void Bind(const Parts& parts);

 protected:
  void Init(CommandNode* command) override;
  void M_command_IntValueChanged(CommandNode* sender, const ArgumentEventArgs<int>& e) override;

 private:
  void Show(int state);

  engine::Ref<engine::Image> m_toggleDisplay;
  engine::TexturePtr m_onSprite;
  engine::TexturePtr m_offSprite;
};

// The number of int "Time", as a plain decimal integer.
class ArgDisplay_WaitForTime : public ArgDisplay {
 public:
  struct Parts {
    CommandNode* command = nullptr;
    engine::Text* timeDisplay = nullptr;
  };
  void Bind(const Parts& parts);

 protected:
  void Init(CommandNode* command) override;
  void M_command_IntValueChanged(CommandNode* sender, const ArgumentEventArgs<int>& e) override;

 private:
  engine::Ref<engine::Text> m_timeDisplay;
};

}  // namespace code
