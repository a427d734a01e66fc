// The platform services the storage layer stands on: sounds, the GPU copy of a picture,
// resources lookup and the log.
#include <SDL.h>
#include <gtest/gtest.h>

#include "data/DataTestContent.h"
#include "engine/Audio.h"
#include "engine/Random.h"

using namespace testing_data;
using engine::Color32;

// Follows a good and a broken sound from the resources folder through loading to playing. A file
// that cannot be decoded still gives a clip with its name, but that clip has no chunk.
TEST(EngineAudio, ClipsLoadAndPlayWithADevice) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "SDL's dummy audio driver needs a thread, and the browser build has none";
#endif
  TempStorage storage;
  storage.resources().Write("SFX/Pop.wav", TinyWav());
  storage.resources().Write("SFX/Bad.wav", "not a wav");
  storage.ReindexResources();
  // Must be set before Audio::Init opens a device. The dummy driver lets the test run on a machine
  // with no sound hardware.
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  engine::LogCapture log;
  engine::Audio::Init();
  ASSERT_TRUE(engine::Audio::Available());
  auto clips = engine::Audio::LoadFolder("SFX");
  ASSERT_EQ(clips.size(), 2u);
  engine::AudioClipPtr pop = clips[0]->name() == "Pop" ? clips[0] : clips[1];
  engine::AudioClipPtr bad = clips[0]->name() == "Bad" ? clips[0] : clips[1];
  EXPECT_TRUE(pop->chunk());
  EXPECT_FALSE(bad->chunk());  // kept by name, plays nothing
  EXPECT_TRUE(log.ContainsSubstring("Failed to load sound"));
  const int before = engine::Audio::PlayCount();
  engine::Audio::PlayOneShot(pop);
  engine::Audio::PlayOneShot(bad);
  engine::Audio::PlayOneShot(nullptr);
  // The null call adds nothing, while the clip without a chunk counts like a good one, so two of
  // the three calls raise the count.
  EXPECT_EQ(engine::Audio::PlayCount(), before + 2);
  EXPECT_EQ(engine::Audio::LastPlayed(), "Bad");
  // The test's clip references go before Shutdown, so they do not hold sound data past the life of
  // the audio device.
  clips.clear();
  pop.reset();
  bad.reset();
  engine::Audio::Shutdown();
  EXPECT_FALSE(engine::Audio::Available());
}

TEST(EngineTexture, GpuCopyIsUploadedTopRowFirst) {
  // The software renderer draws into this surface, so the result can be read back from its memory.
  // RGBA32 means bytes in R, G, B, A order: px[0] is red, px[1] green and px[2] blue.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_TRUE(surface);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_TRUE(renderer);
  auto picture = engine::Texture::Create(2, 2, {0, 0, 255, 255});
  picture->SetPixel(0, 1, {255, 0, 0, 255});  // top-left in our rows-from-the-bottom order
  picture->Apply();
  SDL_Texture* gpu = picture->GpuTexture(renderer);
  ASSERT_TRUE(gpu);
  EXPECT_EQ(picture->GpuTexture(renderer), gpu);  // made once
  SDL_RenderCopy(renderer, gpu, nullptr, nullptr);
  SDL_RenderPresent(renderer);
  auto* px = static_cast<uint8_t*>(surface->pixels);
  EXPECT_EQ(px[0], 255);  // surface row 0 is the top row
  EXPECT_EQ(px[2], 0);
  EXPECT_EQ(px[surface->pitch + 2], 255);  // bottom-left is blue
  // A change reaches the GPU copy after Apply.
  picture->SetPixel(0, 1, {0, 255, 0, 255});
  picture->Apply();
  SDL_RenderCopy(renderer, picture->GpuTexture(renderer), nullptr, nullptr);
  EXPECT_EQ(px[1], 255);
  // Textures belong to their renderer, so they are released while it still exists. The surface
  // goes last because the renderer draws into it.
  engine::Texture::ReleaseGpuTextures(renderer);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  picture.reset();  // after the renderer: nothing left to free
}

TEST(EngineTexture, RawDataIsRowsFromTheBottom) {
  engine::Texture t(13, 13);
  t.SetPixel(0, 0, {255, 0, 0, 255});
  auto raw = t.GetRawData();
  // 13 * 13 pixels of 4 bytes each. LoadRawData below refuses a buffer even one byte short of
  // this.
  ASSERT_EQ(raw.size(), 676u);
  EXPECT_EQ((std::vector<uint8_t>(raw.begin(), raw.begin() + 4)), (std::vector<uint8_t>{255, 0, 0, 255}));
  engine::Texture u(13, 13);
  EXPECT_TRUE(u.LoadRawData(raw.data(), raw.size()));
  EXPECT_EQ(u.GetPixel(0, 0), Color32(255, 0, 0, 255));
  EXPECT_FALSE(u.LoadRawData(raw.data(), 675));
}

TEST(EngineResources, LookupByNameWithoutExtensionStaysInsideTheRoot) {
  TempStorage storage;
  storage.resources().Write("a/b/name.json", "x");
  storage.resources().Write("a/b/name.bytes", "y");
  storage.resources().Write("a/plain", "z");
  storage.data().Write("outside.json", "secret");
  storage.ReindexResources();
  EXPECT_EQ(*engine::Resources::LoadText("a/b/name"), "y");  // first by file name
  EXPECT_EQ(*engine::Resources::LoadText("a/b/name.json"), "x");
  EXPECT_EQ(*engine::Resources::LoadText("a/plain"), "z");
  EXPECT_FALSE(engine::Resources::LoadText("a/b/missing"));
  // outside.json was written to the data folder, so a lookup that followed ".." out of the root
  // could return its text.
  EXPECT_FALSE(engine::Resources::LoadText("../" + std::filesystem::path(storage.data().path()).filename().string() + "/outside"));
  EXPECT_FALSE(engine::Resources::LoadText("a//plain"));
  EXPECT_EQ(engine::Resources::ListFolder("a/b").size(), 2u);
}

TEST(EngineRandom, RangeBounds) {
  engine::Random::Seed(7);
  for (int i = 0; i < 1000; ++i) {
    int v = engine::Random::Range(2, 5);
    EXPECT_GE(v, 2);
    EXPECT_LT(v, 5);
    float f = engine::Random::Range(0.5f, 1.5f);
    EXPECT_GE(f, 0.5f);
    EXPECT_LE(f, 1.5f);
  }
  // The whole-number range leaves out its upper bound, so (3, 3) holds no value; it and the
  // reversed (4, 1) give back the first argument.
  EXPECT_EQ(engine::Random::Range(3, 3), 3);
  EXPECT_EQ(engine::Random::Range(4, 1), 4);
}
