#pragma once
// Temporary folders for tests: one fresh folder, and a temporary private data folder with a
// temporary resources root for the storage tests; all removed again when the helper goes away.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/Files.h"
#include "engine/Resources.h"

namespace testing_support {

// A fresh folder under the system temp folder, removed (with its content) on destruction.
class TempFolder {
 public:
  explicit TempFolder(const std::string& tag = "storystage") {
    static int counter = 0;
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
      m_path = base / (tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
      std::error_code ec;
      if (std::filesystem::create_directory(m_path, ec)) break;
    }
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string path() const { return m_path.string(); }
  std::string operator/(const std::string& relative) const { return (m_path / relative).string(); }

  // Writes a file (creating its folders) without going through the code under test.
  void Write(const std::string& relative, const std::string& content) const {
    auto full = m_path / relative;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(content.data(), std::streamsize(content.size()));
  }
  void Write(const std::string& relative, const std::vector<uint8_t>& bytes) const {
    Write(relative, std::string(bytes.begin(), bytes.end()));
  }
  std::string Read(const std::string& relative) const {
    std::ifstream in(m_path / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool Exists(const std::string& relative) const { return std::filesystem::exists(m_path / relative); }

  // Sets a file's modification time (its listing time) to 1700000000 + `seconds` since the epoch.
  void SetTime(const std::string& relative, int seconds) const {
    struct timespec times[2];
    times[0].tv_sec = times[1].tv_sec = 1700000000 + seconds;
    times[0].tv_nsec = times[1].tv_nsec = 0;
    ::utimensat(AT_FDCWD, (m_path / relative).c_str(), times, 0);
  }

  // Number of regular files directly in a folder.
  int CountFiles(const std::string& relative) const {
    int n = 0;
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(m_path / relative, ec))
      if (e.is_regular_file()) ++n;
    return n;
  }

 private:
  std::filesystem::path m_path;
};

// Points the private data folder and the resources root at temporary folders for one test,
// and restores the previous ones afterwards.
class TempStorage {
 public:
  TempStorage() : m_data("storystage-data"), m_resources("storystage-res") {
    m_oldData = engine::Files::DataPath();
    m_oldRoot = engine::Resources::Root();
    engine::Files::SetDataPath(m_data.path());
    engine::Resources::SetRoot(m_resources.path());
  }
  ~TempStorage() {
    engine::Files::SetDataPath(m_oldData);
    engine::Resources::SetRoot(m_oldRoot);
  }
  const TempFolder& data() const { return m_data; }
  const TempFolder& resources() const { return m_resources; }
  // Resources are indexed once per root; tests that add resources after a lookup re-index.
  void ReindexResources() const { engine::Resources::SetRoot(m_resources.path()); }

 private:
  TempFolder m_data;
  TempFolder m_resources;
  std::string m_oldData, m_oldRoot;
};

}  // namespace testing_support

// The storage tests' own namespace knows them too.
namespace testing_data {
using testing_support::TempFolder;
using testing_support::TempStorage;
}  // namespace testing_data
