#pragma once
// The one SDL renderer backend, used both for the window and for an offscreen software surface.
// Draw calls take canvas-space geometry (y up) and map it to target pixels (y down). The canvas
// fills the target: it is scaled so that the reference size just fits inside, and grows along
// the other axis (a 4:3 target makes a taller canvas, a long phone a wider one), so there are
// no bands at the edges.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Math.h"
#include "engine/Texture.h"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class Renderer {
 public:
  // Window renderer (accelerated where possible, vsync) or offscreen software surface.
  Renderer(SDL_Window* window, int width, int height, Vec2 referenceCanvas);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  SDL_Renderer* sdl() const { return m_renderer; }
  bool IsOffscreen() const { return m_surface != nullptr; }
  int PixelWidth() const { return m_width; }
  int PixelHeight() const { return m_height; }
  float PixelsPerUnit() const { return m_scale; }
  // The canvas in units: the reference size grown along one axis to the target's shape.
  Vec2 CanvasSize() const { return m_canvas; }
  // The canvas a target of `width` x `height` pixels shows, for a reference size.
  static Vec2 CanvasFor(Vec2 reference, int width, int height);
  Vec2 CanvasToPixel(Vec2 canvas) const;
  Vec2 PixelToCanvas(Vec2 pixel) const;
  void Resize(int width, int height);  // window size changed
  // Pixels per canvas unit of the current engine's renderer (a film's while its engine is in
  // use), else of the newest live one (1 when there is none); text measures with it so that
  // measured and drawn sizes agree.
  static float CurrentPixelsPerUnit();

  void BeginFrame(Color32 margin, Color32 canvas);
  void EndFrame();  // presents the window
  // Counts the frames begun (what is drawn in a frame can tell it from what was drawn before)
  // and the frames presented to the window.
  uint64_t FrameIndex() const { return m_frames; }
  uint64_t PresentCount() const { return m_presents; }

  // Quad = local rect transformed by `world`. uv in 0..1 with y up (row 0 of a Texture at the
  // bottom). A null texture draws a plain colour.
  void DrawQuad(const Affine& world, Rect local, Texture* texture, Rect uv, Color32 tint);
  void DrawQuad(const Affine& world, Rect local, SDL_Texture* texture, Rect uv, Color32 tint);
  void DrawRoundedRect(const Affine& world, Rect local, float radius, Color32 color);

  void PushClip(Rect canvasRect);
  void PopClip();

  // Writes the current target's pixels as a PNG.
  bool SavePng(const std::string& path);
  // The current target's pixels, rows from the top (as a picture file has them), R G B A.
  bool ReadPixels(std::vector<Color32>& out);

 private:
  void ApplyClip();
  void DrawTexels(const Affine& world, Rect local, const Texture& texture, Rect uv, Color32 tint);
  SDL_Renderer* m_renderer = nullptr;
  SDL_Surface* m_surface = nullptr;
  int m_width, m_height;
  Vec2 m_reference;
  Vec2 m_canvas;
  float m_scale = 1;
  std::vector<Rect> m_clips;
  bool m_clipEmpty = false;  // the clip stack leaves no pixels
  bool m_software = false;   // software rasteriser (offscreen, or a window without a GPU)
  uint64_t m_frames = 0;
  uint64_t m_presents = 0;
};

}  // namespace engine
