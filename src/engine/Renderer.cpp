/*
 * Draws tinted quads, small turned pictures and rounded rectangles through SDL, into a window or
 * an offscreen surface. Callers work in canvas units with y up; Resize derives the canvas size and
 * one scale from the target, and CanvasToPixel applies them to each vertex and clip corner. A
 * frame runs from BeginFrame, which clears the target and the clip stack, through the draws and
 * clip changes to EndFrame, which presents a window. When no SDL renderer could be made, the
 * drawing calls do nothing.
 */
#include "engine/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Text.h"

namespace engine {

namespace {

// Live renderers, newest last: text measured without a renderer at hand uses the newest scale.
std::vector<Renderer*>& Live() {
  static std::vector<Renderer*> live;
  return live;
}

SDL_Color ToSdl(Color32 c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

// Segments in one rounded corner's quarter turn. Each corner has 11 points, both ends included, so
// a rounded rectangle has 44 ring points and a centre.
constexpr int ARC_SEGMENTS = 10;

// The software rasteriser maps texture corners to whole texels, which smears small pictures
// when they are rotated; those are drawn texel by texel instead.
constexpr int SMALL_PICTURE = 64;

}  // namespace

// A null window selects an offscreen surface of at least 1 by 1 pixel. Failures are logged rather
// than thrown and leave m_renderer null, so the object stays usable for measuring and converting
// coordinates.
Renderer::Renderer(SDL_Window* window, int width, int height, Vec2 referenceCanvas)
    : m_width(width), m_height(height), m_reference(referenceCanvas), m_canvas(referenceCanvas) {
  if (window) {
    m_renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!m_renderer) {
      Log::Warning(std::string("Accelerated renderer unavailable, using software: ") + SDL_GetError());
      m_renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!m_renderer) Log::Error(std::string("Failed to create renderer: ") + SDL_GetError());
  } else {
    m_surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32, SDL_PIXELFORMAT_RGBA32);
    if (!m_surface) Log::Error(std::string("Failed to create offscreen surface: ") + SDL_GetError());
    else m_renderer = SDL_CreateSoftwareRenderer(m_surface);
    if (m_surface && !m_renderer) Log::Error(std::string("Failed to create software renderer: ") + SDL_GetError());
  }
  if (m_renderer) {
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    // Read once: the renderers Resize makes for a new surface are software ones too, so the flag
    // stays right.
    m_software = SDL_GetRendererInfo(m_renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  }
  Resize(width, height);
  Live().push_back(this);
}

Renderer::~Renderer() {
  auto& live = Live();
  // Once removed, CurrentPixelsPerUnit falls back to the next newest renderer, or to 1 when none
  // is left.
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  if (m_renderer) {
    // Pictures and text outlive the renderer; their GPU copies must not.
    Texture::ReleaseGpuTextures(m_renderer);
    Text::ReleaseTextures(m_renderer);
    SDL_DestroyRenderer(m_renderer);
  }
  if (m_surface) SDL_FreeSurface(m_surface);
}

float Renderer::CurrentPixelsPerUnit() {
  // A nested engine's texts (a film's) measure at its scale while it is the current one.
  if (Engine::Exists())
    if (const Renderer* current = Engine::Instance().CurrentRenderer()) return current->m_scale;
  auto& live = Live();
  return live.empty() ? 1.0f : live.back()->m_scale;
}

// Offscreen, a changed size replaces the surface and its renderer; a window keeps its renderer and
// just measures it again. A zero or negative size leaves the old surface in place.
void Renderer::Resize(int width, int height) {
  if (m_surface && (width != m_surface->w || height != m_surface->h) && width > 0 && height > 0) {
    // A new surface needs a new software renderer, and with it new GPU copies.
    if (m_renderer) {
      // Release before destroying: SDL frees a renderer's textures along with it, and the cached
      // copies would then point at freed memory.
      Texture::ReleaseGpuTextures(m_renderer);
      Text::ReleaseTextures(m_renderer);
      SDL_DestroyRenderer(m_renderer);
      // Stays null if the new surface cannot be made, which turns the drawing calls off.
      m_renderer = nullptr;
    }
    SDL_FreeSurface(m_surface);
    m_surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (m_surface) m_renderer = SDL_CreateSoftwareRenderer(m_surface);
    if (m_renderer) SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    else Log::Error(std::string("Failed to recreate offscreen renderer: ") + SDL_GetError());
  }
  m_width = width;
  m_height = height;
  if (!m_surface && m_renderer) {
    // High-DPI windows have more pixels than window units.
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(m_renderer, &w, &h) == 0 && w > 0 && h > 0) {
      m_width = w;
      m_height = h;
    }
  }
  m_canvas = CanvasFor(m_reference, m_width, m_height);
  // The same smaller ratio that CanvasFor uses, so canvas size times scale gives the target size.
  // Without a usable reference or target it is 1, which keeps PixelToCanvas from dividing by zero.
  m_scale = m_reference.x > 0 && m_reference.y > 0 && m_width > 0 && m_height > 0
                ? std::min(m_width / m_reference.x, m_height / m_reference.y)
                : 1;
}

