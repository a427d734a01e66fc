// Lines made into speech: eSpeak NG saying a known sentence, and the speaker that makes lines on
// its thread, each once, the one needed now before those prepared.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "speech/Speech.h"

namespace {

using speech::Line;
using speech::Speaker;

// Waits (on the wall clock: the speaker's thread is real) until the line is no longer being made.
Line::State Settled(const speech::LinePtr& line) {
  for (int i = 0; i < 2000 && line->state() == Line::State::Making; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return line->state();
}

TEST(Espeak, SaysAKnownSentenceIntoSoundOfAPlausibleLength) {
  auto synthesizer = speech::SystemSynthesizer();
#ifdef __EMSCRIPTEN__
  EXPECT_EQ(synthesizer, nullptr);
  GTEST_SKIP() << "the browser build speaks with its page's voices";
#endif
  ASSERT_NE(synthesizer, nullptr);
  const speech::Samples said = synthesizer->Synthesize("The little cat jumped over the moon.");
  ASSERT_GT(said.rate, 8000);
  // Seven words at a child's pace: between one and six seconds.
  EXPECT_GT(said.Seconds(), 1.0);
  EXPECT_LT(said.Seconds(), 6.0);
  double energy = 0;
  int loud = 0;
  for (int16_t s : said.mono) {
    energy += double(s) * s;
    loud += std::abs(int(s)) > 1000;
  }
  const double rms = std::sqrt(energy / double(said.mono.size()));
  EXPECT_GT(rms, 300);                         // not silence
  EXPECT_GT(loud, int(said.mono.size() / 20));  // and voiced through much of it

  // A longer line takes longer; nothing to say gives nothing.
  const speech::Samples longer = synthesizer->Synthesize("The little cat jumped over the moon and then it came back down again.");
  EXPECT_GT(longer.Seconds(), said.Seconds() * 1.4);
  EXPECT_TRUE(synthesizer->Synthesize("   ").mono.empty());
}

// Says each line as a second of a tone per word, and remembers what it was asked, in order.
class Recorder : public speech::Synthesizer {
 public:
  std::vector<std::string>* asked;
  explicit Recorder(std::vector<std::string>* a, std::mutex* m) : asked(a), m_mutex(m) {}
  speech::Samples Synthesize(const std::string& text) override {
    {
      std::lock_guard<std::mutex> lock(*m_mutex);
      asked->push_back(text);
    }
    speech::Samples s;
    if (text == "fail") return s;
    s.rate = 1000;
    s.mono.assign(size_t(1000 * (1 + std::count(text.begin(), text.end(), ' '))), 1000);
    return s;
  }

 private:
  std::mutex* m_mutex;
};

TEST(Speaker, MakesEachLineOnceOnItsThreadAndTheNeededOneFirst) {
  for (bool threaded : {true, false}) {
    SCOPED_TRACE(threaded ? "threaded" : "in the caller");
    std::vector<std::string> asked;
    std::mutex mutex;
    Speaker speaker(std::make_unique<Recorder>(&asked, &mutex), threaded);
    speaker.Prepare({"one", "two words", "one", "fail"});
    EXPECT_EQ(speaker.Kept(), 3u);
    speech::LinePtr line = speaker.Say("two words");
    EXPECT_EQ(speaker.Say("two words"), line);  // the same line, not made again
    ASSERT_EQ(Settled(line), Line::State::Ready);
    EXPECT_DOUBLE_EQ(line->samples().Seconds(), 2.0);
    EXPECT_EQ(Settled(speaker.Say("fail")), Line::State::Failed);
    EXPECT_EQ(Settled(speaker.Say("one")), Line::State::Ready);
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "two words"), 1);
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "one"), 1);
  }
}

TEST(Speaker, ForgetDropsTheLinesNotBegun) {
  std::vector<std::string> asked;
  std::mutex mutex;
  Speaker speaker(std::make_unique<Recorder>(&asked, &mutex), false);
  speaker.Prepare({"a", "b"});
  speaker.Forget();
  EXPECT_EQ(speaker.Kept(), 0u);
  EXPECT_EQ(Settled(speaker.Say("a")), Line::State::Ready);  // made anew when asked again
  std::lock_guard<std::mutex> lock(mutex);
  EXPECT_EQ(asked, std::vector<std::string>{"a"});
}

}  // namespace
