/*
 * Turns a text palette and a text grid into a texture. Parse first fills a key-to-colour map
 * through ParsePaletteEntry, then collects the non-blank rows, and only then creates the texture
 * and looks up each character. Malformed input throws std::invalid_argument with the offending
 * text or count, so a caller gets either a complete picture or none.
 */
#include "engine/PixelArt.h"

#include <cctype>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace engine {
namespace PixelArt {

namespace {

// The casts matter because std::isspace is undefined for negative char values.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads two digits at `at`: "1a" gives 1 * 16 + 10 = 26. A position past the end counts as a bad
// digit, so short text throws too.
uint8_t HexByte(std::string_view s, size_t at, std::string_view entry) {
  int hi = at < s.size() ? HexDigit(s[at]) : -1;
  int lo = at + 1 < s.size() ? HexDigit(s[at + 1]) : -1;
  if (hi < 0 || lo < 0) throw std::invalid_argument("bad colour in palette entry '" + std::string(entry) + "'");
  return uint8_t(hi * 16 + lo);
}

}  // namespace

std::pair<char, Color32> ParsePaletteEntry(std::string_view entry) {
  // Eight characters is the shortest valid entry: key, '=' and six digits.
  if (entry.size() < 8 || entry[1] != '=')
    throw std::invalid_argument("bad palette entry '" + std::string(entry) + "'");
  std::string_view hex = entry.substr(2);
  Color32 c{HexByte(hex, 0, entry), HexByte(hex, 2, entry), HexByte(hex, 4, entry), 255};
  if (hex.size() > 6) {
    // For "r=e04040:80" hex is "e04040:80", nine characters, with the alpha digits at 7 and 8
    // giving 128.
    if (hex.size() != 9 || hex[6] != ':') throw std::invalid_argument("bad alpha in '" + std::string(entry) + "'");
    c.a = HexByte(hex, 7, entry);
  }
  return {entry[0], c};
}

TexturePtr Parse(std::string_view palette, std::string_view rows, int width, int height) {
  std::unordered_map<char, Color32> keys;
  keys['.'] = Color32::Clear();
  size_t pos = 0;
  while (pos < palette.size()) {
    size_t end = palette.find_first_of(" \t\n", pos);
    if (end == std::string_view::npos) end = palette.size();
    std::string_view entry = palette.substr(pos, end - pos);
    pos = end + 1;
    // Runs of separators yield empty entries, which are skipped.
    if (entry.empty()) continue;
    auto [key, colour] = ParsePaletteEntry(entry);
    // A repeated key takes its last colour.
    keys[key] = colour;
  }

  std::vector<std::string_view> lines;
  pos = 0;
  while (pos <= rows.size()) {
    size_t end = rows.find('\n', pos);
    if (end == std::string_view::npos) end = rows.size();
    std::string_view line = Trim(rows.substr(pos, end - pos));
    if (!line.empty()) lines.push_back(line);
    pos = end + 1;
  }
  if (int(lines.size()) != height)
    throw std::invalid_argument("pixel art has " + std::to_string(lines.size()) + " rows, expected " +
                                std::to_string(height));

  auto texture = Texture::Create(width, height);
  for (int row = 0; row < height; ++row) {
    std::string_view line = lines[row];
    if (int(line.size()) != width)
      throw std::invalid_argument("pixel art row '" + std::string(line) + "' is not " + std::to_string(width) +
                                  " wide");
    // With height 13, row 0 lands at y 12 and row 12 at y 0.
    int y = height - 1 - row;  // text is top row first; pictures count rows from the bottom
    for (int x = 0; x < width; ++x) {
      auto it = keys.find(line[x]);
      if (it == keys.end())
        throw std::invalid_argument(std::string("unknown palette key '") + line[x] + "'");
      texture->SetPixel(x, y, it->second);
    }
  }
  texture->Apply();
  return texture;
}

}  // namespace PixelArt
}  // namespace engine
