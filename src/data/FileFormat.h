#pragma once
// The stored JSON of every document kind. The writer produces the exact bytes of the stored
// format (member order, no whitespace, the fixed escape set); the reader is lenient (any member
// order, member names in any letter case, unknown members ignored, missing members left at
// their defaults). A document whose text is `null` reads as no document.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/DocumentModel.h"

namespace data {
namespace FileFormat {

std::string Write(const CharacterData& doc);
std::string Write(const TileData& doc);
std::string Write(const BackgroundData& doc);
std::string Write(const StoryData& doc);
std::string Write(const SceneData& doc);
std::string Write(const SoundData& doc);

// nullptr when the text is `null` or not a document of this kind; *error then says why
// (empty for `null`).
std::shared_ptr<CharacterData> ReadCharacter(std::string_view json, std::string* error = nullptr);
std::shared_ptr<TileData> ReadTile(std::string_view json, std::string* error = nullptr);
std::shared_ptr<BackgroundData> ReadBackground(std::string_view json, std::string* error = nullptr);
std::shared_ptr<StoryData> ReadStory(std::string_view json, std::string* error = nullptr);
std::shared_ptr<SceneData> ReadScene(std::string_view json, std::string* error = nullptr);
// Also refuses a sample rate outside MIN_SOUND_RATE..MAX_SOUND_RATE and a length beyond
// MAX_SOUND_SECONDS at that rate.
std::shared_ptr<SoundData> ReadSound(std::string_view json, std::string* error = nullptr);

// A JSON array of strings (the built-in background list); nullopt with *error when it is not.
std::optional<std::vector<std::string>> ReadStringArray(std::string_view json, std::string* error = nullptr);

// JSON string literal with the stored escape set, quotes included.
std::string Quote(std::string_view text);

}  // namespace FileFormat
}  // namespace data
