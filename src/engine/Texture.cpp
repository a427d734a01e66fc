/*
 * Keeps pixels in CPU memory and mirrors them to an SDL texture on demand. GpuTexture creates the
 * copy at first use and uploads again when m_version, raised by Apply, differs from the version
 * last sent. Textures holding a copy are listed in one shared set, which lets ReleaseGpuTextures
 * drop those of a renderer that is going away.
 */
#include "engine/Texture.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "engine/Log.h"

namespace engine {

// Made on the first call and shared by all callers, so writing to its pixels would change it for
// everyone.
const TexturePtr& EmptyPicture() {
  static const TexturePtr picture = Texture::Create(1, 1, Color32::Clear());
  return picture;
}

namespace {
// Pictures that hold a GPU copy, so a renderer can drop them all before it goes away.
std::unordered_set<Texture*>& WithGpu() {
  static std::unordered_set<Texture*> set;
  return set;
}
}  // namespace

// Negative sizes become 0, giving an empty picture. The pixel count reads m_width and m_height, so
// they must stay declared before m_pixels.
Texture::Texture(int width, int height, Color32 fill)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)), m_pixels(size_t(m_width) * size_t(m_height), fill) {}

Texture::~Texture() { ReleaseGpu(); }

void Texture::Fill(Color32 c) { std::fill(m_pixels.begin(), m_pixels.end(), c); }

void Texture::CopyFrom(const Texture& other) {
  if (other.m_width != m_width || other.m_height != m_height) {
    Log::Error("Texture::CopyFrom: size " + std::to_string(other.m_width) + "x" + std::to_string(other.m_height) +
               " does not match " + std::to_string(m_width) + "x" + std::to_string(m_height));
    return;
  }
  // Copies pixels only; the version is untouched, so an existing GPU copy keeps the old picture
  // until Apply().
  m_pixels = other.m_pixels;
}

std::vector<uint8_t> Texture::GetRawData() const {
  std::vector<uint8_t> raw(m_pixels.size() * 4);
  static_assert(sizeof(Color32) == 4, "Color32 is four bytes R G B A");
  if (!raw.empty()) std::memcpy(raw.data(), m_pixels.data(), raw.size());
  return raw;
}

bool Texture::LoadRawData(const uint8_t* data, size_t size) {
  // A null pointer is accepted only for an empty picture with size 0.
  if (size != m_pixels.size() * 4 || (size > 0 && !data)) return false;
  if (size > 0) std::memcpy(m_pixels.data(), data, size);
  return true;
}

void Texture::ReleaseGpu() {
  if (m_gpu) {
    SDL_DestroyTexture(m_gpu);
    WithGpu().erase(this);
  }
  m_gpu = nullptr;
  m_gpuRenderer = nullptr;
  m_gpuVersion = 0;
}

void Texture::ReleaseGpuTextures(SDL_Renderer* renderer) {
  // Collected first because ReleaseGpu erases from the set, which would invalidate the iterator of
  // a loop over it.
  std::vector<Texture*> owned;
  for (Texture* t : WithGpu())
    if (t->m_gpuRenderer == renderer) owned.push_back(t);
  for (Texture* t : owned) t->ReleaseGpu();
}

SDL_Texture* Texture::GpuTexture(SDL_Renderer* renderer) {
  if (!renderer || m_width == 0 || m_height == 0) return nullptr;
  // An SDL texture belongs to the renderer that made it, so a different renderer needs a new copy.
  if (m_gpu && m_gpuRenderer != renderer) ReleaseGpu();
  if (!m_gpu) {
    // RGBA32 is the byte order R, G, B, A in memory on every platform, as our pixels are.
    m_gpu = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, m_width, m_height);
    if (!m_gpu) {
      Log::Error(std::string("Failed to create texture: ") + SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureBlendMode(m_gpu, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(m_gpu, SDL_ScaleModeNearest);
    m_gpuRenderer = renderer;
    // m_version starts at 1, so 0 forces the first upload even if Apply() was never called.
    m_gpuVersion = 0;
    WithGpu().insert(this);
  }
  if (m_gpuVersion != m_version) {
    // Our rows run from the bottom; SDL's from the top.
    std::vector<Color32> flipped(m_pixels.size());
    // With height 3, row 0 goes to row 2, row 1 stays and row 2 goes to row 0.
    for (int y = 0; y < m_height; ++y)
      std::memcpy(&flipped[size_t(m_height - 1 - y) * m_width], &m_pixels[size_t(y) * m_width],
                  size_t(m_width) * sizeof(Color32));
    if (SDL_UpdateTexture(m_gpu, nullptr, flipped.data(), m_width * int(sizeof(Color32))) != 0)
      Log::Error(std::string("Failed to upload texture: ") + SDL_GetError());
    m_gpuVersion = m_version;
  }
  return m_gpu;
}

}  // namespace engine
