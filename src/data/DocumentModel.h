#pragma once
// The document records: characters, tiles, backgrounds, stories, scenes and the actor and
// command records nested in a scene. Plain data; documents are shared, owned by the asset store.
#include <array>
#include <compare>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Color.h"
#include "engine/Texture.h"

namespace data {

using engine::Color32;

// 128-bit identifier, written as lowercase 8-4-4-4-12 hexadecimal text.
struct Guid {
  std::array<uint8_t, 16> bytes{};

  static Guid Empty() { return {}; }
  static Guid NewGuid();  // random, version 4
  // Accepts 8-4-4-4-12 text in either letter case (also 32 digits without hyphens, or wrapped
  // in braces). nullopt when the text is not a GUID.
  static std::optional<Guid> Parse(std::string_view text);
  std::string ToString() const;
  bool IsEmpty() const;
  bool operator==(const Guid&) const = default;
  // Byte order; written out because libc++ 13 has no <=> for std::array.
  std::strong_ordering operator<=>(const Guid& other) const {
    for (size_t i = 0; i < bytes.size(); ++i)
      if (bytes[i] != other.bytes[i]) return bytes[i] <=> other.bytes[i];
    return std::strong_ordering::equal;
  }
};

struct GuidHash {
  size_t operator()(const Guid& g) const noexcept;
};

// Dictionary that iterates in insertion order (the stored member order). Small: linear lookup.
template <class K, class V>
class OrderedMap {
 public:
  using value_type = std::pair<K, V>;
  auto begin() { return m_items.begin(); }
  auto end() { return m_items.end(); }
  auto begin() const { return m_items.begin(); }
  auto end() const { return m_items.end(); }
  size_t size() const { return m_items.size(); }
  bool empty() const { return m_items.empty(); }
  void clear() { m_items.clear(); }

  // `key` may be anything that compares with K, such as a std::string_view for std::string
  // keys, so that a reader looks names up without building a key first.
  template <class Key = K>
  V* Find(const Key& key) {
    for (auto& kv : m_items)
      if (kv.first == key) return &kv.second;
    return nullptr;
  }
  template <class Key = K>
  const V* Find(const Key& key) const {
    for (auto& kv : m_items)
      if (kv.first == key) return &kv.second;
    return nullptr;
  }
  bool Contains(const K& key) const { return Find(key) != nullptr; }
  // Assigns under `key`, appending the key when it is new.
  template <class Key = K>
  V& Set(const Key& key, V value) {
    if (V* v = Find(key)) return *v = std::move(value);
    m_items.emplace_back(K(key), std::move(value));
    return m_items.back().second;
  }
  void Reserve(size_t n) { m_items.reserve(n); }
  V& operator[](const K& key) {
    if (V* v = Find(key)) return *v;
    m_items.emplace_back(key, V{});
    return m_items.back().second;
  }
  bool Remove(const K& key) {
    for (auto it = m_items.begin(); it != m_items.end(); ++it)
      if (it->first == key) {
        m_items.erase(it);
        return true;
      }
    return false;
  }
  bool operator==(const OrderedMap&) const = default;

