// The background writer: batches written in their order on the writer thread, a batch stopping
// at its first failure, the newest waiting batch replaced by one of the same files, results
// handed back on the main thread, and the bounded wait.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/BackgroundWriter.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "support/TempFolder.h"

namespace {

using engine::BackgroundWriter::File;
namespace Writer = engine::BackgroundWriter;
using testing_support::TempFolder;

File Text(const std::string& path, const std::string& text) { return {path, std::vector<uint8_t>(text.begin(), text.end())}; }

std::string Read(const std::string& path) { return engine::Files::ReadText(path).value_or("<none>"); }

// Records the files the writer replaces, in order; holds the writer before a file while shut.
class WriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "The browser build has no writer thread";
#endif
    engine::Files::SetChangeHook([this](const std::string& path) {
      std::unique_lock<std::mutex> lock(m_mutex);
      m_changed.push_back(path);
      m_gate.wait(lock, [this] { return m_open; });
    });
    Writer::SetThreaded(true);
  }
  void TearDown() override {
    Open();
    Writer::SetThreaded(false);
    engine::Files::SetChangeHook({});
  }
  void Shut() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_open = false;
  }
  void Open() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_open = true;
    }
    m_gate.notify_all();
  }
  std::vector<std::string> Changed() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_changed;
  }

  TempFolder m_folder;
  engine::LogCapture m_log;

 private:
  std::mutex m_mutex;
  std::condition_variable m_gate;
  bool m_open = true;
  std::vector<std::string> m_changed;
};

TEST_F(WriterTest, BatchesAreWrittenInTheirOrderAndAnsweredOnTheMainThread) {
  const std::string a1 = m_folder / "a1", a2 = m_folder / "a2", b = m_folder / "b";
  std::vector<std::string> answers;
  Shut();  // nothing can finish before the main thread has gone on
  EXPECT_TRUE(Writer::Submit({Text(a1, "1"), Text(a2, "2")}, [&](bool ok) { answers.push_back(ok ? "a" : "a failed"); }));
  EXPECT_TRUE(Writer::Submit({Text(b, "3")}, [&](bool ok) { answers.push_back(ok ? "b" : "b failed"); }));
  Writer::Deliver();
  EXPECT_TRUE(answers.empty());
  Open();
  EXPECT_TRUE(Writer::Drain(Writer::DRAIN_SECONDS));
  EXPECT_EQ(Changed(), (std::vector<std::string>{a1, a2, b}));
  EXPECT_EQ(answers, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Read(a2), "2");
}

TEST_F(WriterTest, ABatchStopsAtItsFirstFailureAndSaysSo) {
  m_folder.Write("plain", "a file where a folder should be");
  const std::string blocked = m_folder / "plain/frame", after = m_folder / "document", next = m_folder / "next";
  bool first = true, second = false;
  Writer::Submit({Text(blocked, "x"), Text(after, "names frame")}, [&](bool ok) { first = ok; });
  Writer::Submit({Text(next, "y")}, [&](bool ok) { second = ok; });
  Writer::Drain(Writer::DRAIN_SECONDS);
  EXPECT_FALSE(first);
  EXPECT_EQ(Read(after), "<none>");  // never written after what it names failed
  EXPECT_TRUE(second);                // the next batch goes on
  EXPECT_EQ(Read(next), "y");
  EXPECT_EQ(m_log.Count(engine::LogLevel::Error), 1);
}

// While the writer is busy, a child's quick strokes on one frame queue one write, not each.
TEST_F(WriterTest, TheNewestWaitingBatchOfTheSameFilesIsReplaced) {
  const std::string held = m_folder / "held", frame = m_folder / "frame", doc = m_folder / "doc";
  int answered = 0;
  auto count = [&](bool ok) { answered += ok; };
  Shut();
  Writer::Submit({Text(held, "busy")}, count);
  while (Changed().empty()) std::this_thread::yield();  // the writer holds it
  Writer::Submit({Text(frame, "stroke 1")}, count);
  Writer::Submit({Text(frame, "stroke 2")}, count);
  Writer::Submit({Text(frame, "stroke 3"), Text(doc, "named")}, count);  // other files: queued after
  Writer::Submit({Text(frame, "stroke 4"), Text(doc, "renamed")}, count);
  Open();
  Writer::Drain(Writer::DRAIN_SECONDS);
  EXPECT_EQ(Changed(), (std::vector<std::string>{held, frame, frame, doc}));
  EXPECT_EQ(Read(frame), "stroke 4");
  EXPECT_EQ(Read(doc), "renamed");
  EXPECT_EQ(answered, 5);  // every save hears that its content is on the disk
}

TEST_F(WriterTest, TheWaitIsBounded) {
  Shut();
  Writer::Submit({Text(m_folder / "slow", "disk")});
  EXPECT_FALSE(Writer::Drain(0.05));
  Open();
  EXPECT_TRUE(Writer::Drain(Writer::DRAIN_SECONDS));
}

// The writer stopped while the disk does not answer: what it had not started fails at once and
// is never written later, over what was saved since.
TEST_F(WriterTest, WhatAStuckWriterHadNotStartedFailsAndIsNeverWrittenLater) {
  const std::string held = m_folder / "held", doc = m_folder / "doc";
  std::vector<bool> answers;
  Shut();
  Writer::Submit({Text(held, "busy")});
  while (Changed().empty()) std::this_thread::yield();
  Writer::Submit({Text(doc, "old")}, [&](bool ok) { answers.push_back(ok); });
  Writer::SetThreaded(false, 0.05);
  EXPECT_EQ(answers, std::vector<bool>{false});
  Open();
  while (Read(held) != "busy") std::this_thread::yield();
  EXPECT_TRUE(Writer::Submit({Text(doc, "new")}));
  Writer::SetThreaded(true);
  Writer::Submit({Text(m_folder / "other", "x")});
  ASSERT_TRUE(Writer::Drain(Writer::DRAIN_SECONDS));
  EXPECT_EQ(Read(doc), "new");
}

TEST(WriterWithoutThread, WritesAtOnceAndAnswersAtOnce) {
  TempFolder folder;
  ASSERT_FALSE(Writer::Threaded());
  bool answer = false;
  EXPECT_TRUE(Writer::Submit({Text(folder / "now", "here")}, [&](bool ok) { answer = ok; }));
  EXPECT_TRUE(answer);
  EXPECT_EQ(Read(folder / "now"), "here");
  engine::LogCapture log;
  EXPECT_FALSE(Writer::Submit({Text(folder / "missing/folder/file", "x")}, [&](bool ok) { answer = ok; }));
  EXPECT_FALSE(answer);
}

}  // namespace
