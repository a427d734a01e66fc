// Builds the stored built-in content from its editable sources:
//
//   storystage_contentgen <sources> <output> [--preview <sheet.png>]
//   storystage_contentgen <sources> --preview <sheet.png> [--only backgrounds|cast|ui]
//
// <sources> is the repository's resources/ folder: backgrounds/list.txt, backgrounds/*.bg and
// sfx/*.sfx. <output> receives backgroundList.json, myBackgrounds/ (backgrounds, tiles, tile
// frames) and SFX/*.wav. --preview draws every background, tile frame, character, emote and
// icon into one PNG contact sheet. Any bad source stops the tool with a non-zero exit.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Sources.h"
#include "content/EmoteArt.h"
#include "content/IconArt.h"
#include "content/PremadeCharacters.h"
#include "content/SoundArt.h"
#include "data/DocumentModel.h"
#include "data/FileFormat.h"

namespace fs = std::filesystem;
using namespace contentgen;

namespace {

// Reads in binary mode so the bytes arrive unchanged. A file that cannot be opened throws, while
// an empty one gives an empty string, which is left to the caller to judge.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ContentError("cannot read " + path.string());
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Creates the missing folders and replaces an old file of that name. The stream keeps its failed
// state, so the one check after the write also catches a file that could not be opened.
void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  if (!out) throw ContentError("cannot write " + path.string());
}

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

// Throws when the text is no GUID, so an empty id never slips into the stored files in its place.
data::Guid ToGuid(const std::string& text) {
  auto g = data::Guid::Parse(text);
  if (!g) throw ContentError("internal: '" + text + "' did not parse as a GUID");
  return *g;
}

// Keeps two names apart: `resourceName` names the files and the list entry, while the name inside
// `source` is stored as the background's own name.
struct NamedBackground {
  std::string resourceName;  // file stem, the name in backgroundList
  BackgroundSource source;
};

// list.txt: one resource name per line, '#' comments. Every listed name must have its .bg file
// and every .bg file must be listed, so a background is never silently left out.
std::vector<NamedBackground> LoadBackgrounds(const fs::path& folder) {
  // The order of list.txt is kept all the way: it becomes the order of backgroundList.json and of
  // the contact sheet, where the first four backgrounds are also drawn differently.
  fs::path listPath = folder / "list.txt";
  std::string listText = ReadFile(listPath);
  std::vector<std::string> names;
  std::istringstream in(listText);
  std::string line;
  // Counts blank and comment lines too, so the number in an error message is the line's number in
  // the file.
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    std::string name(detail::Trim(line));
    if (name.empty() || name[0] == '#') continue;
    // The name is joined into paths here and in WriteBackgrounds, so a slash or a dot must not get
    // in. The cast is needed because isalnum is undefined for negative char values.
    for (char c : name)
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'))
        throw ContentError(listPath.string() + ":" + std::to_string(lineNo) + ": '" + name +
                           "' is not a plain resource name");
    if (std::find(names.begin(), names.end(), name) != names.end())
      throw ContentError(listPath.string() + ":" + std::to_string(lineNo) + ": '" + name + "' listed twice");
    names.push_back(name);
  }
  // Later code relies on at least one background: Preview takes the sky colour behind the small
  // cast from the first one.
  if (names.empty()) throw ContentError(listPath.string() + ": no backgrounds listed");

  // The check in the other direction: a .bg file directly in this folder must appear among the
  // names read above. The iterator's order is unspecified, which does no harm because nothing is
  // collected here.
  for (auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != ".bg") continue;
    std::string stem = entry.path().stem().string();
    if (std::find(names.begin(), names.end(), stem) == names.end())
      throw ContentError(entry.path().string() + " is not listed in " + listPath.string());
  }

  std::vector<NamedBackground> out;
  // Holds the background GUIDs seen so far; insert reports false for one that is already there,
  // and that stops the load.
  std::set<std::string> guids;
  for (auto& name : names) {
    fs::path file = folder / (name + ".bg");
    if (!fs::exists(file)) throw ContentError(listPath.string() + " names '" + name + "' but " + file.string() + " is missing");
    NamedBackground bg{name, ParseBackground(ReadFile(file), file.string())};
    if (!guids.insert(bg.source.guid).second)
      throw ContentError(file.string() + ": guid " + bg.source.guid + " is used by another background");
    out.push_back(std::move(bg));
  }
  return out;
}

