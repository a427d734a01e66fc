// A film of a story: the same story gives the same GIF, byte for byte, and the GIF read back
// shows what the stage shows at each tick of the film's clock.
#include <gtest/gtest.h>

#include <set>

#include "engine/Audio.h"
#include "engine/Renderer.h"
#include "films/FilmFixture.h"
#include "films/FilmTask.h"

namespace {

using namespace testing_films;

TEST_F(FilmTest, TheSameStoryGivesTheSameBytes) {
  auto story = EveryBlockStory();
  const int plays = engine::Audio::PlayCount();
  const std::vector<uint8_t> first = films::MakeGif(PlayerTemplate(), story, films::SMALL_WIDTH);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(std::string(first.begin(), first.begin() + 6), "GIF89a");
  EXPECT_EQ(films::MakeGif(PlayerTemplate(), story, films::SMALL_WIDTH), first);
  // Filmed in silence; the app's own player is left as it was.
  EXPECT_EQ(engine::Audio::PlayCount(), plays);
  EXPECT_EQ(Player(), nullptr);
}

// A GIF frame holds 255 colours; the soft edges of the big intro text bring more. Such a
// picture shows its other colours as their nearest: it may differ from the stage, in a few of
// its pixels, and the next picture with room shows them exactly again.
TEST_F(FilmTest, TheGifShowsTheStageAtEachTick) {
  auto story = EveryBlockStory();
  films::FilmTask task(PlayerTemplate(), story, films::SMALL_WIDTH, "");
  while (!task.Step(1)) {
  }
  ASSERT_EQ(task.Result(), films::FilmTask::Outcome::Made);
  const DecodedFilm film = Decode(task.Bytes());
  ASSERT_TRUE(film.ok);
  EXPECT_EQ(film.width, 480);
  EXPECT_EQ(film.height, 270);
  ASSERT_EQ(int(film.ticks.size()), task.ClockFrames());
  EXPECT_LT(task.GifFrames(), size_t(task.ClockFrames()));  // still moments lengthen a frame

  // The same story on the app's own stage, stepped on the film's clock, without the back and
  // film buttons and the read-aloud switch, which a film leaves out. The last tick is the
  // film's alone: there the screen closes.
  playback::StoryPlayer::Show(story, nullptr);
  Part("BackButton")->SetActive(false);
  Part("ReadAloudToggle")->SetActive(false);
  Player()->filmAction = nullptr;
  engine::Engine& engine = app().engine();
  std::vector<engine::Color32> pixels;
  int exact = 0;
  for (size_t tick = 0; tick + 1 < film.ticks.size(); ++tick) {
    engine.Tick(films::FRAME_TIME);
    engine.Draw();
    ASSERT_TRUE(engine.renderer().ReadPixels(pixels));
    const std::vector<uint8_t> stage = Rgb(pixels);
    const std::vector<uint8_t>& shown = film.ticks[tick];
    if (stage == shown) {
      ++exact;
      continue;
    }
    std::set<uint32_t> colors;
    size_t differing = 0;
    for (size_t i = 0; i < stage.size(); i += 3) {
      colors.insert(uint32_t(stage[i]) << 16 | uint32_t(stage[i + 1]) << 8 | stage[i + 2]);
      if (stage[i] != shown[i] || stage[i + 1] != shown[i + 1] || stage[i + 2] != shown[i + 2]) ++differing;
    }
    EXPECT_GT(colors.size(), 255u) << "tick " << tick;
    EXPECT_LT(differing, stage.size() / 3 / 100) << "tick " << tick;
  }
  EXPECT_GT(exact, int(film.ticks.size()) * 3 / 4);
}

}  // namespace
