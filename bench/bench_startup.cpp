// Start-up cost of the asset store on a large user library, next to the cost of merely reading
// the same files into memory (the floor), with the store's peak memory. Errors logged while
// loading are counted: a library that did not load whole gives no ratio.
//
// Library: bench/LargeLibrary.h.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "LargeLibrary.h"
#include "data/DataManager.h"
#include "data/FileFormat.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"

using namespace data;
namespace fs = std::filesystem;
using namespace bench_library;

namespace {

std::string g_root;

struct Floor {
  size_t files = 0, bytes = 0;
};

// The floor: list the folders and read every file into memory, nothing else.
Floor ReadEverything(const std::string& root) {
  Floor floor;
  std::vector<std::string> held;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    auto text = engine::Files::ReadText(entry.path().string());
    if (!text) continue;
    floor.bytes += text->size();
    ++floor.files;
    held.push_back(std::move(*text));
  }
  benchmark::DoNotOptimize(held.data());
  return floor;
}

// A line of /proc/self/status in megabytes ("VmHWM:", the peak; "VmRSS:", now).
double StatusMegabytes(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const size_t n = std::char_traits<char>::length(key);
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0) return std::stod(line.substr(n)) / 1024.0;
  return 0;
}

// Starts a new peak at the memory held now, so that what came before (the floor's own copy of
// every file) is not counted: freed memory goes back to the system, then the peak is reset.
bool RestartPeak() {
  malloc_trim(0);
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.flush();
  return bool(clear);
}

PremadeCharacter Template(const std::string& name, const std::string& guid) {
  auto pic = [] { return engine::Texture::Create(13, 13, {200, 100, 50, 255}); };
  return {name, guid, pic(), pic(), pic(), pic()};
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_ReadFloor(benchmark::State& state) {
  Floor floor;
  for (auto _ : state) floor = ReadEverything(g_root);
  state.counters["files"] = double(floor.files);
  state.counters["MB"] = double(floor.bytes) / 1e6;
}

void BM_Startup(benchmark::State& state) {
  int errors = 0;
  std::string firstError;
  engine::Log::SetSink([&](engine::LogLevel level, const std::string& message) {
    if (level != engine::LogLevel::Error) return;
    if (errors++ == 0) firstError = message;
  });
  double floor = 1e9;
  for (int i = 0; i < 3; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    ReadEverything(g_root);
    floor = std::min(floor, Seconds(std::chrono::steady_clock::now() - t0));
  }
  const PremadeCharacter def = Template("Default", "");
  const std::vector<PremadeCharacter> cast = {Template("Hero", "11111111-2222-4333-8444-555555555555")};
  double total = 0, storePeak = 0, processPeak = 0;
  size_t records = 0;
  bool whole = true, peakKnown = true;
  for (auto _ : state) {
    peakKnown = RestartPeak() && peakKnown;
    const double before = StatusMegabytes("VmRSS:");
    auto t0 = std::chrono::steady_clock::now();
    DataManager* dm = DataManager::Create(def, cast);
    const double t = Seconds(std::chrono::steady_clock::now() - t0);
    state.SetIterationTime(t);
    total += t;
    const double peak = StatusMegabytes("VmHWM:");
    storePeak = std::max(storePeak, peak - before);
    processPeak = std::max(processPeak, peak);
    records = DataManager::storyTable.size() + DataManager::sceneTable.size() + dm->textureTable.size();
    whole = whole && dm->customCharacters.size() == size_t(kCharacters) && dm->sortedBGList.size() == size_t(kBackgrounds) &&
            DataManager::storyTable.size() == size_t(kStories) &&
            DataManager::sceneTable.size() == size_t(kStories * kScenesPerStory);
    DataManager::DestroyInstance();
  }
  engine::Log::SetSink(nullptr);
  if (errors > 0 || !whole) {
    // A ratio over a library that did not load whole measures the wrong thing.
    state.SkipWithError((std::to_string(errors) + " errors over " + std::to_string(state.iterations()) + " loads, library " +
                         (whole ? "whole" : "not whole") +
                         (firstError.empty() ? "" : "; first: " + firstError))
                            .c_str());
    return;
  }
  const double startup = total / double(state.iterations());
  state.counters["startup_ms"] = startup * 1e3;
  state.counters["floor_ms"] = floor * 1e3;
  state.counters["ratio"] = startup / floor;
  state.counters["errors"] = errors;
  // The store's own peak above what the process held before it loaded; and the process's peak
  // over that load (both without the floor's copy of the files, when the peak could be reset).
  if (peakKnown) state.counters["store_peak_MB"] = storePeak;
  state.counters["peak_MB"] = processPeak;
  state.counters["records"] = double(records);
}

// What the start-up sweep for temporary files a killed save left costs beyond the listings that
// find the documents (they sweep their folders as they go): a listing of the picture folders.
void BM_LeftoverSweep(benchmark::State& state) {
  const char* folders[] = {"myCharacters/images", "myBackgrounds/tiles/images"};
  for (auto _ : state)
    for (const char* folder : folders) benchmark::DoNotOptimize(engine::Files::RemoveTemporaryLeftovers(g_root + "/" + folder));
}

}  // namespace

BENCHMARK(BM_LeftoverSweep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFloor)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Startup)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

int main(int argc, char** argv) {
  g_root = (fs::temp_directory_path() / ("storystage-bench-" + std::to_string(::getpid()))).string();
  Generate(g_root);
  engine::Files::SetDataPath(g_root);
  engine::Resources::SetRoot(STORYSTAGE_RESOURCES_DIR);  // the built-in backgrounds and sounds
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove_all(g_root, ec);
  return 0;
}
