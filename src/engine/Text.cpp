#include "engine/Text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"

namespace engine {

std::string Fonts::Path(bool bold) {
  return Resources::Root() + (bold ? "/Fonts/Andika-Bold.ttf" : "/Fonts/Andika-Regular.ttf");
}

namespace {

// Opened faces, one per (bold, pixel size). Holds its own TTF_Init so fonts stay valid however
// the rest of the program initialises and quits the library.
class FontLibrary {
 public:
  ~FontLibrary() {
    for (auto& f : m_fonts)
      if (f.second) TTF_CloseFont(f.second);
    if (m_ok) TTF_Quit();
  }

  TTF_Font* Get(bool bold, int pixelSize) {
    if (!m_tried) {
      m_tried = true;
      m_ok = TTF_Init() == 0;
      if (!m_ok) WarnOnce(std::string("Failed to initialise the font library: ") + TTF_GetError());
    }
    if (!m_ok) return nullptr;
    auto key = std::make_pair(bold, pixelSize);
    auto it = m_fonts.find(key);
    if (it != m_fonts.end()) return it->second;
    std::string path = Fonts::Path(bold);
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) WarnOnce("Failed to load font " + path + ": " + TTF_GetError());
    else TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    m_fonts[key] = font;  // a failure is remembered too, so it is not retried every frame
    return font;
  }

 private:
  void WarnOnce(const std::string& message) {
    if (m_warned) return;
    m_warned = true;
    Log::Warning(message);
  }
  std::map<std::pair<bool, int>, TTF_Font*> m_fonts;
  bool m_tried = false, m_ok = false, m_warned = false;
};

FontLibrary& Library() {
  static FontLibrary library;
  return library;
}

int PixelSize(float canvasSize, float ppu) { return std::max(1, int(std::lround(canvasSize * ppu))); }

size_t NextCodePoint(const std::string& s, size_t i) {
  ++i;
  while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  return i;
}

int Width(TTF_Font* font, const std::string& s) {
  if (s.empty()) return 0;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
  return w;
}

// Lines of text as they will be drawn, in pixels.
struct Lines {
  std::vector<std::string> lines;
  std::vector<int> widths;
  int width = 0;
  int height = 0;
  int lineSkip = 0;
  bool overflow = false;  // a word had to stick out of (or be broken to fit) the width
};

// Greedy word wrap at `wrapWidth` pixels (0: no wrapping; newlines always break). A word wider
// than the line is broken between characters when `breakWords`, else left sticking out.
Lines LayOut(TTF_Font* font, const std::string& text, int wrapWidth, bool breakWords) {
  Lines out;
  out.lineSkip = TTF_FontLineSkip(font);
  auto push = [&](const std::string& line) {
    out.lines.push_back(line);
    int w = Width(font, line);
    out.widths.push_back(w);
    out.width = std::max(out.width, w);
  };
  size_t start = 0;
  while (start <= text.size()) {
    size_t nl = text.find('\n', start);
    if (nl == std::string::npos) nl = text.size();
    std::string paragraph = text.substr(start, nl - start);
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
    start = nl + 1;
    if (wrapWidth <= 0) {
      push(paragraph);
      continue;
    }
    std::string line;
    bool lineHasWord = false;
    size_t p = 0;
    while (p <= paragraph.size()) {
      size_t sp = paragraph.find(' ', p);
      if (sp == std::string::npos) sp = paragraph.size();
      std::string word = paragraph.substr(p, sp - p);
      p = sp + 1;
      std::string candidate = lineHasWord ? line + " " + word : word;
      if (!lineHasWord || Width(font, candidate) <= wrapWidth) {
        line = candidate;
        lineHasWord = true;
      } else {
        push(line);
        line = word;
      }
      if (Width(font, line) > wrapWidth) {
        out.overflow = true;
        if (breakWords) {
          // Break the over-long word into pieces that fit, at least one character each.
          while (Width(font, line) > wrapWidth) {
            // The longest prefix that fits, at least one character.
            size_t cut = NextCodePoint(line, 0);
            while (cut < line.size()) {
              size_t next = NextCodePoint(line, cut);
              if (Width(font, line.substr(0, next)) > wrapWidth) break;
              cut = next;
            }
            if (cut >= line.size()) break;
            push(line.substr(0, cut));
            line = line.substr(cut);
          }
        }
      }
    }
    push(line);
  }
  int n = int(out.lines.size());
  out.height = n > 0 ? (n - 1) * out.lineSkip + TTF_FontHeight(font) : 0;
  return out;
}

int HorizontalPart(TextAlign a) {  // 0 left, 1 centre, 2 right
  return int(a) % 3;
}
int VerticalPart(TextAlign a) {  // 0 upper, 1 middle, 2 lower
  return int(a) / 3;
}

std::unordered_set<Text::Cache*>& AllCaches();

size_t g_pictureBytes = 0;  // held by every rendered text picture together

}  // namespace