Vec2 Renderer::CanvasFor(Vec2 reference, int width, int height) {
  if (reference.x <= 0 || reference.y <= 0 || width <= 0 || height <= 0) return reference;
  // For a reference of 1000 by 500 and a target of 2000 by 1500 the ratios are 2 and 3, so the
  // scale is 2 and the canvas becomes 1000 by 750. A target of 3000 by 1000 gives ratios 3 and 2,
  // and a canvas of 1500 by 500.
  const float scale = std::min(width / reference.x, height / reference.y);
  // The axis that fits keeps its reference length exactly; the other grows to the target.
  if (width / reference.x <= height / reference.y) return {reference.x, height / scale};
  return {width / scale, reference.y};
}

// Pixels count down from the top, so the canvas's top edge, y = m_canvas.y, lands on pixel row 0.
Vec2 Renderer::CanvasToPixel(Vec2 c) const { return {c.x * m_scale, (m_canvas.y - c.y) * m_scale}; }

Vec2 Renderer::PixelToCanvas(Vec2 p) const {
  if (m_scale == 0) return {};
  return {p.x / m_scale, m_canvas.y - p.y / m_scale};
}

void Renderer::BeginFrame(Color32 margin, Color32 canvas) {
  // Counted even without a renderer, unlike m_presents, which counts frames shown in a window.
  ++m_frames;
  if (!m_renderer) return;
  m_clips.clear();
  m_clipEmpty = false;
  // A clip left over from the last frame would also cut the canvas fill below.
  SDL_RenderSetClipRect(m_renderer, nullptr);
  // Both fills must replace the old pixels. With blending on, a translucent canvas colour would
  // mix with the margin beneath it.
  SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(m_renderer, margin.r, margin.g, margin.b, margin.a);
  SDL_RenderClear(m_renderer);
  Vec2 tl = CanvasToPixel({0, m_canvas.y});
  SDL_Rect area{int(std::lround(tl.x)), int(std::lround(tl.y)), int(std::lround(m_canvas.x * m_scale)),
                int(std::lround(m_canvas.y * m_scale))};
  SDL_SetRenderDrawColor(m_renderer, canvas.r, canvas.g, canvas.b, canvas.a);
  SDL_RenderFillRect(m_renderer, &area);
  // Shapes without a texture take their blend mode from the renderer, so it has to be back on
  // before the first draw.
  SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
}

void Renderer::EndFrame() {
  // An offscreen frame has nothing to present; its pixels stay in the surface for SavePng and
  // ReadPixels.
  if (!m_renderer || m_surface) return;
  SDL_RenderPresent(m_renderer);
  ++m_presents;
}