// Works from the inside out: a tile's frame images, then the tile's JSON, then the background that
// refers to the tiles, and after all backgrounds the list. Tiles are filed by GUID, backgrounds by
// resource name.
void WriteBackgrounds(const std::vector<NamedBackground>& backgrounds, const fs::path& out) {
  fs::path root = out / "myBackgrounds";
  fs::remove_all(root);  // stale tiles of an earlier build must not linger
  std::string list = "[";
  for (size_t j = 0; j < backgrounds.size(); ++j) {
    const auto& named = backgrounds[j];
    const auto& src = named.source;
    // The comma goes before each entry but the first, so the array has no trailing comma, which
    // JSON does not allow.
    if (j) list += ',';
    list += data::FileFormat::Quote(named.resourceName);

    data::BackgroundData bg;
    bg.guid = ToGuid(src.guid);
    bg.name = src.name;
    bg.skyColor = src.sky;
    // Maps the character that stands for a tile in the source grid to the tile's GUID. It must be
    // filled for all tiles before the grid is translated below.
    std::map<char, data::Guid> tileIds;
    for (const auto& tile : src.tiles) {
      data::TileData td;
      td.guid = ToGuid(TileGuid(src, tile));
      td.name = tile.name;
      for (size_t f = 0; f < tile.frames.size(); ++f) {
        // The same string goes into the tile's frame list and into the image's file name; the two
        // must stay equal for the tile to find its picture.
        std::string frameName = FrameGuid(src, tile, int(f));
        td.frames.push_back(frameName);
        auto raw = tile.frames[f]->GetRawData();
        // 676 is 13 x 13 pixels at four bytes each. A frame of another size stops the build before
        // its file is written.
        if (raw.size() != size_t(data::FRAME_BYTES)) throw ContentError("internal: frame image is not 676 bytes");
        WriteFile(root / "tiles" / "images" / (frameName + ".bytes"), raw);
      }
      WriteFile(root / "tiles" / (td.guid.ToString() + ".json"), data::FileFormat::Write(td));
      tileIds[tile.key] = td.guid;
      bg.tileset.push_back(td.guid);
    }
    for (int cell = 0; cell < data::GRID_CELLS; ++cell) {
      // '.' marks a cell without a tile and is stored as the empty GUID. For any other key `at`
      // throws if no tile has it, where operator[] would quietly add an empty GUID.
      char key = src.grid[size_t(cell)];
      bg.drawnTiles[size_t(cell)] = key == '.' ? data::Guid::Empty() : tileIds.at(key);
    }
    WriteFile(root / (named.resourceName + ".json"), data::FileFormat::Write(bg));
  }
  list += "]";
  WriteFile(out / "backgroundList.json", list);
}

struct Sound {
  std::string name;
  SoundRecipe recipe;
};

// Sounds need no list file: each .sfx file in the folder is one, and its stem becomes the name of
// the .wav and the key its picture is looked up by.
std::vector<Sound> LoadSounds(const fs::path& folder) {
  std::vector<Sound> sounds;
  for (auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != ".sfx") continue;
    std::string name = entry.path().stem().string();
    CheckSoundName(name, entry.path().string());
    sounds.push_back({name, ParseSound(ReadFile(entry.path()), entry.path().string())});
  }
  // A folder is listed in no particular order, so sorting makes the order of writing and of error
  // messages the same on each machine.
  std::sort(sounds.begin(), sounds.end(), [](const Sound& a, const Sound& b) { return a.name < b.name; });
  if (sounds.empty()) throw ContentError(folder.string() + ": no .sfx recipes");
  return sounds;
}

void WriteSounds(const std::vector<Sound>& sounds, const fs::path& out) {
  fs::path root = out / "SFX";
  // Emptied first, so a sound whose recipe was removed or renamed leaves no old .wav behind.
  fs::remove_all(root);
  for (const auto& s : sounds) {
    std::vector<int16_t> samples;
    try {
      // Synthesize gets only the recipe, so its errors are thrown again with the file's name in
      // front.
      samples = Synthesize(s.recipe);
    } catch (const ContentError& e) {
      throw ContentError(s.name + ".sfx: " + e.what());
    }
    // Length is samples over sample rate: 22050 samples at a rate of 44100 last 0.5 s. The cast
    // keeps the division from dropping the fraction. The limits are checked only when an output
    // folder is given, since a preview alone never synthesizes.
    double seconds = double(samples.size()) / s.recipe.rate;
    if (seconds < 0.1 || seconds > 1.5)
      throw ContentError(s.name + ".sfx: " + std::to_string(seconds) + " s long, keep sounds within 0.1-1.5 s");
    WriteFile(root / (s.name + ".wav"), WavFile(samples, s.recipe.rate));
  }
}

