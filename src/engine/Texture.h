#pragma once
// CPU-side RGBA8 picture. Pixel (x, y) counts x from the left and y from the bottom; the pixel
// memory holds rows from the bottom row up, pixel x + y * width. Changes reach the screen after
// Apply(), which marks the picture for upload at its next draw. Point filtering, clamped edges.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Color.h"

struct SDL_Texture;
struct SDL_Renderer;

namespace engine {

class Texture {
 public:
  Texture(int width, int height, Color32 fill = Color32::Clear());
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  static std::shared_ptr<Texture> Create(int width, int height, Color32 fill = Color32::Clear()) {
    return std::make_shared<Texture>(width, height, fill);
  }

  int width() const { return m_width; }
  int height() const { return m_height; }

  Color32 GetPixel(int x, int y) const { return m_pixels[x + y * m_width]; }
  void SetPixel(int x, int y, Color32 c) { m_pixels[x + y * m_width] = c; }
  void Fill(Color32 c);

  std::vector<Color32>& Pixels() { return m_pixels; }
  const std::vector<Color32>& Pixels() const { return m_pixels; }
  // Copies all pixels of a texture of the same size.
  void CopyFrom(const Texture& other);

  // Raw pixel memory: width * height * 4 bytes, R G B A per pixel, rows from the bottom.
  std::vector<uint8_t> GetRawData() const;
  // Loads raw pixel memory; false (nothing changed) when the size is not width * height * 4.
  bool LoadRawData(const uint8_t* data, size_t size);

  // Marks the pixels for upload at the next draw.
  void Apply() { ++m_version; }
  uint64_t Version() const { return m_version; }

  // Renderer side: the GPU copy, made or refreshed on demand. Used by the renderer only.
  SDL_Texture* GpuTexture(SDL_Renderer* renderer);
  // Drops every GPU copy made with `renderer`; call before destroying the renderer, since
  // pictures (documents' frame images) outlive it.
  static void ReleaseGpuTextures(SDL_Renderer* renderer);

 private:
  int m_width, m_height;
  std::vector<Color32> m_pixels;
  uint64_t m_version = 1;
  SDL_Texture* m_gpu = nullptr;
  SDL_Renderer* m_gpuRenderer = nullptr;
  uint64_t m_gpuVersion = 0;

  void ReleaseGpu();
};

using TexturePtr = std::shared_ptr<Texture>;

// A shared 1 x 1 transparent picture: what an image shows for a frame that has no picture
// (an image without a texture would draw a plain colour rectangle instead).
const TexturePtr& EmptyPicture();

}  // namespace engine