// Picks the way to draw: a small picture that is turned or skewed goes to DrawTexels on the
// software renderer, and the rest become one textured quad. A null texture gives a plain box in
// the tint colour.
void Renderer::DrawQuad(const Affine& world, Rect local, Texture* texture, Rect uv, Color32 tint) {
  if (!m_renderer) return;
  SDL_Texture* gpu = nullptr;
  if (texture && m_software && (std::abs(world.b) > 1e-4f || std::abs(world.c) > 1e-4f) &&
      texture->width() <= SMALL_PICTURE && texture->height() <= SMALL_PICTURE) {
    DrawTexels(world, local, *texture, uv, tint);
    return;
  }
  if (texture) {
    gpu = texture->GpuTexture(m_renderer);
    if (!gpu) return;  // an empty or failed picture draws nothing rather than a coloured box
  }
  DrawQuad(world, local, gpu, uv, tint);
}

void Renderer::DrawQuad(const Affine& world, Rect local, SDL_Texture* texture, Rect uv, Color32 tint) {
  // The tests for zero size let negative sizes through, which mirror the quad.
  if (!m_renderer || m_clipEmpty || tint.a == 0) return;
  if (local.width == 0 || local.height == 0) return;
  // Corners run lower left, upper left, upper right, lower right. The texture corners and the
  // index arithmetic below rely on this order.
  const Vec2 corners[4] = {{local.xMin(), local.yMin()},
                           {local.xMin(), local.yMax()},
                           {local.xMax(), local.yMax()},
                           {local.xMax(), local.yMin()}};
  // Texture rows are uploaded top row first, so SDL's v runs the other way from our uv y.
  const Vec2 tex[4] = {{uv.xMin(), 1 - uv.yMin()},
                       {uv.xMin(), 1 - uv.yMax()},
                       {uv.xMax(), 1 - uv.yMax()},
                       {uv.xMax(), 1 - uv.yMin()}};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    Vec2 p = CanvasToPixel(world.Apply(corners[i]));
    v[i].position = SDL_FPoint{p.x, p.y};
    v[i].color = ToSdl(tint);
    v[i].tex_coord = SDL_FPoint{tex[i].x, tex[i].y};
  }
  // The software renderer copies two triangles split along the top-left to bottom-right diagonal
  // of an upright rectangle as a plain (possibly flipped) rectangle, exactly; so split that way
  // when the picture is upright, and along the other diagonal when it is turned (a quarter turn
  // is upright on screen too, but a copy would lose the turn).
  int tl = 0;
  // The smallest x + y in pixels marks the corner nearest the top left of the screen, whichever
  // local corner that is after a flip or turn.
  for (int i = 1; i < 4; ++i)
    if (v[i].position.x + v[i].position.y < v[tl].position.x + v[tl].position.y) tl = i;
  bool turned = std::abs(world.b) > 1e-4f || std::abs(world.c) > 1e-4f;
  // An upright, unflipped quad has tl = 1, giving triangles 1 2 3 and 1 3 0 that share the
  // diagonal from upper left to lower right. Turned with the same tl, k is 2 and the shared
  // diagonal runs from corner 2 to corner 0.
  int k = turned ? (tl + 1) % 4 : tl;
  const int indices[6] = {k, (k + 1) % 4, (k + 2) % 4, k, (k + 2) % 4, (k + 3) % 4};
  SDL_RenderGeometry(m_renderer, texture, v, 4, indices, 6);
}

