// What the content generator wrote into the build's resources, read back the way the app reads
// it, and the source readers' handling of broken sources.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../../tools/contentgen/Sources.h"
#include "data/DocumentModel.h"
#include "data/FileFormat.h"
#include "engine/Resources.h"

namespace fs = std::filesystem;

namespace {

// The build has to define this macro as the path of the folder the generator wrote to.
const fs::path kResources = STORYSTAGE_RESOURCES_DIR;

// Binary mode keeps the bytes as they are, which the WAV checks need. A file that cannot be opened
// gives an empty string, so the failure shows up in whatever parses the result.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// An unreadable list comes back as an empty vector. The minimum of six names in the next test is
// what tells that apart from a good list.
std::vector<std::string> BackgroundNames() {
  auto names = data::FileFormat::ReadStringArray(Slurp(kResources / "backgroundList.json"));
  return names ? *names : std::vector<std::string>{};
}

TEST(GeneratedBackgrounds, ListNamesAtLeastSixBackgroundsThatReadBack) {
  ASSERT_TRUE(fs::exists(kResources / "backgroundList.json"));
  auto names = BackgroundNames();
  EXPECT_GE(names.size(), 6u);
  std::set<std::string> bgGuids;
  for (auto& name : names) {
    SCOPED_TRACE(name);
    auto bg = data::FileFormat::ReadBackground(Slurp(kResources / "myBackgrounds" / (name + ".json")));
    ASSERT_NE(bg, nullptr);
    EXPECT_FALSE(bg->name.empty());
    EXPECT_FALSE(bg->guid.IsEmpty());
    EXPECT_TRUE(bgGuids.insert(bg->guid.ToString()).second);
    EXPECT_EQ(bg->skyColor.a, 255);
    // The grid has an entry for each cell, those without a tile included, so its size is fixed
    // whatever the picture shows.
    EXPECT_EQ(bg->drawnTiles.size(), size_t(data::GRID_CELLS));
  }
}

TEST(GeneratedBackgrounds, CellsUseOnlyTheirOwnTilesAndEveryFrameIsARawImage) {
  // Both sets live outside the loop, so a tile or frame name repeated in a different background is
  // caught as well as one repeated within the same background.
  std::set<std::string> tileOwners, frameNames;
  for (auto& name : BackgroundNames()) {
    SCOPED_TRACE(name);
    auto bg = data::FileFormat::ReadBackground(Slurp(kResources / "myBackgrounds" / (name + ".json")));
    ASSERT_NE(bg, nullptr);
    EXPECT_GE(bg->tileset.size(), 8u);
    EXPECT_LE(bg->tileset.size(), 20u);
    // The tileset becomes a set so that each drawn cell can be looked up in it by GUID.
    std::set<data::Guid> own(bg->tileset.begin(), bg->tileset.end());
    int filled = 0;
    for (auto& cell : bg->drawnTiles) {
      if (cell.IsEmpty()) continue;
      ++filled;
      EXPECT_TRUE(own.count(cell)) << "cell uses tile " << cell.ToString() << " of another background";
    }
    EXPECT_GT(filled, 60);  // a place, not a few tiles on an empty sky
    for (auto& id : bg->tileset) {
      // Each tile belongs to exactly one background.
      EXPECT_TRUE(tileOwners.insert(id.ToString()).second) << id.ToString();
      // The tile file is found by the id in the tileset, and the GUID stored inside must agree
      // with that file name.
      auto tile = data::FileFormat::ReadTile(Slurp(kResources / "myBackgrounds" / "tiles" / (id.ToString() + ".json")));
      ASSERT_NE(tile, nullptr) << id.ToString();
      EXPECT_EQ(tile->guid, id);
      EXPECT_FALSE(tile->name.empty());
      EXPECT_GE(tile->frames.size(), 1u);
      EXPECT_LE(tile->frames.size(), size_t(data::MAX_TILE_FRAMES));
      for (auto& frame : tile->frames) {
        EXPECT_TRUE(data::Guid::Parse(frame).has_value()) << frame;
        EXPECT_TRUE(frameNames.insert(frame).second) << "frame name " << frame << " used twice";
        fs::path file = kResources / "myBackgrounds" / "tiles" / "images" / (frame + ".bytes");
        ASSERT_TRUE(fs::exists(file)) << file;
        // The size must match exactly, since the pixels are stored raw and a shorter or longer
        // file would not be one whole frame.
        EXPECT_EQ(fs::file_size(file), size_t(data::FRAME_BYTES));
      }
    }
  }
}

TEST(GeneratedBackgrounds, SomeBackgroundsAnimate) {
  int animatedBackgrounds = 0;
  for (auto& name : BackgroundNames()) {
    auto bg = data::FileFormat::ReadBackground(Slurp(kResources / "myBackgrounds" / (name + ".json")));
    ASSERT_NE(bg, nullptr);
    for (auto& id : bg->tileset) {
      auto tile = data::FileFormat::ReadTile(Slurp(kResources / "myBackgrounds" / "tiles" / (id.ToString() + ".json")));
      ASSERT_NE(tile, nullptr);
      // A tile with more than one frame is animated. The break counts a background once, however
      // many such tiles it has.
      if (tile->frames.size() > 1) {
        ++animatedBackgrounds;
        break;
      }
    }
  }
  EXPECT_GE(animatedBackgrounds, 3);
}

// The app finds resources by path without extension; every built-in piece must resolve so.
TEST(GeneratedBackgrounds, ResolveThroughTheResourceLookup) {
  // The resource root is static state shared by the whole process, so the old value is kept here
  // and put back in the last line.
  std::string before = engine::Resources::Root();
  engine::Resources::SetRoot(kResources.string());
  auto list = engine::Resources::LoadText("backgroundList");
  ASSERT_TRUE(list.has_value());
  auto names = data::FileFormat::ReadStringArray(*list);
  ASSERT_TRUE(names.has_value());
  for (const std::string& name : *names) {
    SCOPED_TRACE(name);
    auto text = engine::Resources::LoadText("myBackgrounds/" + name);
    ASSERT_TRUE(text.has_value());
    auto bg = data::FileFormat::ReadBackground(*text);
    ASSERT_NE(bg, nullptr);
    // Following the first tile and its first frame is enough here: the lookup of each kind of path
    // is what is tested, while the test of cells and frames above opens all the files.
    auto tileText = engine::Resources::LoadText("myBackgrounds/tiles/" + bg->tileset.front().ToString());
    ASSERT_TRUE(tileText.has_value());
    auto tile = data::FileFormat::ReadTile(*tileText);
    ASSERT_NE(tile, nullptr);
    auto bytes = engine::Resources::LoadBytes("myBackgrounds/tiles/images/" + tile->frames.front());
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(bytes->size(), size_t(data::FRAME_BYTES));
  }
  engine::Resources::SetRoot(before);
}

// The zero defaults double as the answer for a file that is no usable WAV, and a zero fails the
// channel, bit and rate checks.
struct WavInfo {
  int rate = 0, channels = 0, bits = 0;
  double seconds = 0;
  int peak = 0;
};

// Reads the header at the fixed offsets of the plain 44-byte WAV layout, where the format fields
// come first and the sample data starts at byte 44. A file with extra chunks before the data does
// not fit this layout. The length and peak assume 16-bit mono samples, which the test checks
// through channels and bits.
WavInfo ReadWav(const fs::path& p) {
  std::string b = Slurp(p);
  WavInfo w;
  // The size is tested first because the lines below read up to byte 43.
  if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return w;
  // WAV numbers are little-endian. Going through uint8_t stops bytes of 0x80 and above from
  // turning negative: the bytes 22 56 in hex give 0x5622, which is 22050.
  auto u16 = [&](size_t at) { return int(uint8_t(b[at])) | int(uint8_t(b[at + 1])) << 8; };
  auto u32 = [&](size_t at) { return uint32_t(u16(at)) | uint32_t(u16(at + 2)) << 16; };
  w.channels = u16(22);
  w.rate = int(u32(24));
  w.bits = u16(34);
  uint32_t bytes = u32(40);
  // A data length reaching past the end of the file or a rate of 0 yields the all-zero record, and
  // this comes before the division by the rate.
  if (b.size() < 44 + bytes || w.rate == 0) return {};
  // Two bytes make a sample, so 22050 bytes at a rate of 22050 last 0.5 seconds.
  w.seconds = double(bytes) / 2 / w.rate;
  // The bound on i + 1 leaves a lone last byte unread when the data length is odd.
  for (size_t i = 44; i + 1 < 44 + bytes; i += 2) {
    int16_t s;
    // memcpy reads the sample without needing b's bytes to be aligned for int16_t. It takes the
    // machine's byte order, so the peak is right on a little-endian machine.
    std::memcpy(&s, b.data() + i, 2);
    // Widening to int before abs lets the lowest sample, -32768, become 32768, which has no 16-bit
    // form.
    w.peak = std::max(w.peak, std::abs(int(s)));
  }
  return w;
}

TEST(GeneratedSounds, EveryNamedSoundIsShortMonoSixteenBitAndUnclipped) {
  for (const char* name : {"Pop", "Boing", "Ding", "Drum", "Whoosh", "Splash", "Laugh", "Meow", "Woof", "Tada"}) {
    SCOPED_TRACE(name);
    fs::path file = kResources / "SFX" / (std::string(name) + ".wav");
    ASSERT_TRUE(fs::exists(file));
    WavInfo w = ReadWav(file);
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.bits, 16);
    EXPECT_TRUE(w.rate == 22050 || w.rate == 44100);
    EXPECT_GE(w.seconds, 0.1);
    EXPECT_LE(w.seconds, 1.2);
    EXPECT_GT(w.peak, 8000);   // audible
    EXPECT_LT(w.peak, 32000);  // headroom, never at full scale
  }
}

