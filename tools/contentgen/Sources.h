/*
 * Turns the text of a background or a sound recipe into checked structures, and those into what
 * the generator stores. ParseBackground yields a BackgroundSource whose tile frames are finished
 * textures, and TileGuid and FrameGuid derive ids from its guid and tile keys. ParseSound yields a
 * SoundRecipe, Synthesize mixes its voices into samples, and WavFile wraps those as bytes. Nothing
 * here opens a file: callers pass the text, plus a file name used just for messages. The later
 * steps rely on the parsers' checks, so a structure built by hand must keep the same limits.
 */
#pragma once
// Readers of the editable content sources in resources/: background files (.bg) and sound
// recipes (.sfx). Header-only so the content tests can feed them broken sources directly.
// Every problem is a ContentError naming the file and line; the generator turns it into a
// failed build.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Color.h"
#include "engine/PixelArt.h"
#include "engine/Texture.h"

namespace contentgen {

// The text carries all the context, since there are no separate fields for file and line. Faults
// tied to a line read "file:line: what", faults of the whole file have no line, and Synthesize
// knows neither, so its caller adds the sound's name.
struct ContentError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Side of a tile in pixels and also of the grid in cells, so a whole background is 13 x 13 = 169
// pixels wide. Several error texts spell out 13 and have to follow any change.
constexpr int kSize = 13;
constexpr int kMaxTileFrames = 3;

struct TileSource {
  char key = 0;
  std::string name;
  // Filled by ParseBackground with the base tile already blended in, so users of a frame need not
  // look at `base` again.
  std::vector<engine::TexturePtr> frames;
  char base = 0;  // tile whose first frame shows through this tile's transparent pixels
};

struct BackgroundSource {
  std::string name;
  std::string guid;  // lowercase 8-4-4-4-12
  engine::Color32 sky{255, 255, 255, 255};
  std::vector<TileSource> tiles;  // palette order
  // Tile key of cell (x, y) at y * 13 + x, rows from the bottom; '.' for an empty cell.
  std::array<char, kSize * kSize> grid{};

  // The result points into `tiles` and dangles once a tile is added. The key '.' is refused for
  // tiles, so looking up an empty grid cell gives nullptr, which Compose uses to skip it.
  const TileSource* FindTile(char key) const {
    for (auto& t : tiles)
      if (t.key == key) return &t;
    return nullptr;
  }
};

namespace detail {

// Returns a view into the same buffer, empty if there is nothing but white space. The casts are
// needed because std::isspace is undefined for negative char values, which bytes of UTF-8 text can
// be.
inline std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Holds views, not copies, so the parsed text must outlive this object and everything cut from it.
struct Lines {
  std::vector<std::string_view> text;
  explicit Lines(std::string_view all) {
    size_t pos = 0;
    // With `<=` the piece after the last newline counts too: "a\n" gives "a" and "", and an empty
    // text gives one empty line. Setting `end` to the size makes the next `pos` larger than the
    // size, which ends the loop.
    while (pos <= all.size()) {
      size_t end = all.find('\n', pos);
      if (end == std::string_view::npos) end = all.size();
      std::string_view line = all.substr(pos, end - pos);
      // Drops the carriage return of Windows line endings.
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      text.push_back(line);
      pos = end + 1;
    }
  }
};

inline int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Writes `out` only on success. Alpha stays 255 with six digits: "8fd3ff" becomes 143, 211, 255,
// 255.
inline bool ParseHexColor(std::string_view s, engine::Color32& out) {
  if (s.size() != 6 && s.size() != 8) return false;
  uint8_t ch[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < s.size(); i += 2) {
    int hi = Hex(s[i]), lo = Hex(s[i + 1]);
    if (hi < 0 || lo < 0) return false;
    ch[i / 2] = uint8_t(hi * 16 + lo);
  }
  out = {ch[0], ch[1], ch[2], ch[3]};
  return true;
}

inline bool IsGuidText(std::string_view s) {
  if (s.size() != 36) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    // These four places split 36 characters into 8-4-4-4-12. Uppercase digits fail, so one id
    // cannot appear in two spellings.
    bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? s[i] != '-' : !((s[i] >= '0' && s[i] <= '9') || (s[i] >= 'a' && s[i] <= 'f'))) return false;
  }
  return true;
}

