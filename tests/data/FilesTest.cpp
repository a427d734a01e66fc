#include "engine/Files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include "data/TempFolder.h"
#include "engine/Log.h"

using namespace engine;
using testing_data::TempFolder;

TEST(Files, ListMatchesPatternFilesOnlyWithTimes) {
  TempFolder f;
  f.Write("a.story", "1");
  f.Write("b.story", "2");
  f.Write("c.scene", "3");
  f.Write("d.story.bak", "4");
  std::filesystem::create_directories(f / "dir.story");
  f.SetTime("a.story", 5);
  auto entries = Files::List(f.path(), "*.story");
  ASSERT_EQ(entries.size(), 2u);
  std::sort(entries.begin(), entries.end(), [](auto& x, auto& y) { return x.name < y.name; });
  EXPECT_EQ(entries[0].name, "a.story");
  EXPECT_EQ(entries[0].path, f / "a.story");
  EXPECT_EQ(entries[0].createdNs, (1700000000LL + 5) * 1000000000LL);
  EXPECT_TRUE(Files::List(f / "missing", "*").empty());
  EXPECT_EQ(Files::List(f.path(), "?.scene").size(), 1u);
}

TEST(Files, WriteReplacesAtomicallyAndKeepsTheTime) {
  TempFolder f;
  const std::string path = f / "doc.json";
  ASSERT_TRUE(Files::WriteText(path, "first"));
  f.SetTime("doc.json", 42);
  ASSERT_TRUE(Files::WriteText(path, "second"));
  EXPECT_EQ(*Files::ReadText(path), "second");
  EXPECT_EQ(Files::List(f.path(), "*")[0].createdNs, (1700000000LL + 42) * 1000000000LL);
  EXPECT_EQ(f.CountFiles(""), 1);
  ASSERT_TRUE(Files::WriteBytes(path, {0, 255, 7}));
  EXPECT_EQ(*Files::ReadBytes(path), (std::vector<uint8_t>{0, 255, 7}));
}

TEST(Files, FailedWriteLeavesTheOldFileIntact) {
  TempFolder f;
  const std::string path = f / "doc.json";
  ASSERT_TRUE(Files::WriteText(path, "old content"));
  LogCapture log;
#ifndef __EMSCRIPTEN__  // the browser build has no file-size limit: setrlimit does nothing there
  // A file-size limit makes the write fail part-way, which works as root too.
  struct rlimit old {};
  getrlimit(RLIMIT_FSIZE, &old);
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = 16;
  setrlimit(RLIMIT_FSIZE, &small);
  bool ok = Files::WriteText(path, std::string(1000, 'x'));
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(ok);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.ContainsSubstring(path));
  EXPECT_EQ(*Files::ReadText(path), "old content");
  EXPECT_EQ(f.CountFiles(""), 1);
#endif

  // A folder path that is a file.
  f.Write("plain", "x");
  log.Clear();
  EXPECT_FALSE(Files::WriteText(f / "plain/doc.json", "y"));
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

// Saving renames a temporary file over the document. The browser's in-memory file system used
// to keep the replaced file findable, so a deleted document came back (web/memfs-rename.js).
TEST(Files, ADocumentSavedAgainThenDeletedIsGone) {
  TempFolder f;
  const std::string path = f / "tile.frame";
  ASSERT_TRUE(Files::WriteText(path, "first"));
  ASSERT_TRUE(Files::WriteText(path, "second"));
  ASSERT_TRUE(Files::Delete(path));
  EXPECT_FALSE(Files::Exists(path));
  EXPECT_FALSE(Files::ReadText(path));
  EXPECT_TRUE(Files::List(f.path(), "*").empty());
  ASSERT_TRUE(Files::WriteText(path, "third"));
  EXPECT_EQ(*Files::ReadText(path), "third");
}

TEST(Files, DeleteAndPlainNames) {
  TempFolder f;
  f.Write("x", "1");
  EXPECT_TRUE(Files::Delete(f / "x"));
  EXPECT_FALSE(f.Exists("x"));
  EXPECT_TRUE(Files::Delete(f / "x"));
  for (const char* bad : {"", ".", "..", "a/b", "a\\b", "/abs"}) EXPECT_FALSE(Files::IsPlainFileName(bad)) << bad;
  for (const char* good : {"a", "..a", "a.frame", "0f8fad5b-d9cb-469f-a165-70867728950e_0.frame"})
    EXPECT_TRUE(Files::IsPlainFileName(good)) << good;
  EXPECT_TRUE(Files::CreateDirectory(f / "p/q/r"));
  EXPECT_FALSE(Files::ReadText(f / "p"));  // a folder is not a file
  EXPECT_EQ(Files::Join("a", "b"), std::string("a") + Files::Separator() + "b");
}