 private:
  std::vector<value_type> m_items;
};

enum class CommandFunction : int {
  Null = 0,
  StartOnPlay = 1,
  Move = 2,
  Say = 3,
  WaitForTime = 4,
  PlaySound = 5,
  Repeat = 6,
  Visible = 7,
  Emote = 8,
  WaitForBroadcast = 9,
  Broadcast = 10,
};

enum class FileType : int { Character = 0, Background = 1, Sound = 2 };  // what a library lists

constexpr int MAX_STORY_CHARACTERS = 4;
constexpr int MAX_TILE_FRAMES = 3;
constexpr int GRID_SIZE = 13;                       // cells per side of a background
constexpr int GRID_CELLS = GRID_SIZE * GRID_SIZE;   // 169
constexpr int FRAME_SIZE = 13;                      // pixels per side of a frame image
constexpr int FRAME_BYTES = FRAME_SIZE * FRAME_SIZE * 4;  // 676

struct FileData {
  Guid guid;
  std::string name;
  virtual ~FileData() = default;
};

struct CharacterData : FileData {
  std::array<std::string, 4> frames;  // "Standing 1", "Standing 2", "Walking 1", "Walking 2"
};

struct TileData : FileData {
  std::vector<std::string> frames;  // frame names, playing order
};

struct BackgroundData : FileData {
  std::vector<Guid> drawnTiles = std::vector<Guid>(GRID_CELLS);  // cell (x, y) at y * 13 + x
  std::vector<Guid> tileset;
  Color32 skyColor{255, 255, 255, 255};
};

struct StoryData : FileData {
  std::vector<Guid> characters;
  std::vector<Guid> scenes;
  bool starred = false;
};

// A sound the child recorded. The samples are in a WAV file beside its document (mono, 16-bit,
// at `sampleRate`); the document holds what the picker shows without reading them.
struct SoundData : FileData {
  Color32 color{240, 96, 158, 255};  // of its picture
  int sampleRate = 16000;
  int length = 0;  // samples
};

constexpr int SOUND_RATE = 16000;        // what the recorder stores: 32 000 bytes a second
constexpr int MAX_SOUND_SECONDS = 10;
constexpr int MIN_SOUND_RATE = 4000;     // what a stored sound may have
constexpr int MAX_SOUND_RATE = 48000;
// The sound block's argument naming a recorded sound by its id. Its "Text" then stays "None",
// so a build that knows no recorded sounds plays nothing and writes both back as they were.
inline constexpr const char RECORDING_ARG[] = "Recording";

struct CommandData {
  Guid id;
  Guid parent;                  // enclosing Repeat, or empty at the top level
  std::vector<Guid> children;   // always empty; nesting is carried by parent
  CommandFunction function = CommandFunction::Null;
  OrderedMap<std::string, int> intArgs;
  OrderedMap<std::string, std::string> stringArgs;

  // Sets the arguments of this kind to their defaults, overwriting existing values.
  void InitArguments();
  bool operator==(const CommandData&) const = default;
};

struct ActorData {
  int startX = 0;
  int startY = 0;
  std::optional<std::vector<CommandData>> commands;  // nullopt until the code editor opened it
  bool inScene = false;
  bool operator==(const ActorData&) const = default;
};

struct SceneData : FileData {
  Guid background;
  OrderedMap<Guid, ActorData> actorData;
};

// A built-in character template, supplied with the application's content.
struct PremadeCharacter {
  std::string name;
  std::string guid;
  engine::TexturePtr texStand1, texStand2, texWalk1, texWalk2;
};

using CharacterPtr = std::shared_ptr<CharacterData>;
using TilePtr = std::shared_ptr<TileData>;
using BackgroundPtr = std::shared_ptr<BackgroundData>;
using StoryPtr = std::shared_ptr<StoryData>;
using ScenePtr = std::shared_ptr<SceneData>;
using SoundPtr = std::shared_ptr<SoundData>;

namespace ExtensionMethods {
// Throws std::invalid_argument naming "guidString" when the text is null.
bool TryParseGuid(const char* guidString, Guid& guid);
bool TryParseGuid(const std::string& guidString, Guid& guid);

// True when (x, y) lies inside the picture.
inline bool IsValidPixel(const engine::Texture& texture, int x, int y) {
  return x >= 0 && x < texture.width() && y >= 0 && y < texture.height();
}
// Pixel (x, y) from the picture's memory (row y from the bottom); callers check IsValidPixel.
inline Color32 GetPixel32(const engine::Texture& texture, int x, int y) { return texture.Pixels()[size_t(x + y * texture.width())]; }
}  // namespace ExtensionMethods

}  // namespace data
