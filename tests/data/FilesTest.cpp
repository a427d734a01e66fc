#include "engine/Files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/SmallDisk.h"
#include "support/TempFolder.h"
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
  LogCapture log;
  auto entries = Files::List(f.path(), "*.story");
  ASSERT_EQ(entries.size(), 2u);
  // A folder named like a document is left out, and said so.
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Skipping " + (f / "dir.story") + ": not a regular file"));
  EXPECT_EQ(log.Lines().size(), 1u);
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
  bool ok = false;
  {
    testing_support::SmallDisk disk(16);
    ok = Files::WriteText(path, std::string(1000, 'x'));
  }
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

// Reads never wait on a FIFO and never size a buffer from a huge file.
TEST(Files, ReadsOnlyRegularFilesWithinTheLimit) {
  TempFolder f;
  std::filesystem::create_directories(f / "folder");
  f.Write("frame", std::string(676, 'x'));
  f.Write("long", std::string(677, 'x'));
  f.Write("empty", "");
  std::string error;
#ifndef __EMSCRIPTEN__  // the browser's in-memory file system makes no FIFOs and no sparse files
  ASSERT_EQ(::mkfifo((f / "pipe").c_str(), 0644), 0);
  {
    std::ofstream huge(f / "huge", std::ios::binary);  // 100 GB, sparse
  }
  std::filesystem::resize_file(f / "huge", 100ull << 30);

  alarm(60);  // a read that waits on the FIFO fails the test instead of hanging it
  EXPECT_FALSE(Files::ReadBytes(f / "pipe", Files::NO_LIMIT, &error));
  EXPECT_EQ(error, "not a regular file");
  EXPECT_FALSE(Files::ReadText(f / "huge", 64 << 20, &error));
  EXPECT_EQ(error, "107374182400 bytes, more than the limit of 67108864");
  alarm(0);
#endif
  EXPECT_FALSE(Files::ReadText(f / "folder", Files::NO_LIMIT, &error));
  EXPECT_EQ(error, "not a regular file");
  EXPECT_FALSE(Files::ReadBytes(f / "long", 676, &error));
  EXPECT_EQ(error, "677 bytes, more than the limit of 676");
  EXPECT_FALSE(Files::ReadBytes(f / "missing", 676, &error));
  EXPECT_EQ(error, "");
  EXPECT_EQ(Files::ReadBytes(f / "frame", 676)->size(), 676u);
  EXPECT_EQ(*Files::ReadText(f / "empty", 0), "");
}

TEST(Files, LeftoverTemporariesOfTheirOwnFormOnly) {
  TempFolder f;
  // The name a write gives its temporary file, seen just before it replaces the document.
  std::vector<std::string> temporaries;
  Files::SetChangeHook([&](const std::string&) {
    for (const auto& e : std::filesystem::directory_iterator(f.path()))
      if (Files::IsTemporaryName(e.path().filename().string())) temporaries.push_back(e.path().filename().string());
  });
  ASSERT_TRUE(Files::WriteText(f / "doc.story", "{}"));
  Files::SetChangeHook(nullptr);
  ASSERT_EQ(temporaries.size(), 1u);
  EXPECT_EQ(temporaries[0].rfind(".doc.story.tmp", 0), 0u) << temporaries[0];

  // The sweep on its own, and the listing that sweeps as it goes, over the same folder.
  for (const bool listing : {false, true}) {
    SCOPED_TRACE(listing ? "listing" : "sweep");
    TempFolder g;
    g.Write("doc.story", "{}");
    // Temporary names, as killed writes leave them.
    g.Write(".3f2a.character.tmp4242_0", "x");
    g.Write(".a.tmp1_17", "x");
    // Near misses, and things that are not regular files.
    const std::vector<std::string> kept = {"a.json.tmp1_2", ".a.json.tmp_2", ".a.json.tmp1_", ".a.json.tmp1_2x",
                                           ".tmp1_2", ".a.json.tmpx1_2", ".a.json", "b.json"};
    for (const std::string& name : kept) g.Write(name, "x");
    std::filesystem::create_directories(g / ".dir.tmp1_2");
    std::filesystem::create_symlink(g / "b.json", g / ".link.tmp1_2");
#ifndef __EMSCRIPTEN__  // the browser's in-memory file system makes no FIFOs
    ASSERT_EQ(::mkfifo((g / ".pipe.tmp1_2").c_str(), 0644), 0);
#endif

    LogCapture log;
    if (listing) {
      // Everything left is listed as ever, the link that is named like a leftover too.
      std::vector<std::string> names;
      for (const Files::Entry& e : Files::ListRemovingLeftovers(g.path(), "*")) names.push_back(e.name);
      std::vector<std::string> expected = kept;
      expected.push_back("doc.story");
      expected.push_back(".link.tmp1_2");
      std::sort(names.begin(), names.end());
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(names, expected);
      EXPECT_TRUE(Files::ListRemovingLeftovers(g / "missing", "*").empty());
    } else {
      EXPECT_EQ(Files::RemoveTemporaryLeftovers(g.path()), 2);
      EXPECT_EQ(Files::RemoveTemporaryLeftovers(g / "missing"), 0);
    }
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Removed the leftover temporary file " + (g / ".a.tmp1_17")));
    EXPECT_FALSE(g.Exists(".3f2a.character.tmp4242_0"));
    EXPECT_FALSE(g.Exists(".a.tmp1_17"));
    for (const std::string& name : kept) EXPECT_TRUE(g.Exists(name)) << name;
    EXPECT_TRUE(g.Exists("doc.story"));
    EXPECT_TRUE(std::filesystem::is_directory(g / ".dir.tmp1_2"));
    EXPECT_TRUE(std::filesystem::is_symlink(g / ".link.tmp1_2"));
#ifndef __EMSCRIPTEN__
    EXPECT_TRUE(std::filesystem::is_fifo(g / ".pipe.tmp1_2"));
#endif
  }
  EXPECT_TRUE(Files::IsTemporaryName(".b.json.tmp99_3"));
}

TEST(FilesMove, MovesARegularFileIntoNewFoldersKeepingItsTimeAndRefusesAFolder) {
  testing_support::TempFolder f;
  f.Write("a/doc.json", "{}");
  f.SetTime("a/doc.json", 5);
  ASSERT_TRUE(engine::Files::Move(f / "a/doc.json", f / "trash/x/a/doc.json"));
  EXPECT_FALSE(f.Exists("a/doc.json"));
  EXPECT_EQ(f.Read("trash/x/a/doc.json"), "{}");
  auto listed = engine::Files::List(f / "trash/x/a", "*.json");
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].createdNs, int64_t(1700000005) * 1000000000);

  std::filesystem::create_directories(f / "b/folder.json");
  engine::LogCapture log;
  EXPECT_FALSE(engine::Files::Move(f / "b/folder.json", f / "c/folder.json"));
  EXPECT_TRUE(f.Exists("b/folder.json"));

  auto folders = engine::Files::ListFolders(f.path());
  EXPECT_EQ(folders.size(), 3u);  // a, b, trash
  EXPECT_TRUE(engine::Files::DeleteFolder(f / "trash"));
  EXPECT_FALSE(f.Exists("trash"));
  EXPECT_TRUE(engine::Files::DeleteFolder(f / "trash"));  // already gone
}
