// Backing up and restoring the large library (bench/LargeLibrary.h) through a story file, next
// to the floor of merely reading the library's files into memory, with the extra memory each
// takes (goals: 2x the floor or less, 64 MB or less); and the size of one 4-character story's
// file.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "LargeLibrary.h"
#include "engine/BackgroundWriter.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "storyfiles/StoryFile.h"

using namespace data;
using namespace bench_library;

namespace {

std::string g_root, g_backup;

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The floor: list the folders and read every file into memory, nothing else.
double ReadFloor(const std::string& root) {
  double best = 1e9;
  for (int i = 0; i < 3; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    std::vector<std::string> held;
    for (const auto& entry : fs::recursive_directory_iterator(root))
      if (entry.is_regular_file())
        if (auto text = engine::Files::ReadText(entry.path().string())) held.push_back(std::move(*text));
    benchmark::DoNotOptimize(held.data());
    best = std::min(best, Seconds(std::chrono::steady_clock::now() - t0));
  }
  return best;
}

// Every file of the library written as the store writes it (atomic, each flushed; or flushed
// once at the end, as an import writes), into an empty folder.
double WriteFloor(const std::string& root, engine::Files::Flush flush) {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file())
      if (auto bytes = engine::Files::ReadBytes(entry.path().string()))
        files.emplace_back(fs::relative(entry.path(), root).string(), std::move(*bytes));
  const std::string to = root + "-written";
  fs::remove_all(to);
  const auto t0 = std::chrono::steady_clock::now();
  for (const auto& [relative, bytes] : files) {
    const fs::path path = fs::path(to) / relative;
    engine::Files::CreateDirectory(path.parent_path().string());
    engine::Files::WriteBytes(path.string(), bytes, flush);
  }
  engine::Files::FlushAll(to);
  const double t = Seconds(std::chrono::steady_clock::now() - t0);
  fs::remove_all(to);
  return t;
}

double StatusMegabytes(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const size_t n = std::char_traits<char>::length(key);
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0) return std::stod(line.substr(n)) / 1024.0;
  return 0;
}

// A new peak from the memory held now (see bench_startup).
void RestartPeak() {
  malloc_trim(0);
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
}

PremadeCharacter Template(const std::string& name, const std::string& guid) {
  auto pic = [] { return engine::Texture::Create(13, 13, {200, 100, 50, 255}); };
  return {name, guid, pic(), pic(), pic(), pic()};
}

DataManager& Store() {
  return *DataManager::Create(Template("Default", ""), {Template("Hero", "11111111-2222-4333-8444-555555555555")});
}

void BM_Backup(benchmark::State& state) {
  const double floor = ReadFloor(g_root);
  engine::Files::SetDataPath(g_root);
  DataManager& dm = Store();
  double total = 0, extra = 0;
  bool written = true;
  for (auto _ : state) {
    RestartPeak();
    const double before = StatusMegabytes("VmRSS:");
    const auto t0 = std::chrono::steady_clock::now();
    auto task = storyfiles::ExportLibrary(dm, g_backup);
    written = storyfiles::RunToEnd(*task).refusal == storyfiles::Refusal::None && written;
    const double t = Seconds(std::chrono::steady_clock::now() - t0);
    state.SetIterationTime(t);
    total += t;
    extra = std::max(extra, StatusMegabytes("VmHWM:") - before);
  }
  DataManager::DestroyInstance();
  if (!written) return state.SkipWithError("the backup was not written");
  state.counters["backup_ms"] = total / double(state.iterations()) * 1e3;
  state.counters["floor_ms"] = floor * 1e3;
  state.counters["ratio"] = total / double(state.iterations()) / floor;
  state.counters["extra_MB"] = extra;
  state.counters["file_MB"] = double(fs::file_size(g_backup)) / 1e6;
}

void BM_Restore(benchmark::State& state) {
  const double floor = ReadFloor(g_root);
  const double writeFloor = WriteFloor(g_root, engine::Files::Flush::Now);
  const double createFloor = WriteFloor(g_root, engine::Files::Flush::Later);
  double total = 0, extra = 0, held = 0;
  bool whole = true;
  std::string why;
  for (auto _ : state) {
    const std::string empty = g_root + "-restored";
    fs::remove_all(empty);
    engine::Files::SetDataPath(empty);
    DataManager& dm = Store();
    RestartPeak();
    const double before = StatusMegabytes("VmRSS:");
    const auto t0 = std::chrono::steady_clock::now();
    auto task = storyfiles::Import(dm, g_backup);
    const storyfiles::Report report = storyfiles::RunToEnd(*task);
    const double t = Seconds(std::chrono::steady_clock::now() - t0);
    state.SetIterationTime(t);
    total += t;
    extra = std::max(extra, StatusMegabytes("VmHWM:") - before);
    task.reset();
    malloc_trim(0);
    held = std::max(held, StatusMegabytes("VmRSS:") - before);
    if (report.refusal != storyfiles::Refusal::None || dm.customCharacters.size() != size_t(kCharacters) ||
        DataManager::storyTable.size() != size_t(kStories)) {
      whole = false;
      why = report.detail + ", " + std::to_string(dm.customCharacters.size()) + " characters, " +
            std::to_string(DataManager::storyTable.size()) + " stories";
    }
    DataManager::DestroyInstance();
    fs::remove_all(empty);
  }
  if (!whole) return state.SkipWithError(("the library did not come back whole: " + why).c_str());
  state.counters["restore_ms"] = total / double(state.iterations()) * 1e3;
  state.counters["floor_ms"] = floor * 1e3;
  state.counters["ratio"] = total / double(state.iterations()) / floor;
  // What writing the same files costs on their own: each flushed as a save does, and flushed
  // once as the import does (the file system's cost of making them); the restore against
  // reading and making them.
  state.counters["write_floor_ms"] = writeFloor * 1e3;
  state.counters["create_floor_ms"] = createFloor * 1e3;
  state.counters["ratio_read_create"] = total / double(state.iterations()) / (floor + createFloor);
  // The peak above the empty store, and what the restored store still holds (its tables, and the
  // text of every document it wrote): the import's own extra is the difference.
  state.counters["extra_MB"] = extra;
  state.counters["store_holds_MB"] = held;
}

void BM_StoryFileSize(benchmark::State& state) {
  engine::Files::SetDataPath(g_root);
  DataManager& dm = Store();
  const StoryPtr story = dm.sortedStoryList.front();
  const std::string path = g_root + "-story.storystage";
  for (auto _ : state) {
    auto task = storyfiles::ExportStory(dm, *story, path);
    storyfiles::RunToEnd(*task);
  }
  state.counters["characters"] = double(story->characters.size());
  state.counters["scenes"] = double(story->scenes.size());
  state.counters["file_KB"] = double(fs::file_size(path)) / 1e3;
  DataManager::DestroyInstance();
  fs::remove(path);
}

}  // namespace

BENCHMARK(BM_Backup)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_Restore)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_StoryFileSize)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
  g_root = (fs::temp_directory_path() / ("storystage-bench-files-" + std::to_string(::getpid()))).string();
  g_backup = g_root + "-backup.storystage";
  Generate(g_root);
  engine::Resources::SetRoot(STORYSTAGE_RESOURCES_DIR);
  engine::Log::SetSink([](engine::LogLevel, const std::string&) {});
  engine::BackgroundWriter::SetThreaded(true);  // as in the app's window
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove_all(g_root, ec);
  fs::remove(g_backup, ec);
  return 0;
}