// --- source readers ---------------------------------------------------------------------------

std::string Rows(char c) {
  // Makes 13 lines of 13 equal characters, 14 bytes a line with its newline. The same block serves
  // as a tile frame and as a grid.
  std::string r;
  for (int i = 0; i < 13; ++i) r += std::string(13, c) + "\n";
  return r;
}

// A complete source with two tiles: x has one solid red frame, and y, based on x, has a clear
// frame followed by a solid green one. The grid is empty. The tests below break it by editing
// exact pieces of this text, so a change of wording here must be followed there.
std::string GoodSource() {
  return "name Test\nguid 0f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f9\nsky 102030\npalette a=ff0000 b=00ff00\n"
         "tile x Red\nframe\n" + Rows('a') + "tile y Mixed\nbase x\nframe\n" + Rows('.') + "frame\n" + Rows('b') +
         "grid\n" + Rows('.') ;
}

TEST(BackgroundSource, ReadsAGoodSourceWithGridRowsFromTheTop) {
  std::string src = GoodSource();
  // Put one 'y' in the top-left corner of the grid: cell (0, 12).
  size_t grid = src.find("grid\n") + 5;
  src[grid] = 'y';
  auto bg = contentgen::ParseBackground(src, "test.bg");
  EXPECT_EQ(bg.name, "Test");
  // The sky colour is read as three hexadecimal pairs, and its alpha is filled in as 255.
  EXPECT_EQ(bg.sky, (engine::Color32{0x10, 0x20, 0x30, 255}));
  ASSERT_EQ(bg.tiles.size(), 2u);
  // Text rows run from the top while the parsed grid counts from the bottom, so the first text row
  // is row 12 and its first cell has index 12 * 13 + 0 = 156.
  EXPECT_EQ(bg.grid[12 * 13 + 0], 'y');
  EXPECT_EQ(bg.grid[0], '.');
  // A clear pixel over a base shows the base tile's first frame.
  EXPECT_EQ(bg.tiles[1].frames[0]->GetPixel(4, 4), (engine::Color32{255, 0, 0, 255}));
  // The second frame is solid, so nothing of the base tile shows through it.
  EXPECT_EQ(bg.tiles[1].frames[1]->GetPixel(4, 4), (engine::Color32{0, 255, 0, 255}));
}

