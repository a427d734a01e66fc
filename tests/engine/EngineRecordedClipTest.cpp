// A clip made from a recording's samples is decoded into the device's format only when it
// plays, holds exactly its length there, and gives that copy back when the device rests.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Audio.h"

namespace {

TEST(EngineRecordedClip, DecodedWhenItPlaysAndReleasedWhenTheDeviceRests) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "SDL's dummy audio driver needs a thread, and the browser build has none";
#endif
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  engine::Audio::Init();
  ASSERT_TRUE(engine::Audio::Available());
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_TRUE(Mix_QuerySpec(&frequency, &format, &channels));

  auto clip = std::make_shared<engine::AudioClip>("Take", std::vector<short>(1600, 1000), 16000);  // a tenth of a second
  EXPECT_FALSE(clip->Decoded());
  engine::Audio::PlayOneShot(clip);
  ASSERT_TRUE(clip->Decoded());
  EXPECT_EQ(Mix_Playing(-1), 1);
  const double seconds = double(clip->chunk()->alen) / (double(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8));
  EXPECT_NEAR(seconds, 0.1, 0.002);
  EXPECT_EQ(clip->samples().size(), 1600u);  // the recording itself stays

  for (int i = 0; i < 300 && engine::Audio::DeviceOpen(); ++i) {
    SDL_Delay(10);
    engine::Audio::Rest(0);
  }
  EXPECT_FALSE(engine::Audio::DeviceOpen());
  EXPECT_FALSE(clip->Decoded());
  engine::Audio::PlayOneShot(clip);  // decoded again for the next play
  EXPECT_TRUE(clip->Decoded());
  clip.reset();
  engine::Audio::Shutdown();
}

}  // namespace
