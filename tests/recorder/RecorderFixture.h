#pragma once
// The whole app with SDL's disk audio driver as the microphone: what a test writes into the
// input file (raw mono 16-bit samples) is what the microphone hears, then silence.
#include <SDL.h>
#include <stdlib.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "recorder/RecorderMenu.h"
#include "support/AppTest.h"
#include "support/TempFolder.h"

namespace testing_recorder {

inline std::vector<int16_t> Tone(size_t n, double hz = 440, int rate = 16000) {
  std::vector<int16_t> out(n);
  for (size_t i = 0; i < n; ++i) out[i] = int16_t(std::lround(12000 * std::sin(2 * M_PI * hz * double(i) / rate)));
  return out;
}

template <class Base = testing_support::AppTest>
class MicrophoneFixture : public Base {
 protected:
  // What the microphone hears; set before the app starts. None: there is no microphone.
  virtual std::optional<std::vector<int16_t>> Heard() const { return Tone(16000 * 3 / 10); }
  // Milliseconds between the disk driver's reads: 0 for real time, small to hear fast.
  virtual const char* Delay() const { return nullptr; }

  void SetUp() override {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "SDL's disk audio driver needs a thread, and the browser build has none";
#endif
    Remember("SDL_AUDIODRIVER");
    Remember("SDL_DISKAUDIOFILEIN");
    Remember("SDL_DISKAUDIOFILE");
    Remember("SDL_DISKAUDIODELAY");
    const std::string in = m_folder / "microphone.raw";
    if (std::optional<std::vector<int16_t>> heard = Heard()) {
      std::ofstream file(in, std::ios::binary);
      file.write(reinterpret_cast<const char*>(heard->data()), std::streamsize(heard->size() * 2));
    }
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILEIN", in.c_str(), 1);
    ::setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    if (Delay())
      ::setenv("SDL_DISKAUDIODELAY", Delay(), 1);
    else
      ::unsetenv("SDL_DISKAUDIODELAY");
    Base::SetUp();
  }
  void TearDown() override {
    if (this->IsSkipped()) return;
    Base::TearDown();
    for (const auto& [name, value] : m_saved)
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
  }

  recorder::RecorderMenu* Recorder() const { return recorder::RecorderMenu::Instance; }
  // Steps frames, letting the microphone's thread run between them, until `done` or a while.
  template <class Done>
  bool StepUntil(Done done, int frames = 600) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      SDL_Delay(5);
      this->Step();
    }
    return done();
  }

 private:
  void Remember(const char* name) {
    const char* value = ::getenv(name);
    m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
  }
  testing_support::TempFolder m_folder{"storystage-microphone"};
  std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

}  // namespace testing_recorder
