/*
 * Makes each kept text into speech once and hands out shared lines whose state callers poll. With
 * a thread, Say and Prepare queue new lines and the worker takes them from the front; one mutex
 * guards the map, the queue and the ending flag. Without one, the queue stays empty and a line is
 * made inside a Say with `soon` set.
 */
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>

#include "speech/Speech.h"

#ifndef __EMSCRIPTEN__
#include <thread>
#endif

namespace speech {

struct Speaker::State {
  std::unique_ptr<Synthesizer> synthesizer;
  mutable std::mutex mutex;
  std::condition_variable wake;
  std::map<std::string, std::shared_ptr<Line>> kept;  // by text: a line said twice is made once
  std::deque<std::shared_ptr<Line>> queue;            // waiting to be made, the next first
  bool ending = false;
  bool threaded = true;
#ifndef __EMSCRIPTEN__
  std::thread thread;
#endif

  // The samples are written before the release store, which pairs with the acquire load in
  // Line::state(): whoever sees Ready also sees them whole.
  static void Make(Synthesizer& synthesizer, Line& line) {
    Samples samples = synthesizer.Synthesize(line.text());
    const bool spoken = !samples.mono.empty() && samples.rate > 0;
    line.m_samples = std::move(samples);
    line.m_state.store(spoken ? Line::State::Ready : Line::State::Failed, std::memory_order_release);
  }

  void Run() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      wake.wait(lock, [this] { return ending || !queue.empty(); });
      if (ending) return;
      std::shared_ptr<Line> line = queue.front();
      queue.pop_front();
      // Made unlocked, so Say need not wait for the synthesis; the local pointer keeps the line
      // alive if Forget empties the map meanwhile.
      lock.unlock();
      Make(*synthesizer, *line);
      lock.lock();
    }
  }
};

Speaker::Speaker(std::unique_ptr<Synthesizer> synthesizer, bool threaded) : m_state(std::make_unique<State>()) {
  m_state->synthesizer = std::move(synthesizer);
#ifndef __EMSCRIPTEN__
  m_state->threaded = threaded && m_state->synthesizer;
  if (m_state->threaded) m_state->thread = std::thread([s = m_state.get()] { s->Run(); });
#else
  (void)threaded;  // a page has one thread
  m_state->threaded = false;
#endif
}

Speaker::~Speaker() {
  {
    // Set under the mutex, or the worker could miss the wake-up between its check and its wait.
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->ending = true;
  }
  m_state->wake.notify_all();
#ifndef __EMSCRIPTEN__
  if (m_state->thread.joinable()) m_state->thread.join();
#endif
}

LinePtr Speaker::Say(const std::string& text, bool soon) {
  State& s = *m_state;
  if (!s.threaded) {
    auto& line = s.kept[text];
    if (!line) line = std::make_shared<Line>(text);
    // A line already Ready or Failed is not made again.
    if (soon && line->state() == Line::State::Making) {
      if (s.synthesizer) State::Make(*s.synthesizer, *line);
      else line->m_state.store(Line::State::Failed);
    }
    return line;
  }
  std::lock_guard<std::mutex> lock(s.mutex);
  auto found = s.kept.find(text);
  if (found != s.kept.end()) {
    if (soon) {
      // With A, B, C queued, saying C gives C, A, B. A line not found here is already being made
      // or finished.
      auto queued = std::find(s.queue.begin(), s.queue.end(), found->second);
      if (queued != s.queue.end() && queued != s.queue.begin()) {
        s.queue.erase(queued);
        s.queue.push_front(found->second);
      }
    }
    return found->second;
  }
  auto line = std::make_shared<Line>(text);
  s.kept.emplace(text, line);
  if (soon) s.queue.push_front(line);
  else s.queue.push_back(line);
  s.wake.notify_one();
  return line;
}

void Speaker::Prepare(const std::vector<std::string>& texts) {
  for (const std::string& text : texts) Say(text, false);
}

void Speaker::Forget() {
  std::lock_guard<std::mutex> lock(m_state->mutex);
  // Whoever still holds a queued line sees it end instead of staying at Making.
  for (auto& line : m_state->queue) line->m_state.store(Line::State::Failed, std::memory_order_release);
  m_state->queue.clear();
  m_state->kept.clear();
}

size_t Speaker::Kept() const {
  std::lock_guard<std::mutex> lock(m_state->mutex);
  return m_state->kept.size();
}


namespace {
std::unique_ptr<Speaker>& SharedSpeaker() {
  static std::unique_ptr<Speaker> speaker;
  return speaker;
}
bool& SharedTried() {
  static bool tried = false;
  return tried;
}
}  // namespace

Speaker* Speaker::Shared() {
  // The flag allows one attempt, so a missing synthesiser is not looked for on each call.
  if (!SharedSpeaker() && !SharedTried()) {
    SharedTried() = true;
    if (auto synthesizer = SystemSynthesizer()) SharedSpeaker() = std::make_unique<Speaker>(std::move(synthesizer));
  }
  return SharedSpeaker().get();
}

void Speaker::SetShared(std::unique_ptr<Speaker> speaker) {
  SharedSpeaker() = std::move(speaker);
  SharedTried() = true;
}

}  // namespace speech
