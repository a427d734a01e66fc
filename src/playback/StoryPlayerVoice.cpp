// Bubbles read aloud. Natively each line is made by the speaker's worker thread, so that making
// it never holds a frame: every line of the run is handed over when the run starts, in the order
// of the scenes, and made while the curtains open and the countdown runs, so that a bubble's
// voice usually starts in the frame the bubble appears; a line not ready yet starts the frame it
// is. Made lines are played through the app's mixer like every other sound. In the browser the
// page speaks the line with its own voices. Either way the bubble stays up until the line has
// been said, timed on the frame clock as everything on the stage is.
#include <algorithm>

#include "data/DataManager.h"
#include "data/PlaybackNode.h"
#include "data/Settings.h"
#include "engine/Browser.h"
#include "engine/Engine.h"
#include "playback/StoryPlayer.h"

namespace playback {

namespace {
// A line the page was given but never said it had ended (a browser that drops the event): the
// bubble waits at most about as long as a slow voice would take, and a little more.
double LongestSpeech(const std::string& text) { return 2.0 + 0.15 * double(text.size()); }
}  // namespace

void StoryPlayer::ShowReadAloud(bool on) {
  m_readAloud = on;
  if (m_readAloudToggle) m_readAloudToggle->SetIsOnWithoutNotify(on);
  if (m_readAloudOff) m_readAloudOff->SetActive(!on);
}

void StoryPlayer::SetReadAloud(bool on) {
  data::Settings::SetReadAloud(on);
  if (m_readAloud == on) return;
  ShowReadAloud(on);
  // Turned on during a run: the lines still to come are made from now on.
  if (on && m_storyData) PrepareSpeech(m_storyData, m_scene);
}

void StoryPlayer::PrepareSpeech(const data::StoryPtr& story, const data::ScenePtr& scene) {
  speech::Speaker* speaker = speech::Speaker::Shared();
  if (!m_readAloud || !speaker || !story) return;
  std::vector<data::ScenePtr> scenes;
  if (scene) scenes.push_back(scene);
  else if (data::DataManager* store = data::DataManager::Instance)
    for (const data::Guid& id : story->scenes) scenes.push_back(store->GetScene(id));
  std::vector<std::string> lines;
  for (const data::ScenePtr& s : scenes) {
    if (!s) continue;
    for (const auto& [character, actor] : s->actorData) {
      if (!actor.inScene || !actor.commands) continue;
      for (const data::CommandData& command : *actor.commands)
        if (command.function == data::CommandFunction::Say) lines.push_back(data::StringArg(command, "Text"));
    }
  }
  speaker->Prepare(lines);
}

std::shared_ptr<bool> StoryPlayer::ReadAloud(const std::string& text) {
  if (!m_readAloud || text.find_first_not_of(" \t\r\n") == std::string::npos) return nullptr;
  if (!engine::Browser::CanSpeak() && !speech::Speaker::Shared()) return nullptr;
  auto said = std::make_shared<bool>(false);
  StartRoutine(SpeakLine(text, said));
  return said;
}

engine::Routine StoryPlayer::SpeakLine(std::string text, std::shared_ptr<bool> said) {
  engine::Engine& engine = engine::Engine::Instance();
  if (const int number = engine::Browser::Speak(text)) {
    const double until = engine.Time() + LongestSpeech(text);
    while (!engine::Browser::SpeechEnded(number) && engine.Time() < until) co_await engine::NextFrame{};
    *said = true;
    co_return;
  }
  speech::Speaker* speaker = speech::Speaker::Shared();
  speech::LinePtr line = speaker ? speaker->Say(text) : nullptr;
  while (line && line->state() == speech::Line::State::Making) co_await engine::NextFrame{};
  if (line && line->state() == speech::Line::State::Ready) {
    const speech::Samples& samples = line->samples();
    auto clip = engine::Audio::ClipFromSamples("Speech", samples.rate, samples.mono.data(), samples.mono.size());
    // Kept while it plays, also past a stopped run (a sound already playing plays to its end).
    const double now = engine.Time();
    m_speech.erase(std::remove_if(m_speech.begin(), m_speech.end(), [now](const SpokenClip& c) { return c.endsAt <= now; }),
                   m_speech.end());
    m_speech.push_back({clip, now + samples.Seconds()});
    if (m_audioSource) m_audioSource->PlayOneShot(clip);
    co_await engine::Seconds(samples.Seconds());
  }
  *said = true;
}

}  // namespace playback
