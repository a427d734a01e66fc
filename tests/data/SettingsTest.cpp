// The settings file as it is read back: what the app wrote, and what it did not write (damaged,
// strange or oversized files count as the defaults).
#include <gtest/gtest.h>

#include <string>

#include "data/Settings.h"
#include "engine/App.h"
#include "engine/Files.h"
#include "support/TempFolder.h"

namespace {

TEST(Settings, ReadsWhatItWroteAndTheDefaultsFromAnythingElse) {
  const struct {
    std::string json;
    bool readAloud;
  } cases[] = {
      {data::Settings::Write(false), false},
      {data::Settings::Write(true), true},
      {"{\"readAloud\": false, \"later\": [1, 2]}", false},  // a newer build's settings
      {"", true},
      {"{\"readAloud\": fals", true},
      {"{\"readAloud\": 0}", true},
      {"[false]", true},
      {"{\"other\": false}", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(data::Settings::ReadReadAloud(c.json), c.readAloud);
  }
}

TEST(Settings, AnOversizedFileCountsAsTheDefaults) {
  testing_support::TempFolder folder;
  engine::Files::SetDataPath(folder.path());
  engine::ResetAppState();
  std::string big = "{\"readAloud\": false, \"pad\": \"" + std::string(data::Settings::MAX_BYTES, 'x') + "\"}";
  ASSERT_TRUE(engine::Files::WriteText(engine::Files::Join(folder.path(), data::Settings::FILE_NAME), big));
  EXPECT_TRUE(data::Settings::ReadAloudDefault());
  engine::ResetAppState();
  ASSERT_TRUE(engine::Files::WriteText(engine::Files::Join(folder.path(), data::Settings::FILE_NAME),
                                       data::Settings::Write(false)));
  EXPECT_FALSE(data::Settings::ReadAloudDefault());
  EXPECT_FALSE(data::Settings::ReadAloud());  // the run starts at the default
  engine::ResetAppState();
}

}  // namespace
