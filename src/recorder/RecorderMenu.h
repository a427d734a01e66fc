#pragma once
// The recorder: one big round button starts and stops a recording of at most ten seconds, a
// level meter shows that the microphone hears, and the take can be played, kept (a new sound
// in the library) or tried again. A microphone that is missing, refused or lost mid-recording
// is shown as a picture with a caption; nothing of that take is kept.
#include <functional>
#include <string>
#include <vector>

#include "data/DocumentModel.h"
#include "engine/Audio.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Microphone.h"
#include "engine/SoundPlayer.h"
#include "engine/Text.h"
#include "shell/Menu.h"

namespace recorder {

class RecorderMenu : public shell::Menu<RecorderMenu> {
 public:
  static constexpr const char* TYPE_NAME = "RecorderMenu";

  enum class State { Ready, Recording, Recorded, Problem };

  struct Parts {
    engine::Element* box = nullptr;            // springs when the recorder opens
    engine::Button* recordButton = nullptr;    // the big round button
    engine::Element* startMark = nullptr;      // on it while it would start: a dot
    engine::Element* stopMark = nullptr;       // on it while it would stop: a square
    engine::Image* level = nullptr;            // the live level meter's fill
    engine::Image* timeUsed = nullptr;         // the ten seconds' bar, filling as they go
    engine::Image* waveform = nullptr;         // the take's picture, once there is one
    engine::Element* takeButtons = nullptr;    // play, keep and try again: shown with a take
    engine::Element* problem = nullptr;        // the microphone's failure, shown instead of the rest
    engine::Text* problemCaption = nullptr;
    engine::SoundPlayer* player = nullptr;
  };
  void Bind(const Parts& parts);

  // The captions of the failures, under the microphone's crossed-out picture.
  static inline const std::string NO_MICROPHONE = "No microphone was found.";
  static inline const std::string MICROPHONE_REFUSED = "The microphone is not allowed.";
  static inline const std::string MICROPHONE_LOST = "The microphone went away.";
  static inline const std::string SAVE_FAILED_MESSAGE = "Your sound could not be saved. Please try again.";

  // Opens the recorder; `kept` runs with the new sound once one was kept.
  static void Show(std::function<void(const data::SoundPtr&)> kept);

  void Toggle();    // the big button: starts or stops
  void Play();      // the take, once
  void Keep();      // stores the take as a new sound and closes
  void TryAgain();  // drops the take
  void OnBackPressed() override;  // closes, keeping nothing

  State state() const { return m_state; }
  const std::vector<int16_t>& take() const { return m_take; }

  void Update(float dt) override;
  void OnDestroy() override;

 private:
  void StartRecording();
  void StopRecording();
  void Fail(engine::Microphone::Problem problem);
  void SetState(State state);
  void ShowLevel(float level);

  engine::Ref<engine::Element> m_box;
  engine::Ref<engine::Button> m_recordButton;
  engine::Ref<engine::Element> m_startMark;
  engine::Ref<engine::Element> m_stopMark;
  engine::Ref<engine::Image> m_level;
  engine::Ref<engine::Image> m_timeUsed;
  engine::Ref<engine::Image> m_waveform;
  engine::Ref<engine::Element> m_takeButtons;
  engine::Ref<engine::Element> m_problem;
  engine::Ref<engine::Text> m_problemCaption;
  engine::Ref<engine::SoundPlayer> m_player;

  std::function<void(const data::SoundPtr&)> m_kept;  // per showing
  State m_state = State::Ready;
  std::vector<int16_t> m_take;
  engine::AudioClipPtr m_takeClip;  // made when first played
  float m_shownLevel = 0;
};

}  // namespace recorder