TEST(BackgroundSource, RejectsBrokenSourcesNamingTheProblem) {
  const std::string good = GoodSource();
  // Cuts out the first match. If the text is not found, erase throws std::out_of_range, so a case
  // that no longer fits GoodSource stops the test.
  auto without = [&](const std::string& what) {
    std::string s = good;
    s.erase(s.find(what), what.size());
    return s;
  };
  // Changes the first match and leaves later ones alone, so an edit of a row of a's lands in the
  // frame of tile x. Text that is not found throws here too.
  auto replaced = [&](const std::string& what, const std::string& with) {
    std::string s = good;
    s.replace(s.find(what), what.size(), with);
    return s;
  };
  // The two frames go in just before the grid and so join tile y, which already has two: that
  // makes four.
  std::string fourFrames = good;
  fourFrames.insert(fourFrames.find("grid\n"), "frame\n" + Rows('a') + "frame\n" + Rows('a'));
  // Each case pairs a source having one fault with a piece of the message it must cause. The
  // shortened source keeps 14 * 5 characters after the grid line, which is five whole rows of the
  // thirteen.
  struct Case {
    std::string source, message;
  } cases[] = {
      {without("name Test\n"), "missing 'name'"},
      {replaced("0f1e2d3c", "0F1E2D3C"), "not lowercase"},
      {replaced("sky 102030", "sky blue"), "sky colour"},
      {replaced("a=ff0000", "a=ff00"), "bad palette entry"},
      {replaced("b=00ff00", "a=00ff00"), "defined twice"},
      {replaced("tile y Mixed", "tile x Mixed"), "tile key 'x' defined twice"},
      {replaced("base x", "base q"), "not an earlier tile"},
      {replaced("grid\n.", "grid\nz"), "no tile defines"},
      {replaced("frame\naaaaaaaaaaaaa", "frame\naaaaaaaaaaaa"), "expected 13"},
      {replaced("frame\naaaaaaaaaaaaa", "frame\naaaaaaaaaaaac"), "unknown palette key"},
      {good.substr(0, good.find("grid\n") + 5 + 14 * 5), "rows, expected 13"},
      {without("frame\n" + Rows('a')), "has no frames"},
      {fourFrames, "more than 3 frames"},
      {replaced("palette", "colours"), "unknown line"},
      {replaced("sky 102030\n", "sky 102030\nname Other\n"), "second 'name' line"},
      {replaced("sky 102030\n", "sky 102030\nguid 1f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f9\n"), "second 'guid' line"},
      {replaced("palette", "sky 203040\npalette"), "second 'sky' line"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      contentgen::ParseBackground(c.source, "broken.bg");
      // ADD_FAILURE records the failure without leaving the loop, so the remaining cases still
      // run.
      ADD_FAILURE() << "accepted";
    } catch (const contentgen::ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      // rfind at position 0 matches nowhere but at the start, so this checks that the message
      // opens with the file name.
      EXPECT_EQ(std::string(e.what()).rfind("broken.bg", 0), 0u) << e.what();
    }
  }
}

