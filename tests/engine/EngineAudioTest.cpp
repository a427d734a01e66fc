// The sound device rests while nothing plays: closed, and the sound system with it, after a
// silence; the next clip opens it again and plays.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/Audio.h"

namespace {

using engine::Audio::DeviceOpen;
using engine::Audio::Rest;

TEST(EngineAudio, TheDeviceRestsInSilenceAndTheNextClipPlays) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "SDL's dummy audio driver needs a thread, and the browser build has none";
#endif
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  engine::Audio::Init();
  ASSERT_TRUE(engine::Audio::Available());
  EXPECT_TRUE(DeviceOpen());
  // Half a second of silence in the device's format (the dummy device plays in real time).
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_TRUE(Mix_QuerySpec(&frequency, &format, &channels));
  std::vector<Uint8> samples(size_t(frequency / 2) * size_t(channels) * (SDL_AUDIO_BITSIZE(format) / 8));
  auto clip = std::make_shared<engine::AudioClip>("Hush", Mix_QuickLoad_RAW(samples.data(), Uint32(samples.size())));
  ASSERT_TRUE(clip->chunk());

  EXPECT_GT(Rest(60), 0);  // silent, not yet for long enough
  EXPECT_TRUE(DeviceOpen());
  EXPECT_TRUE(std::isinf(Rest(0)));
  EXPECT_FALSE(DeviceOpen());
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);  // no sound thread left running
  EXPECT_TRUE(engine::Audio::Available());

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    engine::Audio::PlayOneShot(clip);  // right after a rest
    EXPECT_TRUE(DeviceOpen());
    EXPECT_EQ(Mix_Playing(-1), 1);
    EXPECT_GT(Rest(0), 0);  // not while it plays
    EXPECT_TRUE(DeviceOpen());
    // Once it has played out, the device rests.
    for (int i = 0; i < 300 && DeviceOpen(); ++i) {
      SDL_Delay(10);
      Rest(0);
    }
    EXPECT_FALSE(DeviceOpen());
  }
  clip.reset();
  engine::Audio::Shutdown();
  EXPECT_FALSE(engine::Audio::Available());
}

}  // namespace
