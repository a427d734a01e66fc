#pragma once
// Lines read aloud. A `Synthesizer` turns a line of text into mono samples (eSpeak NG natively,
// none in the browser, whose page speaks by itself); the `Speaker` runs it on a worker thread of
// its own, so that a line is made while the stage goes on, and hands each line back as a `Line`
// that the main thread looks at each frame. Nothing here plays anything.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace speech {

struct Samples {
  int rate = 0;                // samples a second
  std::vector<int16_t> mono;
  double Seconds() const { return rate > 0 ? double(mono.size()) / rate : 0; }
};

// Blocking; called on one thread only (the speaker's).
class Synthesizer {
 public:
  virtual ~Synthesizer() = default;
  // The line spoken; no samples when it could not be (no voice data, nothing to say).
  virtual Samples Synthesize(const std::string& text) = 0;
};

// eSpeak NG with its voice data from the system (natively); null in the browser build.
std::unique_ptr<Synthesizer> SystemSynthesizer();

// One line as the speaker makes it: being made, then ready with its samples, or failed.
class Line {
 public:
  enum class State { Making, Ready, Failed };
  explicit Line(std::string text) : m_text(std::move(text)) {}
  const std::string& text() const { return m_text; }
  State state() const { return m_state.load(std::memory_order_acquire); }
  // Only once ready.
  const Samples& samples() const { return m_samples; }

 private:
  friend class Speaker;
  std::string m_text;
  Samples m_samples;
  std::atomic<State> m_state{State::Making};
};

using LinePtr = std::shared_ptr<const Line>;

class Speaker {
 public:
  // Without a thread (`threaded` false: tests on the frame clock; always in the browser build) a
  // line is made inside the Say that needs it, and prepared ones only when said.
  explicit Speaker(std::unique_ptr<Synthesizer> synthesizer, bool threaded = true);
  ~Speaker();  // waits for the line being made, drops the rest
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;

  // The line of that text: made already, being made, or queued now. `soon` puts it before the
  // lines that were only prepared (a bubble shows it now).
  LinePtr Say(const std::string& text, bool soon = true);
  // Lines that will be said later, made in this order after what is needed sooner.
  void Prepare(const std::vector<std::string>& texts);
  // Drops every line kept (a new run): those queued and not begun are not made.
  void Forget();
  size_t Kept() const;

  // The app's speaker, made on first use with the system's synthesiser; null where there is
  // none (the browser build). Tests put in their own.
  static Speaker* Shared();
  static void SetShared(std::unique_ptr<Speaker> speaker);

 private:
  struct State;
  std::unique_ptr<State> m_state;
};

}  // namespace speech