// ---------------------------------------------------------------------------------------------
// Contact sheet

class Sheet {
 public:
  // Only the width is fixed at the start. Section and Add move a cursor and record rectangles;
  // nothing is drawn until Save, when the height is known.
  explicit Sheet(int width) : m_width(width) {}

  // Starts a new band with a coloured rule above it.
  void Section(engine::Color32 rule) {
    // Ends the open row first so the rule cannot cross its pictures. The rule is 4 pixels high and
    // the cursor moves on 12, which leaves 8 pixels free below it.
    NewLine();
    m_y += 6;
    m_rects.push_back({0, m_y, m_width, 4, rule, nullptr, 0});
    m_y += 12;
  }
  void NewLine() {
    // Does nothing on a row that is still empty, so calls in a row, such as one here and one in
    // Section, add no extra gaps.
    if (m_x > kMargin) {
      m_y += m_lineHeight + kGap;
      m_x = kMargin;
      m_lineHeight = 0;
    }
  }
  // Places one picture, optionally over a backdrop colour, scaled up by `scale`.
  void Add(const engine::TexturePtr& tex, int scale, engine::Color32 backdrop, int extraGap = 0) {
    int w = tex->width() * scale, h = tex->height() * scale;
    // Wraps when the picture would reach into the right margin. On an 1800 wide sheet a background
    // at scale 2 is 338 wide: the fifth ends at 1734 and fits within 1788, the sixth starts a new
    // row.
    if (m_x + w > m_width - kMargin) NewLine();
    m_rects.push_back({m_x, m_y, w, h, backdrop, tex, scale});
    // An `extraGap` of -8 cancels kGap, so neighbouring pictures touch.
    m_x += w + kGap + extraGap;
    m_lineHeight = std::max(m_lineHeight, h);
  }
  void Space(int w) { m_x += w; }

  bool Save(const std::string& path) {
    // Closes the last row, so that m_y lies below its tallest picture before the height is taken
    // from it.
    NewLine();
    int height = m_y + kMargin;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, m_width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    SDL_LockSurface(s);
    // Blends a colour over what is there and drops pixels outside the sheet, so an oversized
    // picture is cut off. With alpha 128, a 200 over a 100 gives (200 * 128 + 100 * 127) / 255 =
    // 150.
    auto put = [&](int x, int y, engine::Color32 c) {
      if (x < 0 || y < 0 || x >= m_width || y >= height) return;
      // Rows are stepped by the surface's pitch, since SDL may pad them beyond width * 4 bytes.
      // RGBA32 means the bytes lie in the order r, g, b, a on every platform.
      uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      int a = c.a;
      p[0] = uint8_t((c.r * a + p[0] * (255 - a)) / 255);
      p[1] = uint8_t((c.g * a + p[1] * (255 - a)) / 255);
      p[2] = uint8_t((c.b * a + p[2] * (255 - a)) / 255);
      p[3] = 255;
    };
    // The paper colour goes down first and is opaque, so later blending has a defined colour below
    // it.
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < m_width; ++x) put(x, y, {236, 232, 224, 255});
    for (auto& r : m_rects) {
      for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) {
          // A backdrop with alpha 0 asks for a grey and white checkerboard of 8-pixel squares,
          // which makes the transparent parts of a picture visible. A section's rule has a
          // backdrop and no picture.
          if (r.backdrop.a) put(r.x + x, r.y + y, r.backdrop);
          else if (r.tex) put(r.x + x, r.y + y, ((x / 8 + y / 8) & 1) ? engine::Color32{200, 200, 200, 255} : engine::Color32{250, 250, 250, 255});
          if (r.tex) {
            // Each picture pixel becomes a block of scale x scale. For a picture 13 high at scale
            // 5, sheet rows 0 to 4 show picture row 12 and rows 60 to 64 show row 0.
            int px = x / r.scale, py = r.tex->height() - 1 - y / r.scale;  // pictures count rows from the bottom
            put(r.x + x, r.y + y, r.tex->GetPixel(px, py));
          }
        }
    }
    SDL_UnlockSurface(s);
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
  }

 private:
  static constexpr int kMargin = 12, kGap = 8;
  // `tex` is null for a section's rule, whose `scale` of 0 is therefore never divided by.
  struct Item {
    int x, y, w, h;
    engine::Color32 backdrop;
    engine::TexturePtr tex;
    int scale;
  };
  int m_width;
  // The cursor is the top left corner of the next picture; m_lineHeight is the height of the
  // tallest picture in the open row.
  int m_x = kMargin, m_y = kMargin, m_lineHeight = 0;
  std::vector<Item> m_rects;
};