TEST(BackgroundSource, DerivedGuidsAreStableVersionFourAndDistinct) {
  auto a = contentgen::DerivedGuid("bg/tile/a");
  EXPECT_EQ(a, contentgen::DerivedGuid("bg/tile/a"));
  EXPECT_NE(a, contentgen::DerivedGuid("bg/tile/b"));
  auto parsed = data::Guid::Parse(a);
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(parsed->ToString(), a);
  // In the 8-4-4-4-12 form, character 14 is the version digit and character 19 the variant digit,
  // which must be 8, 9, a or b.
  EXPECT_EQ(a[14], '4');
  EXPECT_NE(std::string("89ab").find(a[19]), std::string::npos);
}

TEST(SoundRecipe, SynthesisHitsThePeakAndRejectsBadRecipes) {
  auto recipe = contentgen::ParseSound("peak 0.5\nvoice square dur=0.2 freq=440\nvoice noise start=0.1 dur=0.2 freq=2000\n", "t.sfx");
  auto samples = contentgen::Synthesize(recipe);
  // The second voice starts at 0.1 and lasts 0.2 seconds, so the sound ends at 0.3. No rate is
  // given, and the expected size shows the default of 22050.
  EXPECT_EQ(samples.size(), size_t(0.3 * 22050) + 1);
  int peak = 0;
  for (auto s : samples) peak = std::max(peak, std::abs(int(s)));
  // Half of full scale is 16383.5, and a difference of 2 allows for rounding.
  EXPECT_NEAR(peak, 0.5 * 32767, 2);
  EXPECT_EQ(samples, contentgen::Synthesize(recipe));  // same bytes every build

  auto wav = contentgen::WavFile(samples, 22050);
  // The file is a 44-byte header followed by two bytes for each sample.
  EXPECT_EQ(wav.size(), 44 + samples.size() * 2);
  EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");

  for (const char* bad : {"voice sine freq=440\n", "voice harp dur=0.1 freq=440\n", "voice sine dur=0.1 freq=5\n",
                          "voice sine dur=0.1 freq=440 wobble=2\n", "rate 8000\nvoice sine dur=0.1\n", "peak 2\n",
                          "# only a comment\n", "voice sine dur=0.1 freq=abc\n",
                          // silent, or a later value quietly replacing an earlier one
                          "voice sine dur=0.2 freq=440 vol=0\nvoice noise dur=0.2 vol=0\n",
                          "rate 22050\nrate 44100\nvoice sine dur=0.2\n", "peak 0.5\npeak 0.9\nvoice sine dur=0.2\n",
                          "voice sine dur=0.2 freq=440 dur=0.9\n"}) {
    SCOPED_TRACE(bad);
    // The error must come from parsing, so a bad recipe never gets as far as synthesis.
    EXPECT_THROW(contentgen::ParseSound(bad, "t.sfx"), contentgen::ContentError);
  }
}

// A clip name may contain a space, but an empty name and the word None are refused.
TEST(SoundRecipe, ClipNamesMustBeNamesAPlaySoundCanReach) {
  const struct {
    const char* name;
    bool ok;
  } cases[] = {{"Pop", true}, {"Dog Bark", true}, {"None", false}, {"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.ok) {
      EXPECT_NO_THROW(contentgen::CheckSoundName(c.name, "x.sfx"));
    } else {
      EXPECT_THROW(contentgen::CheckSoundName(c.name, "x.sfx"), contentgen::ContentError);
    }
  }
}

}  // namespace
