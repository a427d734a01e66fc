/*
 * Turns a run of full pictures into a looping GIF held in memory. AddFrame keeps just the
 * rectangle that changed since the picture before, BeginEncoding builds a palette for the whole
 * film and writes the header, EncodeNext writes one frame for each call, and Finish closes the
 * stream and hands over the bytes. The encoding tracks two pictures, m_true with the colours
 * wanted and m_shown with those a viewer sees, and sends the pixels where they differ. An error
 * sets m_failed, after which Finish gives nothing.
 */
#include "films/GifFilm.h"

#include <gif_lib.h>

#include <algorithm>
#include <limits>

#include "engine/Log.h"

namespace films {

namespace {

// The bits of a colour table that holds `colors` entries (GIF tables have 2 to 256).
int TableBits(size_t colors) {
  // Six entries need 3 bits, a table of 8; a single one still gets the smallest table, of 2.
  int bits = 1;
  while ((size_t(1) << bits) < colors) ++bits;
  return bits;
}

// Packs red, green and blue into 24 bits; alpha is left out, as in SameColor.
uint32_t Key(engine::Color32 c) { return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b); }

// The colours of `counts`, most pixels first (of equals, the lower key first).
std::vector<uint32_t> ByCount(const std::unordered_map<uint32_t, size_t>& counts) {
  std::vector<std::pair<uint32_t, size_t>> all(counts.begin(), counts.end());
  // The map's own order is not fixed, so the rule for equals is what makes the same counts give
  // the same palette.
  std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) {
    return a.second != b.second ? a.second > b.second : a.first < b.first;
  });
  std::vector<uint32_t> out;
  out.reserve(all.size());
  for (const auto& [color, count] : all) out.push_back(color);
  return out;
}

// A palette of at most GifFilm::MAX_COLORS colours (index i + 1) for `colors`, most used
// first, with the index of each of them: exact for those in it, the nearest for the rest.
void Index(const std::vector<uint32_t>& colors, std::vector<uint32_t>& palette,
           std::unordered_map<uint32_t, uint8_t>& indices, size_t& approximated) {
  const size_t kept = std::min(colors.size(), size_t(GifFilm::MAX_COLORS));
  palette.assign(colors.begin(), colors.begin() + long(kept));
  indices.clear();
  // Indices start at 1, which leaves slot 0 free of colours; MapOf lays its table out the same
  // way.
  for (size_t i = 0; i < kept; ++i) indices.emplace(colors[i], uint8_t(i + 1));
  for (size_t i = kept; i < colors.size(); ++i) {
    const int r = int(colors[i] >> 16), g = int(colors[i] >> 8 & 0xff), b = int(colors[i] & 0xff);
    int best = std::numeric_limits<int>::max();
    uint8_t index = 1;
    for (size_t p = 0; p < kept; ++p) {
      const int dr = r - int(palette[p] >> 16), dg = g - int(palette[p] >> 8 & 0xff), db = b - int(palette[p] & 0xff);
      const int d = dr * dr + dg * dg + db * db;
      // Nearest by squared distance in red, green and blue; at equal distance the earlier, more
      // used colour stays.
      if (d < best) {
        best = d;
        index = uint8_t(p + 1);
      }
    }
    indices.emplace(colors[i], index);
    // Added to and not reset here, so a colour approximated in two frames counts twice.
    ++approximated;
  }
}

ColorMapObject* MapOf(const std::vector<uint32_t>& palette) {
  // One more than the palette for the free slot 0, rounded up to a power of two because giflib
  // accepts no other table size. Entries past the palette stay black.
  const int bits = TableBits(palette.size() + 1);
  ColorMapObject* map = GifMakeMapObject(1 << bits, nullptr);
  if (!map) return nullptr;
  for (int i = 0; i < map->ColorCount; ++i) map->Colors[i] = GifColorType{0, 0, 0};
  for (size_t i = 0; i < palette.size(); ++i)
    map->Colors[i + 1] = GifColorType{uint8_t(palette[i] >> 16), uint8_t(palette[i] >> 8), uint8_t(palette[i])};
  return map;
}

