// The recorder at every window shape: ready, recording, with a take, and the microphone's
// failure; each fits its shape and every control takes a finger.
#include <gtest/gtest.h>

#include "engine/Microphone.h"
#include "recorder/RecorderFixture.h"
#include "support/LookTest.h"

namespace {

using recorder::RecorderMenu;
using State = recorder::RecorderMenu::State;

class RecorderLook : public testing_recorder::MicrophoneFixture<testing_support::LookTest<testing_support::AppTest>> {};

TEST_P(RecorderLook, EachStepOfARecording) {
  StepSeconds(1);
  RecorderMenu::Show(nullptr);
  StepSeconds(1);
  Look("recorder_ready");
  Tap("RecordButton");
  ASSERT_TRUE(StepUntil([&] { return Recorder()->take().size() > 2000; }));
  Look("recorder_recording");
  ASSERT_TRUE(StepUntil([&] { return Recorder()->take().size() > 16000 * 4 / 10; }));
  Tap("RecordButton");
  ASSERT_EQ(Recorder()->state(), State::Recorded);
  Step();
  Look("recorder_take");
  Tap("TryAgainButton");
  engine::Microphone::FailNextTake(engine::Microphone::Problem::Lost);
  Tap("RecordButton");
  Step(2);
  ASSERT_EQ(Recorder()->state(), State::Problem);
  Look("recorder_lost");
}

INSTANTIATE_TEST_SUITE_P(Windows, RecorderLook, testing_support::LookShapes(), testing_support::ShapeParamName);

}  // namespace