struct Text::Cache {
  // The rendered texture (white, tinted when drawn) and what it was rendered from.
  SDL_Texture* texture = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::string text;
  int pixelSize = 0;
  int wrapWidth = 0;
  bool bold = false;
  int hAlign = 0;
  size_t underlineFrom = 0, underlineTo = 0;
  int texWidth = 0, texHeight = 0;
  uint64_t lastDrawn = 0;  // the renderer's frame in which it was last drawn

  // The last fit: inputs, the pixel size found and the text shown at it.
  bool fitValid = false;
  std::string fitText;
  float fitFontSize = 0, fitMin = 0, fitPpu = 0;
  Vec2 fitBox;
  bool fitBold = false, fitWrap = false, fitToBox = false, fitEllipsize = false;
  int fitPixelSize = 0;
  std::string fitShown;

  size_t Bytes() const { return texture ? size_t(texWidth) * size_t(texHeight) * 4 : 0; }
  void Release() {
    g_pictureBytes -= Bytes();
    if (texture) SDL_DestroyTexture(texture);
    texture = nullptr;
    renderer = nullptr;
  }
};

namespace {
std::unordered_set<Text::Cache*>& AllCaches() {
  static std::unordered_set<Text::Cache*> caches;
  return caches;
}

struct Fitted {
  TTF_Font* font = nullptr;
  int pixelSize = 0;
  int wrapWidth = 0;
  const std::string* shown = nullptr;  // the text, or its cut start and an ellipsis (in the cache)
};
}  // namespace

Text::Text() : m_cache(new Cache) { AllCaches().insert(m_cache); }

Text::~Text() {
  AllCaches().erase(m_cache);
  m_cache->Release();
  delete m_cache;
}

void Text::ReleaseTextures(SDL_Renderer* renderer) {
  for (Cache* c : AllCaches())
    if (c->renderer == renderer) c->Release();
}

void Text::AddToDigest(Digest& digest) const {
  Graphic::AddToDigest(digest);
  digest.Add(text);
  digest.Add(fontSize);
  digest.Add(bold);
  digest.Add(alignment);
  digest.Add(wrap);
  digest.Add(fitToBox);
  digest.Add(minFontSize);
  digest.Add(ellipsize);
  digest.Add(underlineFrom);
  digest.Add(underlineTo);
}

size_t Text::TextureBytes() { return g_pictureBytes; }

