// The recorder, used as a child uses it: tap the big button, speak, tap it again, listen, keep
// or try again; and what a child sees when the microphone is missing or goes away.
#include <gtest/gtest.h>

#include "data/DataManager.h"
#include "engine/Audio.h"
#include "engine/Image.h"
#include "engine/Microphone.h"
#include "engine/Text.h"
#include "recorder/RecorderFixture.h"

using recorder::RecorderMenu;
using testing_recorder::MicrophoneFixture;
using testing_recorder::Tone;
using State = recorder::RecorderMenu::State;

namespace {

class RecorderTest : public MicrophoneFixture<> {
 protected:
  void SetUp() override {
    MicrophoneFixture::SetUp();
    if (IsSkipped()) return;
    StepSeconds(1);
    RecorderMenu::Show([this](const data::SoundPtr& sound) { m_kept.push_back(sound); });
    StepSeconds(0.5);
    ASSERT_TRUE(Recorder());
  }
  bool Active(const std::string& name) const { return Find(name) && Find(name)->activeInHierarchy(); }
  std::vector<data::SoundPtr> m_kept;
};

// The known tone in, kept: the stored recording is the tone, then the silence that followed it.
TEST_F(RecorderTest, WhatTheMicrophoneHeardIsStoredAsItWas) {
  EXPECT_TRUE(Active("StartMark"));
  EXPECT_FALSE(Active("TakeButtons"));
  Tap("RecordButton");
  ASSERT_EQ(Recorder()->state(), State::Recording);
  EXPECT_TRUE(Active("StopMark"));
  EXPECT_FALSE(Active("StartMark"));
  const std::vector<int16_t> tone = Tone(16000 * 3 / 10);
  ASSERT_TRUE(StepUntil([&] { return Recorder()->take().size() >= tone.size() + 800; }));
  EXPECT_GT(FindComponent<engine::Image>("Fill")->fillAmount, 0.0f);  // the meter heard it
  Tap("RecordButton");
  ASSERT_EQ(Recorder()->state(), State::Recorded);
  EXPECT_TRUE(Active("TakeButtons"));
  EXPECT_TRUE(Active("Waveform"));

  const int plays = engine::Audio::PlayCount();
  Tap("PlayButton");
  EXPECT_EQ(engine::Audio::PlayCount(), plays + 1);

  const std::vector<int16_t> take = Recorder()->take();
  Tap("KeepButton");
  Step();
  EXPECT_FALSE(Recorder());
  ASSERT_EQ(m_kept.size(), 1u);
  data::DataManager* store = data::DataManager::Instance;
  const data::DataManager::RecordedAudio* audio = store->GetSoundAudio(m_kept[0]->guid);
  ASSERT_TRUE(audio);
  EXPECT_EQ(audio->samples(), take);

  Restart();
  store = data::DataManager::Instance;
  audio = store->GetSoundAudio(m_kept[0]->guid);
  ASSERT_TRUE(audio);
  ASSERT_GE(audio->samples().size(), tone.size());
  EXPECT_EQ(std::vector<int16_t>(audio->samples().begin(), audio->samples().begin() + long(tone.size())), tone);
  for (size_t i = tone.size(); i < audio->samples().size(); ++i) ASSERT_EQ(audio->samples()[i], 0) << "sample " << i;
}

TEST_F(RecorderTest, TryAgainDropsTheTakeAndTheCloseButtonKeepsNothing) {
  Tap("RecordButton");
  ASSERT_TRUE(StepUntil([&] { return !Recorder()->take().empty(); }));
  Tap("RecordButton");
  Tap("TryAgainButton");
  EXPECT_EQ(Recorder()->state(), State::Ready);
  EXPECT_TRUE(Recorder()->take().empty());
  EXPECT_FALSE(Active("TakeButtons"));
  Tap("RecordButton");
  ASSERT_TRUE(StepUntil([&] { return !Recorder()->take().empty(); }));
  Tap("RecordButton");
  Tap("CloseButton");
  Step();
  EXPECT_FALSE(Recorder());
  EXPECT_FALSE(engine::Microphone::IsOpen());
  EXPECT_TRUE(m_kept.empty());
  EXPECT_TRUE(data::DataManager::Instance->sortedSoundList.empty());
}

// A microphone unplugged mid-recording: the crossed-out microphone with its caption, nothing
// stored, and OK goes back to where the child was.
TEST_F(RecorderTest, AMicrophoneLostMidRecordingIsShownAndNothingIsStored) {
  Tap("RecordButton");
  ASSERT_TRUE(StepUntil([&] { return !Recorder()->take().empty(); }));
  engine::Microphone::FailNextTake(engine::Microphone::Problem::Lost);
  Step();
  EXPECT_EQ(Recorder()->state(), State::Problem);
  EXPECT_TRUE(Active("Problem"));
  EXPECT_FALSE(Active("RecordButton"));
  EXPECT_EQ(FindComponent<engine::Text>("Caption")->text, RecorderMenu::MICROPHONE_LOST);
  EXPECT_FALSE(engine::Microphone::IsOpen());
  Tap("OkButton");
  Step();
  EXPECT_FALSE(Recorder());
  EXPECT_TRUE(m_kept.empty());
  EXPECT_TRUE(data::DataManager::Instance->sortedSoundList.empty());
}

// Without a microphone the first tap shows so.
class NoMicrophoneTest : public RecorderTest {
 protected:
  std::optional<std::vector<int16_t>> Heard() const override { return std::nullopt; }
};

TEST_F(NoMicrophoneTest, TheFirstTapShowsThatThereIsNoMicrophone) {
  Tap("RecordButton");
  EXPECT_EQ(Recorder()->state(), State::Problem);
  EXPECT_EQ(FindComponent<engine::Text>("Caption")->text, RecorderMenu::NO_MICROPHONE);
  EXPECT_TRUE(Active("Picture"));
}

// A microphone that hears fast: a take stops by itself at ten seconds.
class FastMicrophoneTest : public RecorderTest {
 protected:
  std::optional<std::vector<int16_t>> Heard() const override { return Tone(16000 * 12); }
  const char* Delay() const override { return "1"; }
};

TEST_F(FastMicrophoneTest, ATakeStopsByItselfAtTenSeconds) {
  Tap("RecordButton");
  ASSERT_TRUE(StepUntil([&] { return Recorder()->state() != State::Recording; }, 3000));
  EXPECT_EQ(Recorder()->state(), State::Recorded);
  EXPECT_EQ(Recorder()->take().size(), size_t(16000) * 10);
  EXPECT_FALSE(engine::Microphone::IsOpen());
  EXPECT_FLOAT_EQ(FindComponent<engine::Image>("Fill")->fillAmount, 0.0f);  // the meter rests
  const std::vector<int16_t> take = Recorder()->take();
  EXPECT_EQ(take, Tone(16000 * 10));
  Tap("KeepButton");
  Step();
  ASSERT_EQ(m_kept.size(), 1u);
  EXPECT_EQ(m_kept[0]->length, 160000);
}

}  // namespace