// Draws each visible texel as its own flat-coloured quad, gathered into a single SDL call. No GPU
// copy of the picture is needed, since the colours come straight from its pixels.
void Renderer::DrawTexels(const Affine& world, Rect local, const Texture& texture, Rect uv, Color32 tint) {
  if (m_clipEmpty || tint.a == 0 || uv.width == 0 || uv.height == 0) return;
  const int w = texture.width(), h = texture.height();
  // A mirrored uv rectangle has a negative size, so the ends are sorted for the loops; toLocal
  // still uses the unsorted uv and brings the mirroring back.
  float u0 = std::min(uv.xMin(), uv.xMax()), u1 = std::max(uv.xMin(), uv.xMax());
  float v0 = std::min(uv.yMin(), uv.yMax()), v1 = std::max(uv.yMin(), uv.yMax());
  // Rounding outwards keeps texels that are partly covered. With w = 16 and u from 0.1 to 0.5 the
  // range 1.6 to 8 gives texels 1 to 7, and texel 1 is later cut at u = 0.1.
  int x0 = std::max(0, int(std::floor(u0 * w))), x1 = std::min(w, int(std::ceil(u1 * w)));
  int y0 = std::max(0, int(std::floor(v0 * h))), y1 = std::min(h, int(std::ceil(v1 * h)));
  // uv -> local: the uv rect spans the local rect (a negative uv size mirrors).
  auto toLocal = [&](float u, float v) {
    // With uv.x = 1 and uv.width = -1, u = 0.25 gives (0.25 - 1) / -1 = 0.75, three quarters of
    // the way across: the mirrored place.
    return Vec2(local.x + (u - uv.x) / uv.width * local.width, local.y + (v - uv.y) / uv.height * local.height);
  };
  std::vector<SDL_Vertex> verts;
  std::vector<int> indices;
  verts.reserve(size_t(x1 - x0) * size_t(y1 - y0) * 4);
  indices.reserve(size_t(x1 - x0) * size_t(y1 - y0) * 6);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      Color32 c = Multiply(texture.GetPixel(x, y), tint);
      // Fully transparent texels add no vertices, so a picture can end up with none to draw.
      if (c.a == 0) continue;
      float ua = std::max(u0, float(x) / w), ub = std::min(u1, float(x + 1) / w);
      float va = std::max(v0, float(y) / h), vb = std::min(v1, float(y + 1) / h);
      const Vec2 corners[4] = {toLocal(ua, va), toLocal(ua, vb), toLocal(ub, vb), toLocal(ub, va)};
      int base = int(verts.size());
      for (Vec2 corner : corners) {
        Vec2 p = CanvasToPixel(world.Apply(corner));
        verts.push_back(SDL_Vertex{SDL_FPoint{p.x, p.y}, ToSdl(c), SDL_FPoint{0, 0}});
      }
      // Indices are relative to this texel's first vertex: the third visible texel has base 8 and
      // uses 8 9 10 and 8 10 11.
      for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
    }
  }
  if (!verts.empty())
    SDL_RenderGeometry(m_renderer, nullptr, verts.data(), int(verts.size()), indices.data(), int(indices.size()));
}

void Renderer::DrawRoundedRect(const Affine& world, Rect local, float radius, Color32 color) {
  if (!m_renderer || m_clipEmpty || color.a == 0) return;
  if (local.width <= 0 || local.height <= 0) return;
  // Half the shorter side is the most two corners can share. A 100 by 40 box asked for radius 30
  // gets 20, and its short ends become half circles.
  float r = std::min(radius, std::min(local.width, local.height) * 0.5f);
  if (r <= 0) {
    DrawQuad(world, local, static_cast<SDL_Texture*>(nullptr), Rect{0, 0, 1, 1}, color);
    return;
  }
  // A fan around the centre: each corner is an arc from its start angle over a quarter turn.
  const Vec2 centres[4] = {{local.xMax() - r, local.yMax() - r},
                           {local.xMin() + r, local.yMax() - r},
                           {local.xMin() + r, local.yMin() + r},
                           {local.xMax() - r, local.yMin() + r}};
  std::vector<SDL_Vertex> verts;
  verts.reserve(2 + 4 * (ARC_SEGMENTS + 1));
  SDL_Color c = ToSdl(color);
  auto push = [&](Vec2 canvasLocal) {
    Vec2 p = CanvasToPixel(world.Apply(canvasLocal));
    verts.push_back(SDL_Vertex{SDL_FPoint{p.x, p.y}, c, SDL_FPoint{0, 0}});
  };
  // Vertex 0 is the hub of the fan; the ring starts at vertex 1.
  push(local.center());
  const float quarter = 3.14159265358979f * 0.5f;
  for (int corner = 0; corner < 4; ++corner) {
    for (int s = 0; s <= ARC_SEGMENTS; ++s) {
      // Corner 0 sweeps 0 to 90 degrees, corner 1 goes on from 90 to 180, and so on anticlockwise,
      // so the order of centres must match. The straight sides come from joining one arc's last
      // point to the next arc's first.
      float a = quarter * (corner + float(s) / ARC_SEGMENTS);
      push(centres[corner] + Vec2(std::cos(a), std::sin(a)) * r);
    }
  }
  std::vector<int> indices;
  int ring = int(verts.size()) - 1;
  indices.reserve(size_t(ring) * 3);
  for (int i = 0; i < ring; ++i) {
    indices.push_back(0);
    indices.push_back(1 + i);
    // The remainder closes the ring: with 44 points the last triangle is 0, 44, 1.
    indices.push_back(1 + (i + 1) % ring);
  }
  SDL_RenderGeometry(m_renderer, nullptr, verts.data(), int(verts.size()), indices.data(), int(indices.size()));
}