bool SameColor(engine::Color32 a, engine::Color32 b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// giflib's write callback. UserData is the address of m_bytes, so the GifFilm must stay where it
// is while a stream is open; returning less than `length` would count as a write error.
int Output(GifFileType* gif, const GifByteType* data, int length) {
  auto* bytes = static_cast<std::vector<uint8_t>*>(gif->UserData);
  bytes->insert(bytes->end(), data, data + length);
  return length;
}


}  // namespace

GifFilm::GifFilm(int width, int height) : m_width(std::max(1, width)), m_height(std::max(1, height)) {}

// Closing may still write through Output, so it has to happen while m_bytes exists.
GifFilm::~GifFilm() { EndEncoding(); }

void GifFilm::AddFrame(const std::vector<engine::Color32>& pixels, int centiseconds) {
  const size_t w = size_t(m_width), h = size_t(m_height);
  if (pixels.size() != w * h) {
    engine::Log::Error("A film frame of the wrong size");
    return;
  }
  const bool first = m_last.empty();
  // The rectangle of what changed since the picture before (all of the first).
  size_t top = 0, bottom = h, left = 0, right = w;
  if (!first) {
    // Only called on rows once a picture before exists. The search from the bottom needs no bound,
    // because row `top` is known to differ and stops it.
    auto rowSame = [&](size_t y) {
      const engine::Color32* a = &pixels[y * w];
      const engine::Color32* b = &m_last[y * w];
      for (size_t x = 0; x < w; ++x)
        if (!SameColor(a[x], b[x])) return false;
      return true;
    };
    while (top < h && rowSame(top)) ++top;
    if (top == h) {
      // Nothing changed: the frame before stays up longer.
      if (!m_frames.empty()) m_frames.back().delay += centiseconds;
      return;
    }
    while (rowSame(bottom - 1)) --bottom;
    // Starts as an empty span that each row can only widen. With changes at columns 3 and 7, left
    // becomes 3 and right 8, a width of 5; a row without changes leaves both as they are.
    left = w;
    right = 0;
    for (size_t y = top; y < bottom; ++y) {
      const engine::Color32* a = &pixels[y * w];
      const engine::Color32* b = &m_last[y * w];
      size_t x = 0;
      while (x < left && SameColor(a[x], b[x])) ++x;
      left = std::min(left, x);
      size_t r = w;
      while (r > right && SameColor(a[r - 1], b[r - 1])) --r;
      right = std::max(right, r);
    }
  }
  Frame frame;
  frame.left = int(left);
  frame.top = int(top);
  frame.width = int(right - left);
  frame.height = int(bottom - top);
  frame.delay = centiseconds;
  frame.colors.resize(size_t(frame.width) * size_t(frame.height));
  uint32_t* out = frame.colors.data();
  for (size_t y = top; y < bottom; ++y)
    for (size_t x = left; x < right; ++x) {
      const engine::Color32 c = pixels[y * w + x];
      *out++ = !first && SameColor(c, m_last[y * w + x]) ? UNCHANGED : Key(c);
    }
  m_frames.push_back(std::move(frame));
  // Kept whole, since the next picture is compared with all of this one and not only with the
  // rectangle stored.
  m_last = pixels;
}

