/*
 * Records one take from the microphone and turns it into a stored sound, moving through four
 * states. Show resets the menu to Ready; Toggle opens the microphone, and Update then polls it and
 * appends the samples to m_take. A second tap or a full take goes through StopRecording to
 * Recorded, where the take can be played, kept or dropped. Microphone problems met on the way end
 * in Fail. SetState matches the widgets to the state and reads m_take, so the take must be
 * complete before Recorded is set.
 */
#include "recorder/RecorderMenu.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "data/DataManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "shell/DialogParts.h"
#include "shell/SaveFailed.h"

namespace recorder {

namespace {

constexpr size_t MAX_SAMPLES = size_t(data::SOUND_RATE) * data::MAX_SOUND_SECONDS;
constexpr double POLL_SECONDS = 1.0 / 30;  // the meter's pace while recording

const std::string& Caption(engine::Microphone::Problem problem) {
  switch (problem) {
    case engine::Microphone::Problem::Refused: return RecorderMenu::MICROPHONE_REFUSED;
    case engine::Microphone::Problem::Lost: return RecorderMenu::MICROPHONE_LOST;
    case engine::Microphone::Problem::NoDevice:
    case engine::Microphone::Problem::None: break;
  }
  return RecorderMenu::NO_MICROPHONE;
}

}  // namespace

void RecorderMenu::Bind(const Parts& parts) {
  m_box = parts.box;
  m_recordButton = parts.recordButton;
  m_startMark = parts.startMark;
  m_stopMark = parts.stopMark;
  m_level = parts.level;
  m_timeUsed = parts.timeUsed;
  m_waveform = parts.waveform;
  m_takeButtons = parts.takeButtons;
  m_problem = parts.problem;
  m_problemCaption = parts.problemCaption;
  m_player = parts.player;
}

// If Open leaves no Instance, the callback is dropped and never runs.
void RecorderMenu::Show(std::function<void(const data::SoundPtr&)> kept) {
  Open();
  RecorderMenu* menu = Instance;
  if (!menu) return;
  menu->m_kept = std::move(kept);
  menu->m_take.clear();
  menu->m_takeClip = nullptr;
  menu->SetState(State::Ready);
  shell::dialog::Punch(menu->m_box.get());
}

void RecorderMenu::Toggle() {
  if (m_state == State::Ready)
    StartRecording();
  else if (m_state == State::Recording)
    StopRecording();
}

void RecorderMenu::StartRecording() {
  m_take.clear();
  m_takeClip = nullptr;
  const engine::Microphone::Problem problem = engine::Microphone::Open(data::SOUND_RATE);
  if (problem != engine::Microphone::Problem::None) return Fail(problem);
  // Both places that append clip to MAX_SAMPLES, so this one reservation covers the whole take
  // without reallocating.
  m_take.reserve(MAX_SAMPLES);
  SetState(State::Recording);
}

void RecorderMenu::StopRecording() {
  // What came in up to the tap is part of the take.
  std::vector<int16_t> last;
  const engine::Microphone::Problem problem = engine::Microphone::Take(last);
  engine::Microphone::Close();
  if (problem != engine::Microphone::Problem::None) return Fail(problem);
  // Clipped to the room left: with 100 samples free and 160 new ones, 100 go in. When Update stops
  // a full take the room is 0 and nothing is added.
  m_take.insert(m_take.end(), last.begin(), last.begin() + long(std::min(last.size(), MAX_SAMPLES - m_take.size())));
  SetState(State::Recorded);
}

// Neither Toggle nor TryAgain leads out of Problem; it takes a new Show to get back to Ready.
void RecorderMenu::Fail(engine::Microphone::Problem problem) {
  engine::Microphone::Close();
  m_take.clear();
  m_takeClip = nullptr;
  if (engine::Text* caption = m_problemCaption.get()) caption->SetText(Caption(problem));
  SetState(State::Problem);
}

void RecorderMenu::Play() {
  if (m_state != State::Recorded || m_take.empty()) return;
  // Built once per take. StartRecording, Fail, TryAgain and Show reset it together with m_take, or
  // the previous take would be heard.
  if (!m_takeClip) m_takeClip = std::make_shared<engine::AudioClip>("Take", m_take, data::SOUND_RATE);
  if (engine::SoundPlayer* player = m_player.get())
    player->PlayOneShot(m_takeClip);
  else
    engine::Audio::PlayOneShot(m_takeClip);
}

void RecorderMenu::Keep() {
  if (m_state != State::Recorded) return;
  data::DataManager* store = data::DataManager::Instance;
  data::SoundPtr sound = store ? store->CreateSound(m_take) : nullptr;
  shell::ShowIfSaveFailed(sound != nullptr, SAVE_FAILED_MESSAGE);
  if (!sound) return;  // the take stays, to be kept again
  // Moved out first and run last: the callback may call Show again, which sets a new m_kept and
  // opens the menu, and Close must not come after that. No member is touched once Close has run.
  auto kept = std::move(m_kept);
  m_kept = nullptr;
  Close();
  if (kept) kept(sound);
}

// m_kept stays, so the next take can still go to the same caller.
void RecorderMenu::TryAgain() {
  if (m_state != State::Recorded) return;
  m_take.clear();
  m_takeClip = nullptr;
  SetState(State::Ready);
}

void RecorderMenu::OnBackPressed() {
  engine::Microphone::Close();
  m_take.clear();
  m_kept = nullptr;
  Close();
}

void RecorderMenu::Update(float) {
  if (m_state != State::Recording) return;
  std::vector<int16_t> fresh;
  const engine::Microphone::Problem problem = engine::Microphone::Take(fresh);
  if (problem != engine::Microphone::Problem::None) return Fail(problem);
  // Can't wrap below zero, since m_take never grows past MAX_SAMPLES.
  const size_t room = MAX_SAMPLES - m_take.size();
  const size_t used = std::min(fresh.size(), room);
  m_take.insert(m_take.end(), fresh.begin(), fresh.begin() + long(used));
  // A peak of 5000 gives sqrt(0.25) = 0.5, and 20000 or more fills the meter. From a shown 0.8 it
  // falls to 0.64 first, not straight to 0.5.
  int peak = 0;
  for (size_t i = 0; i < used; ++i) peak = std::max(peak, std::abs(int(fresh[i])));
  // Rises at once and falls back gently, so a child sees each word.
  ShowLevel(std::max(std::sqrt(std::min(1.0f, float(peak) / 20000.0f)), m_shownLevel * 0.8f));
  if (engine::Image* bar = m_timeUsed.get()) bar->fillAmount = float(m_take.size()) / float(MAX_SAMPLES);
  if (m_take.size() >= MAX_SAMPLES) return StopRecording();
  // Recording keeps itself polled: SetState asks for the first frame, and each Update that goes on
  // recording asks for the next.
  engine::Engine::Instance().RequestFrameIn(POLL_SECONDS);
}

void RecorderMenu::OnDestroy() {
  if (m_state == State::Recording) engine::Microphone::Close();
}

void RecorderMenu::ShowLevel(float level) {
  // Remembered even with no image bound, as Update works out the next fall from it.
  m_shownLevel = level;
  if (engine::Image* fill = m_level.get()) fill->fillAmount = level;
}

void RecorderMenu::SetState(State state) {
  m_state = state;
  const bool problem = state == State::Problem, recorded = state == State::Recorded;
  if (engine::Element* e = m_startMark.get()) e->SetActive(state != State::Recording);
  if (engine::Element* e = m_stopMark.get()) e->SetActive(state == State::Recording);
  if (engine::Button* b = m_recordButton.get()) {
    b->element()->SetActive(!problem);
    b->SetInteractable(state == State::Ready || state == State::Recording);
  }
  if (engine::Element* e = m_takeButtons.get()) e->SetActive(recorded);
  // The bars stand in their frames; in a failure only its picture and caption show.
  for (engine::Image* bar : {m_level.get(), m_timeUsed.get()})
    if (bar && bar->element()->parent()) bar->element()->parent()->SetActive(!problem);
  if (engine::Element* e = m_problem.get()) e->SetActive(problem);
  if (engine::Image* w = m_waveform.get()) {
    w->element()->SetActive(recorded);
    if (recorded) w->texture = data::DataManager::CreateSoundPicture(engine::Color32::Hex(0xf0609e), m_take);
  }
  // This clears m_shownLevel too, so a new recording doesn't begin with the last one's fading
  // level.
  if (state != State::Recording) ShowLevel(0);
  if (engine::Image* bar = m_timeUsed.get()) bar->fillAmount = recorded ? float(m_take.size()) / float(MAX_SAMPLES) : 0;
  if (state == State::Recording) engine::Engine::Instance().RequestFrameIn(POLL_SECONDS);
}

}  // namespace recorder