// The whole 169 x 169 picture of a background: sky, then every cell's tile frame on top.
// `frame` picks the animation frame (a tile with fewer frames shows its last one).
engine::TexturePtr Compose(const BackgroundSource& bg, int frame, bool darkFix) {
  // Starts as plain sky, so cells without a tile need no drawing.
  auto out = engine::Texture::Create(kSize * kSize, kSize * kSize, bg.sky);
  for (int cy = 0; cy < kSize; ++cy)
    for (int cx = 0; cx < kSize; ++cx) {
      const TileSource* tile = bg.FindTile(bg.grid[size_t(cy * kSize + cx)]);
      if (!tile) continue;
      // With two frames, `frame` 3 picks min(3, 1) = 1. Each tile must have at least one frame, or
      // size() - 1 would wrap around to a huge index.
      const auto& tex = tile->frames[std::min<size_t>(size_t(frame), tile->frames.size() - 1)];
      for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
          engine::Color32 c = tex->GetPixel(x, y);
          // Only fully opaque pure black is replaced by the softer dark tone; half-transparent
          // black stays as it is.
          if (darkFix && c == engine::Color32{0, 0, 0, 255}) c = {28, 23, 23, 255};
          // Pixel (3, 4) of the tile in cell (2, 1) lands at (2 * 13 + 3, 1 * 13 + 4) = (29, 17).
          engine::Color32 under = out->GetPixel(cx * kSize + x, cy * kSize + y);
          int a = c.a;
          out->SetPixel(cx * kSize + x, cy * kSize + y,
                        {uint8_t((c.r * a + under.r * (255 - a)) / 255), uint8_t((c.g * a + under.g * (255 - a)) / 255),
                         uint8_t((c.b * a + under.b * (255 - a)) / 255), 255});
        }
    }
  return out;
}

// `only` limits the sheet to one part: "backgrounds", "cast" or "ui" (empty: everything).
void Preview(const std::vector<NamedBackground>& backgrounds, const std::string& path, const std::string& only) {
  Sheet sheet(1800);
  const engine::Color32 none{0, 0, 0, 0};
  for (size_t j = 0; j < backgrounds.size() && (only.empty() || only == "backgrounds"); ++j) {
    const auto& bg = backgrounds[j].source;
    sheet.Section({120, 90, 160, 255});
    // The tile with the most frames decides how many whole pictures are drawn; Compose holds the
    // last frame of the shorter ones.
    size_t frames = 1;
    for (auto& t : bg.tiles) frames = std::max(frames, t.frames.size());
    for (size_t f = 0; f < frames; ++f) sheet.Add(Compose(bg, int(f), j < 4), 2, none);
    sheet.NewLine();
    for (auto& t : bg.tiles) {
      // Single tile frames lie on their own background's sky, so their transparent parts look as
      // they do in the scene.
      for (auto& fr : t.frames) sheet.Add(fr, 5, bg.sky);
      sheet.Space(18);
    }
  }
  if (only.empty() || only == "cast") {
  sheet.Section({60, 140, 90, 255});
  auto addCharacter = [&](const data::PremadeCharacter& c) {
    for (auto& t : {c.texStand1, c.texStand2, c.texWalk1, c.texWalk2}) sheet.Add(t, 6, {255, 255, 255, 255});
    sheet.Space(30);
  };
  addCharacter(content::DefaultCharacter());
  for (auto& c : content::PremadeCharacters()) addCharacter(c);
  sheet.NewLine();
  // The cast again at stage size, to judge how they read small.
  for (auto& c : content::PremadeCharacters()) sheet.Add(c.texStand1, 3, backgrounds.front().source.sky);
  }
  if (only.empty() || only == "ui") {
  sheet.Section({200, 120, 40, 255});
  for (auto& e : content::EmotePictures()) sheet.Add(e, 6, {255, 255, 255, 255});
  sheet.NewLine();
  for (auto& e : content::EmotePictures()) sheet.Add(e, 2, {255, 255, 255, 255});
  sheet.Section({40, 110, 200, 255});
  // Count closes the enumeration, so the ids run from 0 to Count - 1 and a new icon before it
  // shows up here by itself.
  for (int i = 0; i < int(content::IconId::Count); ++i) sheet.Add(content::Icon(content::IconId(i)), 5, {255, 214, 102, 255});
  sheet.NewLine();
  for (int i = 0; i < int(content::IconId::Count); ++i) sheet.Add(content::Icon(content::IconId(i)), 2, {90, 170, 230, 255});
  sheet.NewLine();
  // The sounds' pictures, on the popup's choice colour and at block size.
  sheet.Add(content::NoSoundPicture(), 5, {238, 236, 250, 255});
  for (const std::string& name : content::SoundPictureNames()) sheet.Add(content::SoundPicture(name), 5, {238, 236, 250, 255});
  sheet.NewLine();
  sheet.Add(content::NoSoundPicture(), 2, {255, 255, 255, 255});
  for (const std::string& name : content::SoundPictureNames()) sheet.Add(content::SoundPicture(name), 2, {255, 255, 255, 255});
  sheet.NewLine();
  // Repeated edge to edge, so that a seam between the repeats can be seen.
  for (int i = 0; i < 6; ++i) sheet.Add(content::CurtainFabric(), 4, none, -8);
  sheet.Space(24);
  for (int i = 0; i < 4; ++i) sheet.Add(content::StageFloor(), 4, none, -8);
  sheet.NewLine();
  for (int i = 0; i < 6; ++i) sheet.Add(content::CurtainTrim(), 4, none, -8);
  }
  if (!sheet.Save(path)) throw ContentError("cannot write preview " + path + ": " + SDL_GetError());
}

}  // namespace