bool GifFilm::BeginEncoding() {
  // Closed before the clearing below: closing an earlier stream writes to m_bytes and may set
  // m_failed.
  EndEncoding();
  m_bytes.clear();
  m_next = 0;
  m_failed = false;
  int error = 0;
  GifFileType* gif = EGifOpen(&m_bytes, Output, &error);
  if (!gif) {
    engine::Log::Error(std::string("The film could not be started: ") + GifErrorString(error));
    return false;
  }
  m_gif = gif;
  // The film's palette: the colours covering the most changed pixels.
  std::unordered_map<uint32_t, size_t> counts;
  for (const Frame& frame : m_frames)
    for (uint32_t c : frame.colors)
      if (c != UNCHANGED) ++counts[c];
  std::vector<uint32_t> colors = ByCount(counts);
  // Cut to what the palette holds, so m_indices lists exact colours only and a colour missing from
  // it tells EncodeNext that the film's palette does not fit. For the same reason Index
  // approximates nothing here.
  colors.resize(std::min(colors.size(), size_t(MAX_COLORS)));
  size_t none = 0;
  Index(colors, m_palette, m_indices, none);
  m_ownPalettes = 0;
  m_approximated = 0;
  m_true.assign(size_t(m_width) * size_t(m_height), 0);
  // Nothing is on show yet, so the marker makes the first frame's pixels count as still to be
  // sent.
  m_shown.assign(m_true.size(), UNSHOWN);
  m_stale = false;
  ColorMapObject* map = MapOf(m_palette);
  if (!map) {
    m_failed = true;
    return false;
  }
  // The extensions for looping, delay and transparency belong to GIF89a; the version goes out with
  // the screen description, so it is set first.
  EGifSetGifVersion(gif, true);
  bool ok = EGifPutScreenDesc(gif, m_width, m_height, TableBits(m_palette.size() + 1), 0, map) == GIF_OK;
  // giflib has made its own copy, so this one is freed whether or not the call worked.
  GifFreeMapObject(map);
  // Played round and round, as a film shared to a chat is.
  static const GifByteType NETSCAPE[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  static const GifByteType LOOP_FOREVER[] = {1, 0, 0};
  ok = ok && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
       EGifPutExtensionBlock(gif, sizeof NETSCAPE, NETSCAPE) == GIF_OK &&
       EGifPutExtensionBlock(gif, sizeof LOOP_FOREVER, LOOP_FOREVER) == GIF_OK &&
       EGifPutExtensionTrailer(gif) == GIF_OK;
  if (!ok) {
    engine::Log::Error(std::string("The film could not be started: ") + GifErrorString(gif->Error));
    m_failed = true;
  }
  return ok;
}

// Returns false at the end as well as on an error; Finish tells the two apart.
bool GifFilm::EncodeNext() {
  auto* gif = static_cast<GifFileType*>(m_gif);
  if (!gif || m_failed || m_next >= m_frames.size()) return false;
  Frame& frame = m_frames[m_next];
  const size_t w = size_t(m_width);
  // The picture as it now is.
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x)
      if (const uint32_t c = frame.colors[size_t(y) * size_t(frame.width) + size_t(x)]; c != UNCHANGED)
        m_true[size_t(frame.top + y) * w + size_t(frame.left + x)] = c;
  // m_true now holds these pixels, so the memory shrinks as the encoding goes on.
  frame.colors = {};  // taken in: its memory goes
  // What is sent: what changed, and what an earlier frame could only show as its nearest, which
  // may be shown exactly now.
  int left = frame.left, top = frame.top, right = frame.left + frame.width, bottom = frame.top + frame.height;
  if (m_stale)
    for (int y = 0; y < m_height; ++y)
      for (int x = 0; x < m_width; ++x)
        if (m_shown[size_t(y) * w + size_t(x)] != m_true[size_t(y) * w + size_t(x)]) {
          // The rectangle grows to take in every pixel still shown as its nearest colour, which
          // may lie far from this frame's own change.
          left = std::min(left, x);
          right = std::max(right, x + 1);
          top = std::min(top, y);
          bottom = std::max(bottom, y + 1);
        }
  const int width = right - left, height = bottom - top;
  std::vector<uint32_t> colors(size_t(width) * size_t(height));
  std::unordered_map<uint32_t, size_t> counts;
  bool fits = true;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const size_t at = size_t(top + y) * w + size_t(left + x);
      // Compared with what is on show, not with the previous wish: a pixel that already looks
      // right is left transparent, and an approximated one is sent again.
      const uint32_t c = m_shown[at] == m_true[at] ? UNCHANGED : m_true[at];
      colors[size_t(y) * size_t(width) + size_t(x)] = c;
      if (c == UNCHANGED) continue;
      ++counts[c];
      if (fits && !m_indices.count(c)) fits = false;
    }

  GraphicsControlBlock control;
  // The earlier picture must stay in place, since transparent pixels let it show through.
  control.DisposalMode = DISPOSE_DO_NOT;
  control.UserInputFlag = false;
  // The GIF's delay field has 16 bits, so a longer hold is cut to 655.35 seconds.
  control.DelayTime = std::clamp(frame.delay, 0, 65535);
  control.TransparentColor = m_next == 0 ? NO_TRANSPARENT_COLOR : TRANSPARENT_INDEX;
  GifByteType extension[4];
  const size_t length = EGifGCBToExtension(&control, extension);
  // The film's palette, or the frame's own when the film's lacks one of its colours.
  const std::vector<uint32_t>* palette = &m_palette;
  const std::unordered_map<uint32_t, uint8_t>* indices = &m_indices;
  std::vector<uint32_t> ownPalette;
  std::unordered_map<uint32_t, uint8_t> ownIndices;
  ColorMapObject* ownMap = nullptr;
  if (!fits) {
    // Counts only the pixels sent. A frame with 45 colours too many shows those 45 as their
    // nearest; the next one has just them and its own changes to fit, so it may show them exactly.
    Index(ByCount(counts), ownPalette, ownIndices, m_approximated);
    palette = &ownPalette;
    indices = &ownIndices;
    ownMap = MapOf(ownPalette);
    ++m_ownPalettes;
  }
  std::vector<GifPixelType> line(static_cast<size_t>(width));
  bool ok = (fits || ownMap) && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_OK &&
            EGifPutImageDesc(gif, left, top, width, height, false, ownMap) == GIF_OK;
  // Neighbouring pixels are often alike, so the map is asked only when the colour changes.
  // UNCHANGED has no entry in it and is answered before the lookup.
  uint32_t cached = UNCHANGED;
  GifPixelType cachedIndex = TRANSPARENT_INDEX;
  // Cleared only now, after the search above has used it; the loop sets it again if a pixel still
  // differs from its wanted colour.
  m_stale = false;
  for (int y = 0; ok && y < height; ++y) {
    const uint32_t* row = &colors[size_t(y) * size_t(width)];
    uint32_t* shown = &m_shown[size_t(top + y) * w + size_t(left)];
    for (int x = 0; x < width; ++x) {
      if (row[x] != cached) {
        cached = row[x];
        cachedIndex = cached == UNCHANGED ? TRANSPARENT_INDEX : indices->at(cached);
      }
      line[size_t(x)] = cachedIndex;
      if (cachedIndex == TRANSPARENT_INDEX) continue;
      // Records the colour that the palette really gives, which is what lets a later frame notice
      // the difference.
      shown[x] = (*palette)[cachedIndex - 1];
      if (shown[x] != row[x]) m_stale = true;
    }
    ok = EGifPutLine(gif, line.data(), width) == GIF_OK;
  }
  if (ownMap) GifFreeMapObject(ownMap);
  // giflib keeps its copy of a frame's own palette until the next frame's replaces it, and
  // does not free the last one: freed here, frame by frame.
  if (gif->Image.ColorMap) {
    GifFreeMapObject(gif->Image.ColorMap);
    gif->Image.ColorMap = nullptr;
  }
  if (!ok) {
    engine::Log::Error(std::string("A film frame could not be written: ") + GifErrorString(gif->Error));
    m_failed = true;
    return false;
  }
  ++m_next;
  return m_next < m_frames.size();
}

float GifFilm::EncodedFraction() const {
  // A film without frames counts as fully encoded, which also avoids dividing by zero.
  return m_frames.empty() ? 1.0f : float(m_next) / float(m_frames.size());
}

// Does nothing without an open stream, so BeginEncoding, Finish and the destructor can each call
// it. Closing writes the GIF's end mark through Output.
void GifFilm::EndEncoding() {
  if (!m_gif) return;
  int error = 0;
  if (EGifCloseFile(static_cast<GifFileType*>(m_gif), &error) != GIF_OK) {
    engine::Log::Error(std::string("The film could not be ended: ") + GifErrorString(error));
    m_failed = true;
  }
  m_gif = nullptr;
}

std::vector<uint8_t> GifFilm::Finish() {
  // A film with frames still to encode is refused, so a cut-off one is never handed out.
  if (!m_gif || m_failed || m_next < m_frames.size()) {
    EndEncoding();
    return {};
  }
  EndEncoding();
  // Asked again because the closing itself can fail.
  if (m_failed) return {};
  // The bytes are moved out, and with the stream closed a second call returns nothing.
  return std::move(m_bytes);
}

}  // namespace films
