#pragma once
// The grown-ups' settings of the app, stored as `settings.json` in the data folder (read once,
// when first asked; an unreadable or strange file counts as the defaults and is replaced at the
// next change), and what of them holds for this run of the app.
#include <string>

namespace data {

namespace Settings {

inline constexpr const char* FILE_NAME = "settings.json";
inline constexpr size_t MAX_BYTES = 4096;

// Whether bubbles are read aloud when the player opens: the grown-ups' default.
bool ReadAloudDefault();
// Sets the default (and this run's choice with it) and stores it.
void SetReadAloudDefault(bool on);
// The player's switch: starts at the default, lasts until the app ends.
bool ReadAloud();
void SetReadAloud(bool on);

// The file's text for these values, and the values read from one (defaults where absent).
std::string Write(bool readAloudDefault);
bool ReadReadAloud(const std::string& json);

}  // namespace Settings

}  // namespace data