// Clips nest: the area drawn is the overlap of the rectangles on the stack, so an inner clip can
// narrow an outer one but not widen it. Each push needs its own PopClip.
void Renderer::PushClip(Rect canvasRect) {
  m_clips.push_back(canvasRect);
  ApplyClip();
}

void Renderer::PopClip() {
  if (!m_clips.empty()) m_clips.pop_back();
  ApplyClip();
}

void Renderer::ApplyClip() {
  // Worked out afresh from the whole stack, so popping a clip that left nothing visible turns
  // drawing back on.
  m_clipEmpty = false;
  if (!m_renderer) return;
  if (m_clips.empty()) {
    SDL_RenderSetClipRect(m_renderer, nullptr);
    return;
  }
  float x0 = m_clips[0].xMin(), y0 = m_clips[0].yMin(), x1 = m_clips[0].xMax(), y1 = m_clips[0].yMax();
  for (size_t i = 1; i < m_clips.size(); ++i) {
    x0 = std::max(x0, m_clips[i].xMin());
    y0 = std::max(y0, m_clips[i].yMin());
    x1 = std::min(x1, m_clips[i].xMax());
    y1 = std::min(y1, m_clips[i].yMax());
  }
  // The y axis flips, so the top left pixel corner pairs the smallest x with the largest y.
  Vec2 tl = CanvasToPixel({x0, y1});
  Vec2 br = CanvasToPixel({x1, y0});
  // Edges are rounded, not sizes, so two clips that share a canvas edge meet on the same pixel
  // without a gap.
  int px0 = int(std::lround(tl.x)), py0 = int(std::lround(tl.y));
  int px1 = int(std::lround(br.x)), py1 = int(std::lround(br.y));
  if (px1 <= px0 || py1 <= py0) {
    // SDL treats an empty clip rectangle as "no clipping" on some backends; draw nothing instead.
    m_clipEmpty = true;
    // SDL keeps the previous clip here, which does not matter while m_clipEmpty stops the drawing
    // calls.
    return;
  }
  SDL_Rect r{px0, py0, px1 - px0, py1 - py0};
  SDL_RenderSetClipRect(m_renderer, &r);
}

// Reads the current target back and writes it as a PNG, returning false after logging a failed
// step. For a window this belongs before EndFrame, as SDL does not promise to keep the back buffer
// after a present.
bool Renderer::SavePng(const std::string& path) {
  if (!m_renderer) return false;
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, m_width, m_height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!shot) {
    Log::Error(std::string("Failed to create screenshot surface: ") + SDL_GetError());
    return false;
  }
  bool ok = SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0;
  if (!ok) Log::Error(std::string("Failed to read pixels: ") + SDL_GetError());
  if (ok) {
    ok = IMG_SavePNG(shot, path.c_str()) == 0;
    if (!ok) Log::Error("Failed to save screenshot " + path + ": " + IMG_GetError());
  }
  SDL_FreeSurface(shot);
  return ok;
}

bool Renderer::ReadPixels(std::vector<Color32>& out) {
  // SDL writes straight into the vector with rows of m_width * 4 bytes, so a colour must be
  // exactly four bytes.
  static_assert(sizeof(Color32) == 4);
  if (!m_renderer) return false;
  // Without a renderer the vector is left alone; if the read itself fails it has already been
  // resized, so its contents count only when the result is true.
  out.resize(size_t(m_width) * size_t(m_height));
  if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), m_width * 4) == 0) return true;
  Log::Error(std::string("Failed to read pixels: ") + SDL_GetError());
  return false;
}

}  // namespace engine
