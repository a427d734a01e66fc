/*
 * Keeps one lazily loaded state with two values: the stored default and the choice for this run,
 * which starts as a copy of it. Every getter and setter goes through Current(), so the file is
 * read before either value is used or changed. Changing the default updates memory at once and
 * hands the file to the background writer.
 */
#include "data/Settings.h"

#include <simdjson.h>

#include <optional>

#include "engine/App.h"
#include "engine/BackgroundWriter.h"
#include "engine/Files.h"
#include "engine/Log.h"

namespace data {

namespace Settings {

namespace {

// A child who cannot read hears the bubbles unless a grown-up turned it off.
constexpr bool READ_ALOUD_DEFAULT = true;

struct State {
  bool loaded = false;
  bool readAloudDefault = READ_ALOUD_DEFAULT;
  bool readAloud = READ_ALOUD_DEFAULT;
};

State& Current() {
  static State state;
  // A static initializer runs once, so the reset hook is registered a single time; a reset clears
  // loaded, and the next access reads the file again.
  static const bool resettable = (engine::OnResetAppState([] { state = State{}; }), true);
  (void)resettable;
  if (!state.loaded) {
    state.loaded = true;
    const std::string path = engine::Files::Join(engine::Files::DataPath(), FILE_NAME);
    if (std::optional<std::string> text = engine::Files::ReadText(path, MAX_BYTES))
      state.readAloudDefault = ReadReadAloud(*text);
    state.readAloud = state.readAloudDefault;
  }
  return state;
}

}  // namespace

std::string Write(bool readAloudDefault) {
  return std::string("{\n  \"readAloud\": ") + (readAloudDefault ? "true" : "false") + "\n}\n";
}

bool ReadReadAloud(const std::string& json) {
  simdjson::dom::parser parser;
  simdjson::dom::element root;
  if (parser.parse(json).get(root) != simdjson::SUCCESS) return READ_ALOUD_DEFAULT;
  bool on = READ_ALOUD_DEFAULT;
  // A root that is no object, an absent member and a value that is not a boolean all end here.
  if (root["readAloud"].get(on) != simdjson::SUCCESS) return READ_ALOUD_DEFAULT;
  return on;
}

bool ReadAloudDefault() { return Current().readAloudDefault; }

void SetReadAloudDefault(bool on) {
  State& s = Current();
  s.readAloud = on;
  // The run's choice is set before this return, so it follows even when the default is unchanged
  // and nothing needs writing.
  if (s.readAloudDefault == on) return;
  s.readAloudDefault = on;
  const std::string text = Write(on);
  engine::BackgroundWriter::Submit({{engine::Files::Join(engine::Files::DataPath(), FILE_NAME),
                                     std::vector<uint8_t>(text.begin(), text.end())}},
                                   [](bool written) {
                                     if (!written) engine::Log::Warning("The settings could not be stored");
                                   });
}

bool ReadAloud() { return Current().readAloud; }
void SetReadAloud(bool on) { Current().readAloud = on; }

}  // namespace Settings

}  // namespace data