int main(int argc, char** argv) {
  std::string sources, output, preview, only;
  std::vector<std::string> plain;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--preview" && i + 1 < argc) preview = argv[++i];
    else if (a == "--only" && i + 1 < argc) only = argv[++i];
    else plain.push_back(a);
  }
  // One plain path is enough only with a preview; a second one is the output folder. Wrong usage
  // exits with 2, a failed build with 1.
  if (plain.empty() || plain.size() > 2 || (plain.size() == 1 && preview.empty())) {
    std::cerr << "usage: storystage_contentgen <sources> <output> [--preview <sheet.png> [--only backgrounds|cast|ui]]\n"
                 "       storystage_contentgen <sources> --preview <sheet.png>\n";
    return 2;
  }
  sources = plain[0];
  if (plain.size() == 2) output = plain[1];

  try {
    // All sources are read and checked before anything is written, so a source rejected here
    // leaves the earlier output untouched. A preview alone loads the sounds too.
    auto backgrounds = LoadBackgrounds(fs::path(sources) / "backgrounds");
    auto sounds = LoadSounds(fs::path(sources) / "sfx");
    // Parsing the art in code up front reports a broken picture as a failed build.
    content::DefaultCharacter();
    content::PremadeCharacters();
    content::EmotePictures();
    for (int i = 0; i < int(content::IconId::Count); ++i) content::Icon(content::IconId(i));
    content::CurtainFabric();
    content::StageFloor();
    // A sound is picked by its picture: a new sound needs one.
    content::NoSoundPicture();
    // Stands before the writing for the same reason: a sound without a picture stops the run while
    // the old output is still whole.
    for (const Sound& s : sounds)
      if (!content::HasSoundPicture(s.name))
        throw ContentError("sfx/" + s.name + ".sfx: the sound has no picture in src/content/SoundArt.cpp");
    // Without an output folder this step is skipped and only the contact sheet is made.
    if (!output.empty()) {
      WriteBackgrounds(backgrounds, output);
      WriteSounds(sounds, output);
      std::cout << "contentgen: " << backgrounds.size() << " backgrounds, " << sounds.size() << " sounds -> "
                << output << "\n";
    }
    if (!preview.empty()) {
      Preview(backgrounds, preview, only);
      std::cout << "contentgen: preview -> " << preview << "\n";
    }
  } catch (const std::exception& e) {
    // Errors thrown by the loaders, the writers and the standard library's file calls end here as
    // one line on stderr.
    std::cerr << "contentgen: error: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
