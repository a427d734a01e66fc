#pragma once
// Pixel art written as text: a palette of one-character keys and a grid of rows, top row first
// (as it reads on screen). '.' is always transparent. Used by the built-in content.
//
//   palette: "k=1a1c2c w=ffffff s=f4c19a r=e04040:80"   (key=RRGGBB, optional :AA alpha in hex)
//   rows:    13 lines of 13 keys; blank lines and leading/trailing spaces are ignored
#include <string>
#include <string_view>
#include <utility>

#include "engine/Texture.h"

namespace engine {
namespace PixelArt {

// One palette entry, "k=RRGGBB" or "k=RRGGBB:AA": its key and colour. Throws
// std::invalid_argument naming the entry.
std::pair<char, Color32> ParsePaletteEntry(std::string_view entry);

// Throws std::invalid_argument naming the problem (unknown key, wrong row count or width):
// built-in art is the application's own content and must be right.
TexturePtr Parse(std::string_view palette, std::string_view rows, int width = 13, int height = 13);

}  // namespace PixelArt
}  // namespace engine
