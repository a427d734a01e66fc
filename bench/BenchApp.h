#pragma once
// The whole app for a benchmark: the engine (offscreen, or in a window), a throwaway data
// folder, the real resources, the asset store and the screens, logging silenced; and the
// small builders the benchmarks share.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "content/AppContent.h"
#include "engine/BackgroundWriter.h"
#include "data/DataManager.h"
#include "engine/App.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace bench_support {

constexpr float DT = 1.0f / 60.0f;
constexpr double FRAME_BUDGET_MS = 1000.0 / 60.0;

class App {
 public:
  // `draw`: every frame is drawn; `window`: into a real window (needs a display) instead of
  // the offscreen software surface.
  explicit App(bool draw = true, bool window = false) {
    std::string pattern = (std::filesystem::temp_directory_path() / "storystage-bench-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    // Never the user's own library: without a scratch folder there is nothing to measure.
    if (!mkdtemp(buf.data())) throw std::runtime_error("no scratch data folder under " + pattern);
    m_dataPath = buf.data();
    engine::Files::SetDataPath(m_dataPath);
    engine::Resources::SetRoot(STORYSTAGE_RESOURCES_DIR);
    engine::Log::SetSink([](engine::LogLevel, const std::string&) {});
    engine::EngineOptions options;
    options.headless = !window;
    options.windowWidth = 1920;
    options.windowHeight = 1080;
    options.drawEveryFrame = draw;
    options.audio = false;
    m_engine = std::make_unique<engine::Engine>(options);
    engine::App::SetActiveScreenGroup(data::DataManager::SCENE_MAIN_MENU);
    content::StartApp();
    m_engine->Tick(DT);
  }
  ~App() {
    m_engine.reset();
    data::DataManager::DestroyInstance();
    engine::App::SetScreenGroupLoader(nullptr);
    engine::Log::SetSink({});
    std::error_code ec;
    if (!m_dataPath.empty()) std::filesystem::remove_all(m_dataPath, ec);
  }
  App(const App&) = delete;
  App& operator=(const App&) = delete;
  engine::Engine& engine() { return *m_engine; }

 private:
  std::string m_dataPath;
  std::unique_ptr<engine::Engine> m_engine;
};

// CPU time of the calling (main) thread: a windowed frame also waits for the display, which
// costs no CPU.
inline double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

inline bool HasDisplay() { return getenv("DISPLAY") != nullptr; }

// False, skipping the benchmark, for a window variant without a display.
inline bool CanOpenWindow(benchmark::State& state, bool window) {
  if (window && !HasDisplay()) {
    state.SkipWithError("no display for the window variant");
    return false;
  }
  return true;
}

// The built-in background with the most animated cells.
inline data::Guid AnimatedBackground() {
  auto* store = data::DataManager::Instance;
  data::Guid best = store->PremadeBackgrounds[0]->guid;
  size_t bestCount = 0;
  for (auto& bg : store->PremadeBackgrounds) {
    size_t count = 0;
    for (auto& id : bg->drawnTiles) {
      auto it = store->tileTable.find(id);
      if (it != store->tileTable.end() && it->second->frames.size() > 1) ++count;
    }
    if (count > bestCount) bestCount = count, best = bg->guid;
  }
  return best;
}

// Saves once more, after the timed loop, and reports what that save wrote under the data
// folder: the files it created or replaced and their bytes. Every file is written to a
// temporary name and renamed into place, so a file written has a new inode and change time (its
// modification time is carried over and tells nothing). A failed save skips the benchmark.
template <class Save>
void ReportSaveWrites(benchmark::State& state, Save save) {
  namespace fs = std::filesystem;
  auto inodes = [] {
    std::map<std::string, std::pair<ino_t, int64_t>> found;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(engine::Files::DataPath(), ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
      if (struct stat st; it->is_regular_file(ec) && ::stat(it->path().c_str(), &st) == 0) found[it->path().string()] = {st.st_ino, int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
    return found;
  };
  const auto before = inodes();
  if (!save()) state.SkipWithError("save failed");
  // In a window the writer thread writes it.
  if (!engine::BackgroundWriter::Drain(engine::BackgroundWriter::DRAIN_SECONDS)) state.SkipWithError("save stuck");
  int files = 0;
  uintmax_t bytes = 0;
  for (const auto& [path, inode] : inodes())
    if (auto it = before.find(path); it == before.end() || it->second != inode) {
      std::error_code ec;
      ++files;
      bytes += fs::file_size(path, ec);
    }
  state.counters["files"] = files;
  state.counters["bytes"] = double(bytes);
}

// A command of kind `f` with its default arguments, nested in `parent` (empty: top level).
inline data::CommandData Command(data::CommandFunction f, data::Guid parent = {}) {
  data::CommandData c;
  c.id = data::Guid::NewGuid();
  c.parent = parent;
  c.function = f;
  c.InitArguments();
  return c;
}

}  // namespace bench_support
