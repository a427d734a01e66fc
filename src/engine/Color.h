#pragma once
#include <cstdint>

namespace engine {

// RGBA8 colour, not premultiplied. Equal when all four channels are equal.
struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr Color32() = default;
  constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color32&) const = default;

  static constexpr Color32 White() { return {255, 255, 255, 255}; }
  static constexpr Color32 Black() { return {0, 0, 0, 255}; }
  static constexpr Color32 Clear() { return {0, 0, 0, 0}; }
  // From 0xRRGGBB (opaque) for theme constants.
  static constexpr Color32 Hex(uint32_t rgb, uint8_t alpha = 255) {
    return {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), alpha};
  }
  constexpr Color32 WithAlpha(uint8_t alpha) const { return {r, g, b, alpha}; }
};

// Colour of four floats 0..1, used where a clear colour is given as floats.
struct ColorF {
  float r = 0, g = 0, b = 0, a = 0;
  Color32 To32() const {
    auto c = [](float v) { return uint8_t(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.0f + 0.5f); };
    return {c(r), c(g), c(b), c(a)};
  }
};

// Multiplies two colours channel by channel (tinting).
constexpr Color32 Multiply(Color32 x, Color32 y) {
  return {uint8_t(x.r * y.r / 255), uint8_t(x.g * y.g / 255), uint8_t(x.b * y.b / 255), uint8_t(x.a * y.a / 255)};
}

}  // namespace engine
