// What the background editor's save costs, whole and in its parts: the editor's Save (a redraw
// of the canvas, the grid copied with cells outside the tile set emptied, the document written
// as JSON, then written atomically: a temporary file flushed to disk, renamed over the old one,
// the folder flushed), the redraw alone, the JSON alone, the atomic write alone and its steps
// timed one by one, each after a cell was painted. Also the editor's frame without a press
// (its buttons; a finished step, not a comparison, asks for a save). The data folder is the system's
// temporary folder unless STORYSTAGE_BENCH_DIR names another.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchApp.h"
#include "content/AppContent.h"
#include "data/DataManager.h"
#include "data/FileFormat.h"
#include "draw/BackgroundEditor.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace fs = std::filesystem;

namespace {

// The whole app headless, the background editor open on a user copy of a built-in background
// with every cell painted.
struct OpenEditor {
  std::unique_ptr<engine::Engine> engine;
  draw::BackgroundEditor* editor = nullptr;
  data::BackgroundPtr bg;

  OpenEditor() {
    engine::Log::SetSink([](engine::LogLevel, const std::string&) {});
    engine::EngineOptions options;
    options.headless = true;
    options.drawEveryFrame = false;
    options.audio = false;
    engine = std::make_unique<engine::Engine>(options);
    content::StartApp();
    engine->Tick(1.0f / 60);
    data::DataManager* store = data::DataManager::Instance;
    bg = store->DuplicateBackground(*store->PremadeBackgrounds[0]);
    for (size_t i = 0; i < bg->drawnTiles.size(); ++i) bg->drawnTiles[i] = bg->tileset[i % bg->tileset.size()];
    draw::BackgroundEditor::Show(bg->guid);
    engine->Tick(1.0f / 60);
    editor = draw::BackgroundEditor::Instance;
  }
  ~OpenEditor() {
    engine.reset();
    engine::ResetAppState();
    engine::Log::SetSink(nullptr);
  }
};

// Each save after a change, as in the editor: one cell painted with another tile in turn.
void BM_BackgroundSave(benchmark::State& state) {
  OpenEditor app;
  int step = 0;
  auto paint = [&] {
    app.editor->TileMap()->SetTile(0, 0, app.bg->tileset[size_t(++step) % app.bg->tileset.size()]);
  };
  for (auto _ : state) {
    paint();
    if (!app.editor->Save()) state.SkipWithError("save failed");
  }
  bench_support::ReportSaveWrites(state, [&] {
    paint();
    return app.editor->Save();
  });
}

void BM_CanvasRedraw(benchmark::State& state) {
  OpenEditor app;
  for (auto _ : state) app.editor->TileMap()->Apply();
}

void BM_BackgroundJson(benchmark::State& state) {
  OpenEditor app;
  size_t bytes = 0;
  for (auto _ : state) {
    std::string text = data::FileFormat::Write(*app.bg);
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.counters["bytes"] = double(bytes);
}

void BM_AtomicWrite(benchmark::State& state) {
  OpenEditor app;
  const std::string text = data::FileFormat::Write(*app.bg);
  const std::string path = engine::Files::Join(data::DataManager::Instance->backgroundFolderPath, "bench.json");
  for (auto _ : state)
    if (!engine::Files::WriteText(path, text)) state.SkipWithError("write failed");
}

// The atomic write's steps one by one, timed: create and write the temporary file, flush it,
// rename it over the old file, flush the folder (as engine::Files does them).
void BM_AtomicWriteSteps(benchmark::State& state) {
  OpenEditor app;
  const std::string text = data::FileFormat::Write(*app.bg);
  const std::string folder = data::DataManager::Instance->backgroundFolderPath;
  const std::string path = engine::Files::Join(folder, "bench.json"), temp = engine::Files::Join(folder, ".bench.tmp");
  using Clock = std::chrono::steady_clock;
  double write = 0, flushFile = 0, rename = 0, flushFolder = 0;
  auto since = [](Clock::time_point& t) {
    const Clock::time_point now = Clock::now();
    const double us = std::chrono::duration<double, std::micro>(now - t).count();
    t = now;
    return us;
  };
  for (auto _ : state) {
    Clock::time_point t = Clock::now();
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, text.data(), text.size()) != ssize_t(text.size())) state.SkipWithError("write failed");
    write += since(t);
    ::fsync(fd);
    ::close(fd);
    flushFile += since(t);
    ::rename(temp.c_str(), path.c_str());
    rename += since(t);
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::fsync(dirFd);
    ::close(dirFd);
    flushFolder += since(t);
  }
  const double n = double(state.iterations());
  state.counters["write_us"] = write / n;
  state.counters["flush_file_us"] = flushFile / n;
  state.counters["rename_us"] = rename / n;
  state.counters["flush_folder_us"] = flushFolder / n;
}

void BM_FrameWithoutPress(benchmark::State& state) {
  OpenEditor app;
  for (auto _ : state) app.editor->Update(1.0f / 60);
}

}  // namespace

BENCHMARK(BM_BackgroundSave)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_CanvasRedraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BackgroundJson)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AtomicWrite)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_AtomicWriteSteps)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_FrameWithoutPress)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  const char* dir = std::getenv("STORYSTAGE_BENCH_DIR");
  const fs::path base = dir && *dir ? fs::path(dir) : fs::temp_directory_path();
  const fs::path root = base / ("storystage-bench-draw-bg-" + std::to_string(::getpid()));
  engine::Files::SetDataPath(root.string());
  engine::Resources::SetRoot(STORYSTAGE_RESOURCES_DIR);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove_all(root, ec);
  return 0;
}