namespace {

// Over the budget, the pictures drawn longest ago go (never one drawn in this frame), down to
// three quarters of it, so that trimming does not run again for every new text.
void TrimPictures(SDL_Renderer* renderer, uint64_t frame) {
  if (g_pictureBytes <= Text::PICTURE_BUDGET_BYTES) return;
  std::vector<Text::Cache*> old;
  for (Text::Cache* c : AllCaches())
    if (c->texture && c->renderer == renderer && c->lastDrawn < frame) old.push_back(c);
  std::sort(old.begin(), old.end(), [](const Text::Cache* a, const Text::Cache* b) { return a->lastDrawn < b->lastDrawn; });
  for (Text::Cache* c : old) {
    if (g_pictureBytes <= Text::PICTURE_BUDGET_BYTES / 4 * 3) break;
    c->Release();
  }
}

constexpr const char* ELLIPSIS = "\xE2\x80\xA6";

// The longest start of `text` that fits the box with an ellipsis after it (words broken
// where they must be).
std::string Ellipsized(TTF_Font* font, const std::string& text, int wrapWidth, int boxW, int boxH) {
  std::vector<size_t> cuts;  // byte offsets of the code points, and the end
  for (size_t i = 0; i < text.size(); i = NextCodePoint(text, i)) cuts.push_back(i);
  auto cut = [&](size_t n) {
    std::string start = text.substr(0, cuts[n]);
    while (!start.empty() && start.back() == ' ') start.pop_back();
    return start + ELLIPSIS;
  };
  auto fits = [&](size_t n) {
    Lines l = LayOut(font, cut(n), wrapWidth, true);
    return l.width <= boxW && l.height <= boxH;
  };
  size_t lo = 0, hi = cuts.size() - 1;  // cuts[0] is 0: the ellipsis alone
  while (lo < hi) {
    size_t mid = (lo + hi + 1) / 2;
    if (fits(mid)) lo = mid;
    else hi = mid - 1;
  }
  return cut(lo);
}

// Finds the pixel size to draw at (largest that fits with fitToBox), the wrap width and the
// text shown.
Fitted Fit(const Text& t, Text::Cache& cache, Vec2 box, float ppu) {
  Fitted f;
  f.wrapWidth = t.wrap && box.x > 0 ? std::max(1, int(std::floor(box.x * ppu))) : 0;
  int full = PixelSize(t.fontSize, ppu);
  f.pixelSize = full;
  f.shown = &t.text;
  if (t.fitToBox && box.x > 0 && box.y > 0) {
    bool same = cache.fitValid && cache.fitText == t.text && cache.fitFontSize == t.fontSize &&
                cache.fitMin == t.minFontSize && cache.fitPpu == ppu && cache.fitBox == box &&
                cache.fitBold == t.bold && cache.fitWrap == t.wrap && cache.fitToBox &&
                cache.fitEllipsize == t.ellipsize;
    if (same) {
      f.pixelSize = cache.fitPixelSize;
    } else {
      int boxW = int(std::floor(box.x * ppu)), boxH = int(std::floor(box.y * ppu));
      auto fits = [&](int px) {
        TTF_Font* font = Library().Get(t.bold, px);
        if (!font) return true;
        Lines l = LayOut(font, t.text, f.wrapWidth, false);
        return !l.overflow && l.width <= boxW && l.height <= boxH;
      };
      int lo = std::min(PixelSize(t.minFontSize, ppu), full), hi = full;
      int best = lo;
      bool fitted = true;
      if (fits(hi)) {
        best = hi;
      } else {
        hi -= 1;
        fitted = false;
        while (lo <= hi) {
          int mid = (lo + hi) / 2;
          if (fits(mid)) {
            best = mid;
            fitted = true;
            lo = mid + 1;
          } else {
            hi = mid - 1;
          }
        }
      }
      cache.fitShown = t.text;
      if (!fitted && t.ellipsize)
        if (TTF_Font* font = Library().Get(t.bold, best)) {
          // At the smallest size, words broken over the lines may still fit; else it is cut.
          Lines l = LayOut(font, t.text, f.wrapWidth, true);
          if (l.width > boxW || l.height > boxH) cache.fitShown = Ellipsized(font, t.text, f.wrapWidth, boxW, boxH);
        }
      f.pixelSize = best;
      cache.fitValid = true;
      cache.fitText = t.text;
      cache.fitFontSize = t.fontSize;
      cache.fitMin = t.minFontSize;
      cache.fitPpu = ppu;
      cache.fitBox = box;
      cache.fitBold = t.bold;
      cache.fitWrap = t.wrap;
      cache.fitToBox = true;
      cache.fitEllipsize = t.ellipsize;
      cache.fitPixelSize = best;
    }
    f.shown = &cache.fitShown;
  }
  f.font = Library().Get(t.bold, f.pixelSize);
  return f;
}

Vec2 BoxOf(const Text& t) {
  Element* e = t.element();
  return e ? e->rect().size() : Vec2{};
}

// `l` is laid out from `text`; its bytes [from, to) are underlined.
SDL_Surface* RenderLines(TTF_Font* font, const Lines& l, int hAlign, const std::string& text, size_t from, size_t to) {
  if (l.width <= 0 || l.height <= 0) return nullptr;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, l.width, l.height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!out) return nullptr;
  // Transparent white, so blending white glyphs onto it keeps the colour white at every alpha.
  SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
  const int thickness = std::max(1, TTF_FontHeight(font) / 16);
  size_t lineStart = 0;  // where the line begins in the text (wrapping drops the spaces between)
  for (size_t i = 0; i < l.lines.size(); ++i) {
    if (l.lines[i].empty()) continue;
    lineStart = std::min(text.find(l.lines[i], lineStart), text.size());
    const size_t a = std::clamp(from, lineStart, lineStart + l.lines[i].size());
    const size_t b = std::clamp(to, lineStart, lineStart + l.lines[i].size());
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, l.lines[i].c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) continue;
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
    int x = hAlign == 0 ? 0 : hAlign == 1 ? (l.width - l.widths[i]) / 2 : l.width - l.widths[i];
    SDL_Rect dst{x, int(i) * l.lineSkip, s->w, s->h};
    SDL_BlitSurface(s, nullptr, out, &dst);
    SDL_FreeSurface(s);
    if (a < b) {
      const int x0 = x + Width(font, l.lines[i].substr(0, a - lineStart));
      const int x1 = x + Width(font, l.lines[i].substr(0, b - lineStart));
      const int y = int(i) * l.lineSkip + std::min(TTF_FontAscent(font) + thickness, TTF_FontHeight(font) - thickness);
      SDL_Rect line{x0, y, x1 - x0, thickness};
      SDL_FillRect(out, &line, SDL_MapRGBA(out->format, 255, 255, 255, 255));
    }
    lineStart += l.lines[i].size();
  }
  return out;
}

}  // namespace