inline uint64_t Mix64(uint64_t z) {  // splitmix64 finaliser: similar seeds give unrelated bits
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

// The start value `h` is a parameter so that one text can give two different hashes, as
// DerivedGuid needs for its 128 bits.
inline uint64_t Fnv1a(std::string_view s, uint64_t h) {
  for (unsigned char c : s) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

}  // namespace detail

// A GUID text shaped like a random version-4 GUID but fixed by `seed`, so tiles and frames
// keep their ids from one build to the next.
inline std::string DerivedGuid(std::string_view seed) {
  // Two 64-bit halves come from the same seed. The second hash starts from the first one's start
  // value with its 32-bit halves swapped, and `a` is mixed in as well. Changing any constant here
  // changes every derived id, and with it the names of the stored tile and frame files.
  uint64_t a = detail::Mix64(detail::Fnv1a(seed, 0xcbf29ce484222325ull));
  uint64_t b = detail::Mix64(detail::Fnv1a(seed, 0x84222325cbf29ce4ull) ^ a);
  uint8_t bytes[16];
  for (int i = 0; i < 8; ++i) {
    // Highest byte first, so the text reads like the two numbers written in hex one after the
    // other.
    bytes[i] = uint8_t(a >> (56 - 8 * i));
    bytes[8 + i] = uint8_t(b >> (56 - 8 * i));
  }
  // Sets the version digit to 4 and the top two bits of byte 8 to binary 10, so the fourth group
  // starts with 8, 9, a or b.
  bytes[6] = uint8_t((bytes[6] & 0x0f) | 0x40);
  bytes[8] = uint8_t((bytes[8] & 0x3f) | 0x80);
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
  return out;
}

// The id hangs on the background's guid and the tile's key alone. Renaming or redrawing a tile
// keeps its id, while changing its key gives a new one.
inline std::string TileGuid(const BackgroundSource& bg, const TileSource& tile) {
  return DerivedGuid(bg.guid + "/tile/" + tile.key);
}

// `frame` counts from 0 and stands for the position, so swapping two frames in the source swaps
// their pictures under unchanged ids.
inline std::string FrameGuid(const BackgroundSource& bg, const TileSource& tile, int frame) {
  return DerivedGuid(bg.guid + "/tile/" + tile.key + "/frame/" + std::to_string(frame));
}

// Lays `art` over `base`: opaque pixels stay, transparent ones show the base, the rest blend.
inline void OverBase(engine::Texture& art, const engine::Texture& base) {
  for (int y = 0; y < art.height(); ++y)
    for (int x = 0; x < art.width(); ++x) {
      engine::Color32 c = art.GetPixel(x, y), b = base.GetPixel(x, y);
      if (c.a == 255) continue;
      // `ob` is the share of the base left visible and `oa` the resulting alpha. With alpha 128
      // over an opaque base, ob is 127 and oa 255, so a channel of 200 over 100 gives (200*128 +
      // 100*127) / 255 = 150. If both pixels are fully transparent, oa is 0 and the division is
      // skipped.
      int a = c.a, ob = b.a * (255 - a) / 255, oa = a + ob;
      auto ch = [&](int cv, int bv) { return uint8_t(oa ? (cv * a + bv * ob) / oa : 0); };
      art.SetPixel(x, y, oa ? engine::Color32{ch(c.r, b.r), ch(c.g, b.g), ch(c.b, b.b), uint8_t(oa)} : engine::Color32::Clear());
    }
  art.Apply();
}

// Reads a background source:
//
//   name Sunny Meadow
//   guid 1f0c6e2a-...
//   sky 8fd3ff                 (RRGGBB or RRGGBBAA)
//   palette g=58b848 d=8a5a3a  (more palette lines add keys)
//   tile g Grass               (tile key, then its name)
//   base g                     (optional: an earlier tile that shows through '.' pixels)
//   frame                      (1 to 3 frames per tile, 13 rows of 13 palette keys each)
//   ...
//   grid                       (13 rows of 13 tile keys, top row first, '.' empty)
//
// Lines starting with '#' outside the pixel rows are comments.
inline BackgroundSource ParseBackground(std::string_view text, const std::string& file) {
  using detail::Trim;
  // One pass over the lines, with `i` as a cursor shared by the main loop and readRows: a `frame`
  // or `grid` line lets readRows consume its rows, and the loop goes on behind them.
  detail::Lines lines(text);
  BackgroundSource bg;
  // Text of the palette lines met so far, handed whole to PixelArt::Parse for each frame. A frame
  // can therefore use just the keys defined above it.
  std::string palette;
  std::map<char, bool> paletteKeys;
  bool haveName = false, haveGuid = false, haveSky = false, haveGrid = false;
  // The tile that `base` and `frame` lines belong to. It points into bg.tiles, so it must be set
  // again after each push_back, which may move the elements. Null before the first tile and from
  // the grid on.
  TileSource* current = nullptr;
  size_t i = 0;

  // Takes a zero-based line index and returns the error instead of throwing it, so that `throw`
  // stays visible at the call.
  auto fail = [&](size_t line, const std::string& what) -> ContentError {
    return ContentError(file + ":" + std::to_string(line + 1) + ": " + what);
  };
  // The 13 rows that follow a `frame` or `grid` line; blank lines between rows are allowed.
  auto readRows = [&](const char* what) {
    std::string rows;
    int count = 0;
    size_t start = i;
    while (count < kSize) {
      if (i >= lines.text.size())
        throw fail(start, std::string(what) + " has " + std::to_string(count) + " rows, expected 13");
      std::string_view row = Trim(lines.text[i]);
      ++i;
      // Only blank lines are skipped here. A line starting with '#' is taken as a row and has to
      // pass the width check.
      if (row.empty()) continue;
      if (int(row.size()) != kSize)
        throw fail(i - 1, std::string(what) + " row '" + std::string(row) + "' is " + std::to_string(row.size()) +
                              " wide, expected 13");
      rows.append(row);
      // Makes every row exactly 14 characters long, which the grid lookup below counts on.
      rows += '\n';
      ++count;
    }
    return rows;
  };

  while (i < lines.text.size()) {
    size_t at = i;
    std::string_view line = Trim(lines.text[i++]);
    if (line.empty() || line.front() == '#') continue;
    size_t space = line.find_first_of(" \t");
    std::string_view word = line.substr(0, space);
    // For a line of one word `space` is npos: `word` is then the whole line and `rest` is empty.
    std::string_view rest = space == std::string_view::npos ? std::string_view{} : Trim(line.substr(space));

    // A second header line would silently replace the first (a pasted guid, say).
    if ((word == "name" && haveName) || (word == "guid" && haveGuid) || (word == "sky" && haveSky))
      throw fail(at, "second '" + std::string(word) + "' line");
    if (word == "name") {
      if (rest.empty()) throw fail(at, "empty name");
      bg.name = std::string(rest);
      haveName = true;
    } else if (word == "guid") {
      if (!detail::IsGuidText(rest)) throw fail(at, "guid '" + std::string(rest) + "' is not lowercase 8-4-4-4-12");
      bg.guid = std::string(rest);
      haveGuid = true;
    } else if (word == "sky") {
      if (!detail::ParseHexColor(rest, bg.sky)) throw fail(at, "sky colour '" + std::string(rest) + "' is not RRGGBB");
      haveSky = true;
    } else if (word == "palette") {
      size_t p = 0;
      while (p < rest.size()) {
        size_t e = rest.find_first_of(" \t", p);
        if (e == std::string_view::npos) e = rest.size();
        std::string_view entry = rest.substr(p, e - p);
        p = e + 1;
        if (entry.empty()) continue;
        try {
          // Called just to validate, with the result dropped. Checking entry by entry lets the
          // message name the bad one and its palette line, not a later frame.
          engine::PixelArt::ParsePaletteEntry(entry);
        } catch (const std::invalid_argument&) {
          throw fail(at, "bad palette entry '" + std::string(entry) + "'");
        }
        // '.' stands for a transparent pixel or an empty cell, and '#' starts a comment line.
        if (entry[0] == '.' || entry[0] == '#') throw fail(at, std::string("palette key '") + entry[0] + "' is reserved");
        if (paletteKeys.count(entry[0])) throw fail(at, std::string("palette key '") + entry[0] + "' defined twice");
        paletteKeys[entry[0]] = true;
      }
      // The space keeps the last entry of one palette line apart from the first entry of the next.
      palette += ' ';
      palette.append(rest);
    } else if (word == "tile") {
      // The shortest valid form is a key, a space and one letter, such as "g G". A key of two
      // characters, as in "gr Grass", fails because the second character is not white space.
      if (rest.size() < 3 || std::isspace(static_cast<unsigned char>(rest[0])) || !std::isspace(static_cast<unsigned char>(rest[1])))
        throw fail(at, "expected 'tile <key> <name>'");
      char key = rest[0];
      if (key == '.' || key == '#') throw fail(at, std::string("tile key '") + key + "' is reserved");
      if (bg.FindTile(key)) throw fail(at, std::string("tile key '") + key + "' defined twice");
      if (haveGrid) throw fail(at, "tiles must come before the grid");
      bg.tiles.push_back({key, std::string(Trim(rest.substr(2))), {}, 0});
      current = &bg.tiles.back();
    } else if (word == "base") {
      if (!current) throw fail(at, "base outside a tile");
      // Frames are blended with the base as they are read, so a base given later would miss the
      // frames before it.
      if (!current->frames.empty()) throw fail(at, "base must come before the tile's frames");
      const TileSource* base = rest.size() == 1 ? bg.FindTile(rest[0]) : nullptr;
      // The tile being read is already in the list, so FindTile can return it and it has to be
      // excluded by hand.
      if (!base || base == current) throw fail(at, "base '" + std::string(rest) + "' is not an earlier tile");
      if (base->frames.empty()) throw fail(at, "base tile '" + std::string(rest) + "' has no frames");
      // Keeps the key and not the pointer, which would dangle when the next tile is added.
      current->base = base->key;
    } else if (word == "frame") {
      if (!current) throw fail(at, "frame outside a tile");
      if (int(current->frames.size()) == kMaxTileFrames)
        throw fail(at, std::string("tile '") + current->key + "' has more than 3 frames");
      std::string rows = readRows("frame");
      try {
        auto tex = engine::PixelArt::Parse(palette, rows);
        // The base's first frame was itself blended with its own base when it was read, so a chain
        // of bases works without further steps.
        if (current->base) OverBase(*tex, *bg.FindTile(current->base)->frames.front());
        current->frames.push_back(tex);
      } catch (const std::invalid_argument& e) {
        throw fail(at, std::string("tile '") + current->key + "' frame " + std::to_string(current->frames.size() + 1) +
                           ": " + e.what());
      }
    } else if (word == "grid") {
      if (haveGrid) throw fail(at, "second grid");
      // Closes the last tile: a `frame` or `base` line after the grid is an error.
      current = nullptr;
      std::string rows = readRows("grid");
      for (int row = 0; row < kSize; ++row) {
        for (int x = 0; x < kSize; ++x) {
          char key = rows[size_t(row * (kSize + 1) + x)];
          if (key != '.' && !bg.FindTile(key))
            throw fail(at, std::string("grid uses tile key '") + key + "' that no tile defines");
          // The source lists the top row first but cells count from the bottom, so row 0 goes to y
          // = 12: its first key lands in cell 12 * 13 + 0 = 156.
          bg.grid[size_t((kSize - 1 - row) * kSize + x)] = key;
        }
      }
      haveGrid = true;
    } else {
      throw fail(at, "unknown line '" + std::string(line) + "'");
    }
  }

  // What is missing can be known only at the end of the file, so these messages carry no line
  // number.
  if (!haveName) throw ContentError(file + ": missing 'name'");
  if (!haveGuid) throw ContentError(file + ": missing 'guid'");
  if (!haveSky) throw ContentError(file + ": missing 'sky'");
  if (!haveGrid) throw ContentError(file + ": missing 'grid'");
  if (bg.tiles.empty()) throw ContentError(file + ": no tiles");
  for (auto& t : bg.tiles) {
    // Later code takes the first frame or frames.size() - 1 without looking, so no tile may leave
    // here without a frame.
    if (t.frames.empty()) throw ContentError(file + ": tile '" + t.key + "' has no frames");
    if (t.name.empty()) throw ContentError(file + ": tile '" + t.key + "' has no name");
  }
  return bg;
}

// ---------------------------------------------------------------------------------------------
// Sound recipes. A recipe is a few voices mixed together:
//
//   rate 22050                      (22050 or 44100; default 22050)
//   peak 0.8                        (the mix is scaled so its loudest sample is this)
//   voice sine start=0 dur=0.1 freq=400:1200 vol=1 attack=0.005 release=0.05
//
// Voice waves: sine, square, triangle, saw, noise. Keys: start, dur (seconds), freq (Hz; several
// values separated by ':' glide through them evenly, exponentially; for noise it is a low-pass
// cutoff), vol, attack, release (linear ramps in seconds), decay (exponential fall time
// constant in seconds), vib=rate:depth (vibrato, depth as a fraction of the pitch), lp (low-pass
// cutoff in Hz after the oscillator), duty (square wave duty 0.05-0.95).

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// The defaults apply to every key a voice line leaves out. A zero decay, vibRate or lowpass
// switches that stage off in Synthesize.
struct Voice {
  Wave wave = Wave::Sine;
  double start = 0, dur = 0;
  std::vector<double> freq{440};
  double vol = 1, attack = 0.002, release = 0.01, decay = 0;
  double vibRate = 0, vibDepth = 0;
  double lowpass = 0;
  double duty = 0.5;
};

struct SoundRecipe {
  int rate = 22050;
  double peak = 0.8;
  std::vector<Voice> voices;
};

// The number must fill the whole text: "12x" and an empty text are refused, and so are "inf" and
// "nan", which strtod would accept. The copy is needed because strtod wants a terminated string
// and a view has no terminator.
inline double ParseNumber(std::string_view s, const std::string& where) {
  std::string str(s);
  char* end = nullptr;
  double v = std::strtod(str.c_str(), &end);
  if (str.empty() || end != str.c_str() + str.size() || !std::isfinite(v))
    throw ContentError(where + ": '" + str + "' is not a number");
  return v;
}

inline SoundRecipe ParseSound(std::string_view text, const std::string& file) {
  using detail::Trim;
  detail::Lines lines(text);
  SoundRecipe recipe;
  bool haveRate = false, havePeak = false;
  for (size_t i = 0; i < lines.text.size(); ++i) {
    std::string where = file + ":" + std::to_string(i + 1);
    std::string_view line = Trim(lines.text[i]);
    if (line.empty() || line.front() == '#') continue;
    // The line is trimmed and not empty, so there is at least one word and words[0] exists. Runs
    // of spaces give empty pieces, which `e > p` drops.
    std::vector<std::string_view> words;
    size_t p = 0;
    while (p < line.size()) {
      size_t e = line.find_first_of(" \t", p);
      if (e == std::string_view::npos) e = line.size();
      if (e > p) words.push_back(line.substr(p, e - p));
      p = e + 1;
    }
    if ((words[0] == "rate" && haveRate) || (words[0] == "peak" && havePeak))
      throw ContentError(where + ": second '" + std::string(words[0]) + "' line");
    if (words[0] == "rate") {
      haveRate = true;
      if (words.size() != 2) throw ContentError(where + ": expected 'rate <hz>'");
      double r = ParseNumber(words[1], where);
      if (r != 22050 && r != 44100) throw ContentError(where + ": rate must be 22050 or 44100");
      recipe.rate = int(r);
    } else if (words[0] == "peak") {
      havePeak = true;
      if (words.size() != 2) throw ContentError(where + ": expected 'peak <0..0.95>'");
      recipe.peak = ParseNumber(words[1], where);
      // The limit keeps the loudest sample at 0.95 * 32767, about 31129, inside the 16-bit range.
      if (recipe.peak <= 0 || recipe.peak > 0.95) throw ContentError(where + ": peak must be in (0, 0.95]");
    } else if (words[0] == "voice") {
      if (words.size() < 2) throw ContentError(where + ": expected 'voice <wave> key=value...'");
      Voice v;
      std::string_view w = words[1];
      if (w == "sine") v.wave = Wave::Sine;
      else if (w == "square") v.wave = Wave::Square;
      else if (w == "triangle") v.wave = Wave::Triangle;
      else if (w == "saw") v.wave = Wave::Saw;
      else if (w == "noise") v.wave = Wave::Noise;
      else throw ContentError(where + ": unknown wave '" + std::string(w) + "'");
      // Without this, noise would inherit the default 440 and be low-passed there. An empty list
      // means unfiltered white noise.
      if (v.wave == Wave::Noise) v.freq.clear();
      bool haveDur = false;
      std::vector<std::string_view> keys;
      for (size_t k = 2; k < words.size(); ++k) {
        size_t eq = words[k].find('=');
        if (eq == std::string_view::npos) throw ContentError(where + ": expected key=value, got '" + std::string(words[k]) + "'");
        std::string_view key = words[k].substr(0, eq), value = words[k].substr(eq + 1);
        if (std::find(keys.begin(), keys.end(), key) != keys.end())
          throw ContentError(where + ": '" + std::string(key) + "' given twice");
        keys.push_back(key);
        if (key == "start") v.start = ParseNumber(value, where);
        else if (key == "dur") { v.dur = ParseNumber(value, where); haveDur = true; }
        else if (key == "vol") v.vol = ParseNumber(value, where);
        else if (key == "attack") v.attack = ParseNumber(value, where);
        else if (key == "release") v.release = ParseNumber(value, where);
        else if (key == "decay") v.decay = ParseNumber(value, where);
        else if (key == "lp") v.lowpass = ParseNumber(value, where);
        else if (key == "duty") v.duty = ParseNumber(value, where);
        else if (key == "freq" || key == "vib") {
          std::vector<double> values;
          size_t q = 0;
          // With `<=` an empty last piece is parsed too, so "400:" fails as not a number instead
          // of passing as 400. "400:1200" gives 400 and 1200.
          while (q <= value.size()) {
            size_t e = value.find(':', q);
            if (e == std::string_view::npos) e = value.size();
            values.push_back(ParseNumber(value.substr(q, e - q), where));
            q = e + 1;
          }
          if (key == "freq") {
            // The lower limit also keeps the glide's ratio between neighbouring points away from a
            // division by zero. The upper one lies just under 11025, half of the lower sample
            // rate.
            for (double f : values)
              if (f < 20 || f > 11000) throw ContentError(where + ": frequency " + std::to_string(f) + " out of 20-11000 Hz");
            v.freq = values;
          } else {
            if (values.size() != 2) throw ContentError(where + ": expected vib=<rate>:<depth>");
            v.vibRate = values[0];
            v.vibDepth = values[1];
          }
        } else {
          throw ContentError(where + ": unknown key '" + std::string(key) + "'");
        }
      }
      // Limits are checked after all keys are read, so their order on the line does not matter.
      if (!haveDur || v.dur <= 0) throw ContentError(where + ": voice needs dur > 0");
      if (v.start < 0 || v.vol < 0 || v.attack < 0 || v.release < 0 || v.decay < 0 || v.lowpass < 0)
        throw ContentError(where + ": negative value");
      if (v.duty < 0.05 || v.duty > 0.95) throw ContentError(where + ": duty must be in 0.05-0.95");
      if (v.wave != Wave::Noise && v.freq.empty()) throw ContentError(where + ": voice needs freq");
      recipe.voices.push_back(v);
    } else {
      throw ContentError(where + ": unknown line '" + std::string(line) + "'");
    }
  }
  if (recipe.voices.empty()) throw ContentError(file + ": no voices");
  // A single muted voice is allowed as long as another one can be heard.
  if (std::none_of(recipe.voices.begin(), recipe.voices.end(), [](const Voice& v) { return v.vol > 0; }))
    throw ContentError(file + ": every voice has vol=0, the sound would be silent");
  return recipe;
}

// A sound is known by its file stem, and a PlaySound block whose name is "None" plays nothing:
// a sound of that name could never be heard.
inline void CheckSoundName(const std::string& name, const std::string& file) {
  if (name.empty()) throw ContentError(file + ": a sound needs a name");
  if (name == "None") throw ContentError(file + ": 'None' means no sound; give the sound another name");
}

// Renders a recipe to 16-bit samples, scaled to the recipe's peak. Deterministic: the noise
// comes from a fixed-seed generator.
inline std::vector<int16_t> Synthesize(const SoundRecipe& recipe) {
  // Adds every voice into one buffer of doubles first and scales at the end, so voices may overlap
  // and exceed 1 without clipping. The relative `vol` of the voices counts, while the overall
  // level comes from `peak`.
  const double rate = recipe.rate;
  double length = 0;
  for (auto& v : recipe.voices) length = std::max(length, v.start + v.dur);
  // For 0.1 s at 22050 Hz this is 2205 + 1 = 2206. The voice fills samples 0 to 2204 and the last
  // one stays zero.
  size_t total = size_t(std::ceil(length * rate - 1e-6)) + 1;  // no extra sample from rounding noise
  std::vector<double> mix(total, 0.0);
  // Shared by all noise voices, which draw from one running sequence: adding or moving a noise
  // voice changes the noise of those after it. The state must not be zero, because the shifts
  // would then give zero forever.
  uint32_t noiseState = 0x2545f491u;
  const double twoPi = 6.283185307179586;

  for (auto& v : recipe.voices) {
    size_t first = size_t(v.start * rate);
    size_t count = size_t(v.dur * rate);
    double phase = 0, noiseLp = 0, lp = 0;
    for (size_t n = 0; n < count && first + n < total; ++n) {
      double t = n / rate;
      // Runs from 0 at the voice's first sample to 1 at its last. A voice of one sample stays at
      // 0, avoiding a division by zero.
      double u = count > 1 ? double(n) / double(count - 1) : 0;
      // Glide through the frequency points, even spacing, exponential between neighbours.
      auto glide = [&](const std::vector<double>& pts) {
        if (pts.size() == 1) return pts[0];
        double pos = u * double(pts.size() - 1);
        // At u = 1 the position equals the last index, so `k` is held one lower to keep k + 1 in
        // range, and f = 1 then yields the last point. Halfway through 400:1200 the result is 400
        // * sqrt(3), about 693 Hz.
        size_t k = std::min(size_t(pos), pts.size() - 2);
        double f = pos - double(k);
        return pts[k] * std::pow(pts[k + 1] / pts[k], f);
      };
      double sample = 0;
      if (v.wave == Wave::Noise) {
        noiseState ^= noiseState << 13;
        noiseState ^= noiseState >> 17;
        noiseState ^= noiseState << 5;
        // Maps the 32-bit state to the range from -1 to just under 1.
        double white = double(noiseState) / 2147483648.0 - 1.0;
        if (v.freq.empty()) {
          sample = white;
        } else {
          double cutoff = glide(v.freq);
          // Coefficient of a one-pole low-pass filter: each step moves the output this fraction
          // towards the input. A cutoff of 1000 Hz at 22050 Hz gives about 0.25.
          double a = 1.0 - std::exp(-twoPi * cutoff / rate);
          noiseLp += a * (white - noiseLp);
          // The gain grows as the cutoff falls: 1 at half the sample rate, about 3.3 at 1000 Hz
          // for a rate of 22050, and capped at 4 below rate / 32, about 689 Hz.
          sample = noiseLp * std::min(4.0, std::sqrt(rate / (2.0 * cutoff)));  // keep dark noise audible
        }
      } else {
        double f = glide(v.freq);
        if (v.vibRate > 0) f *= 1.0 + v.vibDepth * std::sin(twoPi * v.vibRate * t);
        // Phase is summed in cycles sample by sample, not computed as f * t, so the wave has no
        // jumps while the pitch glides or wobbles. Wrapping it to 0..1 is what the square,
        // triangle and saw formulas expect.
        phase += f / rate;
        phase -= std::floor(phase);
        switch (v.wave) {
          case Wave::Sine: sample = std::sin(twoPi * phase); break;
          case Wave::Square: sample = phase < v.duty ? 0.7 : -0.7; break;
          case Wave::Triangle: sample = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase; break;
          case Wave::Saw: sample = 0.8 * (2 * phase - 1); break;
          case Wave::Noise: break;
        }
      }
      if (v.lowpass > 0) {
        double a = 1.0 - std::exp(-twoPi * v.lowpass / rate);
        lp += a * (sample - lp);
        sample = lp;
      }
      // The ramps multiply, so attack and release may overlap in a short voice. With dur 0.1 and
      // release 0.05, the release factor at t = 0.075 is 0.025 / 0.05 = 0.5. Decay leaves about 37
      // % after `decay` seconds.
      double env = v.vol;
      if (v.attack > 0 && t < v.attack) env *= t / v.attack;
      double left = v.dur - t;
      if (v.release > 0 && left < v.release) env *= std::max(0.0, left / v.release);
      if (v.decay > 0) env *= std::exp(-t / v.decay);
      mix[first + n] += sample * env;
    }
  }

  double loudest = 0;
  for (double s : mix) loudest = std::max(loudest, std::fabs(s));
  // ParseSound's check of `vol` does not cover everything: a voice shorter than one sample period
  // adds nothing to the mix. Stopping here also avoids dividing by zero below.
  if (loudest <= 1e-9) throw ContentError("recipe is silent");
  double gain = recipe.peak / loudest;
  std::vector<int16_t> out(total);
  // A peak of 0.8 puts the loudest sample at 26214 or -26214. A peak above 1 would overflow
  // int16_t, which the limit in ParseSound rules out.
  for (size_t n = 0; n < total; ++n) out[n] = int16_t(std::lround(mix[n] * gain * 32767.0));
  return out;
}

// A complete RIFF/WAVE file: PCM, 16-bit, mono.
inline std::vector<uint8_t> WavFile(const std::vector<int16_t>& samples, int rate) {
  std::vector<uint8_t> out;
  // Pushes the lowest byte first, as RIFF demands, whatever the byte order of the machine.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
  };
  auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
  uint32_t dataBytes = uint32_t(samples.size() * 2);
  tag("RIFF");
  // The size field counts everything after itself: the 44 header bytes less the first 8, plus the
  // data. For 2206 samples that is 36 + 4412 = 4448.
  u32(36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(uint32_t(rate));
  // Bytes per second, then bytes per sample frame, then bits per sample. They follow from 16-bit
  // mono and must change together with it.
  u32(uint32_t(rate * 2));
  u16(2);
  u16(16);
  tag("data");
  u32(dataBytes);
  for (int16_t s : samples) u16(uint16_t(s));
  return out;
}

}  // namespace contentgen
