// eSpeak NG, Debian's libespeak-ng, with the voice data the system keeps for it
// (espeak-ng-data). It keeps its state in the library, once for the whole process: every
// synthesiser shares it, one line at a time.
#include "speech/Speech.h"

#ifndef __EMSCRIPTEN__
#include <espeak-ng/speak_lib.h>

#include <cstring>
#include <mutex>

#include "engine/Log.h"

namespace speech {

namespace {

// A little slower and higher than eSpeak's own default, for young listeners.
constexpr int WORDS_PER_MINUTE = 150;
constexpr int PITCH = 60;

int Collect(short* wav, int count, espeak_EVENT* events) {
  if (!wav || count <= 0 || !events) return 0;
  auto* out = static_cast<std::vector<int16_t>*>(events->user_data);
  if (out) out->insert(out->end(), wav, wav + count);
  return 0;  // go on
}

std::mutex& Lock() {
  static std::mutex lock;
  return lock;
}

class EspeakSynthesizer : public Synthesizer {
 public:
  Samples Synthesize(const std::string& text) override {
    Samples out;
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return out;
    std::lock_guard<std::mutex> lock(Lock());
    const int rate = Rate();
    if (rate <= 0) return out;
    out.rate = rate;
    // Plain text: a "<" in a child's line is said, not read as markup.
    const espeak_ERROR error = espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8,
                                            nullptr, &out.mono);
    if (error != EE_OK) {
      engine::Log::Warning("eSpeak NG could not say a line");
      out.mono.clear();
    }
    return out;
  }

 private:
  // The library made ready on first use (loading the voice data takes a while), on the thread
  // that first says a line; its sample rate, or 0 when it cannot speak.
  static int Rate() {
    static const int rate = [] {
      // The library's own data folder (Debian's espeak-ng-data), or ESPEAK_DATA_PATH.
      const int r = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
      if (r <= 0) {
        engine::Log::Warning("eSpeak NG found no voice data: bubbles are not read aloud");
        return 0;
      }
      espeak_SetSynthCallback(&Collect);
      if (espeak_SetVoiceByName("en") != EE_OK) {
        engine::Log::Warning("eSpeak NG has no English voice: bubbles are not read aloud");
        return 0;
      }
      espeak_SetParameter(espeakRATE, WORDS_PER_MINUTE, 0);
      espeak_SetParameter(espeakPITCH, PITCH, 0);
      return r;
    }();
    return rate;
  }
};

}  // namespace

std::unique_ptr<Synthesizer> SystemSynthesizer() { return std::make_unique<EspeakSynthesizer>(); }

}  // namespace speech

#else

namespace speech {
std::unique_ptr<Synthesizer> SystemSynthesizer() { return nullptr; }
}  // namespace speech

#endif