float Text::FittedFontSize() const {
  if (!fitToBox) return fontSize;
  float ppu = Renderer::CurrentPixelsPerUnit();
  Fitted f = Fit(*this, *m_cache, BoxOf(*this), ppu);
  if (f.pixelSize == PixelSize(fontSize, ppu)) return fontSize;
  return f.pixelSize / ppu;
}

Vec2 Text::PreferredSize() const {
  if (text.empty()) return {};
  float ppu = Renderer::CurrentPixelsPerUnit();
  Fitted f = Fit(*this, *m_cache, BoxOf(*this), ppu);
  if (!f.font) return {};
  Lines l = LayOut(f.font, *f.shown, f.wrapWidth, true);
  return {l.width / ppu, l.height / ppu};
}

std::string Text::Shown() const {
  if (!fitToBox || text.empty()) return text;
  return *Fit(*this, *m_cache, BoxOf(*this), Renderer::CurrentPixelsPerUnit()).shown;
}

void Text::Draw(Renderer& renderer, const Affine& world, float alpha) {
  Element* e = element();
  if (!e || text.empty() || !renderer.sdl()) return;
  float ppu = renderer.PixelsPerUnit();
  if (ppu <= 0) return;
  Rect rect = e->rect();
  Fitted f = Fit(*this, *m_cache, rect.size(), ppu);
  if (!f.font) return;
  Cache& c = *m_cache;
  int hAlign = HorizontalPart(alignment);
  const std::string& shown = *f.shown;
  bool stale = !c.texture || c.renderer != renderer.sdl() || c.text != shown || c.pixelSize != f.pixelSize ||
               c.wrapWidth != f.wrapWidth || c.bold != bold || c.hAlign != hAlign || c.underlineFrom != underlineFrom ||
               c.underlineTo != underlineTo;
  if (stale) {
    c.Release();
    Lines l = LayOut(f.font, shown, f.wrapWidth, true);
    SDL_Surface* surface = RenderLines(f.font, l, hAlign, shown, underlineFrom, underlineTo);
    if (surface) {
      c.texture = SDL_CreateTextureFromSurface(renderer.sdl(), surface);
      SDL_FreeSurface(surface);
    }
    if (!c.texture) return;
    SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(c.texture, SDL_ScaleModeLinear);
    c.renderer = renderer.sdl();
    c.text = shown;
    c.pixelSize = f.pixelSize;
    c.wrapWidth = f.wrapWidth;
    c.bold = bold;
    c.hAlign = hAlign;
    c.underlineFrom = underlineFrom;
    c.underlineTo = underlineTo;
    c.texWidth = l.width;
    c.texHeight = l.height;
    g_pictureBytes += c.Bytes();
  }
  c.lastDrawn = renderer.FrameIndex();
  if (stale) TrimPictures(renderer.sdl(), c.lastDrawn);
  float w = c.texWidth / ppu, h = c.texHeight / ppu;
  int vAlign = VerticalPart(alignment);
  float x = hAlign == 0 ? rect.xMin() : hAlign == 1 ? rect.center().x - w * 0.5f : rect.xMax() - w;
  float y = vAlign == 0 ? rect.yMax() - h : vAlign == 1 ? rect.center().y - h * 0.5f : rect.yMin();
  Rect block{x, y, w, h};
  // Unrotated, unscaled text lands on whole pixels so that it stays sharp.
  if (std::abs(world.a - 1) < 1e-4f && std::abs(world.d - 1) < 1e-4f && std::abs(world.b) < 1e-4f &&
      std::abs(world.c) < 1e-4f) {
    Vec2 p = renderer.CanvasToPixel(world.Apply({block.xMin(), block.yMax()}));
    block.x += (std::round(p.x) - p.x) / ppu;
    block.y -= (std::round(p.y) - p.y) / ppu;
  }
  SDL_Texture* tex = c.texture;
  detail::DrawWithEffects(e, world, color, alpha, [&](const Affine& wt, Color32 col) {
    renderer.DrawQuad(wt, block, tex, Rect{0, 0, 1, 1}, col);
  });
}

}  // namespace engine
