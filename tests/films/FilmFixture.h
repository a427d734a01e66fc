#pragma once
// The app at a film's small size (480 x 270 pixels, so a film and the screen draw alike), with
// a story that uses every kind of block, and a reader for the GIFs the app makes.
#include <gtest/gtest.h>

#include <gif_lib.h>

#include <cstring>
#include <vector>

#include "engine/Color.h"
#include "films/FilmStage.h"
#include "playback/PlaybackFixture.h"
#include "shell/MenuManager.h"

namespace testing_films {

using testing_playback::Actor;
using testing_support::Program;

// A GIF read back with giflib's reader, played on the film's clock: one picture per tick of
// it, each the whole screen after the GIF's frames up to that time were laid over each other.
struct DecodedFilm {
  bool ok = false;
  int width = 0, height = 0;
  int colors = 0;                          // the global palette's size
  std::vector<std::vector<uint8_t>> ticks;  // RGB, rows from the top
};

inline DecodedFilm Decode(const std::vector<uint8_t>& bytes) {
  struct Reader {
    const std::vector<uint8_t>* bytes;
    size_t at = 0;
  } reader{&bytes};
  auto read = [](GifFileType* gif, GifByteType* out, int length) -> int {
    auto* r = static_cast<Reader*>(gif->UserData);
    const size_t n = std::min(size_t(length), r->bytes->size() - r->at);
    std::memcpy(out, r->bytes->data() + r->at, n);
    r->at += n;
    return int(n);
  };
  DecodedFilm film;
  int error = 0;
  GifFileType* gif = DGifOpen(&reader, read, &error);
  if (!gif) return film;
  if (DGifSlurp(gif) != GIF_OK || !gif->SColorMap) {
    DGifCloseFile(gif, &error);
    return film;
  }
  film.width = gif->SWidth;
  film.height = gif->SHeight;
  film.colors = gif->SColorMap->ColorCount;
  std::vector<uint8_t> screen(size_t(film.width) * film.height * 3, 0);
  film.ok = true;
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    GraphicsControlBlock control{};
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif, i, &control);
    const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
    const GifImageDesc& d = image.ImageDesc;
    for (int y = 0; y < d.Height; ++y)
      for (int x = 0; x < d.Width; ++x) {
        const int index = image.RasterBits[y * d.Width + x];
        if (index == control.TransparentColor) continue;
        if (index >= map->ColorCount) film.ok = false;
        uint8_t* px = &screen[(size_t(d.Top + y) * film.width + size_t(d.Left + x)) * 3];
        px[0] = map->Colors[index].Red;
        px[1] = map->Colors[index].Green;
        px[2] = map->Colors[index].Blue;
      }
    if (control.DelayTime % films::FRAME_CENTISECONDS != 0 || control.DelayTime == 0) film.ok = false;
    for (int t = 0; t < control.DelayTime / films::FRAME_CENTISECONDS; ++t) film.ticks.push_back(screen);
  }
  DGifCloseFile(gif, &error);
  return film;
}

inline std::vector<uint8_t> Rgb(const std::vector<engine::Color32>& pixels) {
  std::vector<uint8_t> out;
  out.reserve(pixels.size() * 3);
  for (const engine::Color32& c : pixels) {
    out.push_back(c.r);
    out.push_back(c.g);
    out.push_back(c.b);
  }
  return out;
}

class FilmTest : public testing_playback::PlaybackTest {
 protected:
  engine::EngineOptions Options() const override { return testing_support::WindowOptions(480, 270); }

  const engine::Prefab& PlayerTemplate() const { return shell::MenuManager::Instance->StoryPlayerTemplate; }

  // Two scenes; between them every block kind: walks at each speed, speech, waits, a sound,
  // a repeat, hiding and showing, emotes, and a signal sent and waited for.
  data::StoryPtr EveryBlockStory() {
    const data::Guid a = Character(0), b = Character(1);
    Program first;
    const data::Guid loop = first.Repeat(2);
    first.Move(0, 2, loop);
    first.Say("Look at me!", 1);
    first.Sound(SoundName());
    first.Broadcast(a, b);
    Program second;
    second.WaitFor(a, b);
    second.Emote(2, 1);
    second.Visible(1);
    second.Wait(1);
    second.Visible(0);
    second.Move(1, 0);
    Program third;
    third.Move(3, 1);
    third.Emote(0, 1);
    auto one = MakeScene({{a, 2, 3, first.list}, {b, 8, 6, second.list}});
    auto two = MakeSceneOn(Background(1), {{b, 6, 6, third.list}});
    return MakeStory("Every Block", {one, two});
  }

  // A story of a few seconds: one scene in which one character walks.
  data::StoryPtr ShortStory() {
    Program walk;
    walk.Move(0, 2);
    return MakeStory("Short", {MakeScene({{Character(0), 4, 4, walk.list}})});
  }

  // The first built-in sound by name.
  std::string SoundName() const {
    std::string first;
    for (const auto& [name, clip] : store->sfxTable)
      if (first.empty() || name < first) first = name;
    return first;
  }
};

}  // namespace testing_films
