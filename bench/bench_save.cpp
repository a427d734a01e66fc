// Cost of the saves the editors make at every step a child counts as done: one character
// (its four frame files, then its document, each flushed to disk and renamed into place) and
// one three-frame tile. The folder is the system's temporary folder; on a RAM-backed one the
// flushes cost nothing and the figure is a floor.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "BenchApp.h"
#include "data/DataManager.h"
#include "engine/Files.h"
#include "engine/Log.h"

using namespace data;
namespace fs = std::filesystem;

namespace {

PremadeCharacter Template(const std::string& name, const std::string& guid) {
  auto pic = [] { return engine::Texture::Create(13, 13, {200, 100, 50, 255}); };
  return {name, guid, pic(), pic(), pic(), pic()};
}

DataManager& Store() {
  engine::Log::SetSink([](engine::LogLevel, const std::string&) {});
  return *DataManager::Create(Template("Default", ""), {});
}

void BM_SaveCharacter(benchmark::State& state) {
  DataManager& dm = Store();
  CharacterPtr c = dm.CreateNewCustomCharacter();
  int stroke = 0;
  for (auto _ : state) {
    dm.GetTexture(c->frames[0])->SetPixel(stroke % 13, 0, {uint8_t(stroke), 0, 0, 255});  // a stroke
    ++stroke;
    if (!dm.SaveCharacter(*c)) state.SkipWithError("save failed");
  }
  bench_support::ReportSaveWrites(state, [&] { return dm.SaveCharacter(*c); });
  DataManager::DestroyInstance();
  engine::Log::SetSink(nullptr);
}

void BM_SaveTile(benchmark::State& state) {
  DataManager& dm = Store();
  TilePtr tile = dm.CreateNewTile();
  dm.CreateNewTileFrame(*tile);
  dm.CreateNewTileFrame(*tile);
  for (auto _ : state)
    if (!dm.SaveTile(tile)) state.SkipWithError("save failed");
  bench_support::ReportSaveWrites(state, [&] { return dm.SaveTile(tile); });
  DataManager::DestroyInstance();
  engine::Log::SetSink(nullptr);
}

}  // namespace

BENCHMARK(BM_SaveCharacter)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_SaveTile)->Unit(benchmark::kMillisecond)->MinTime(1.0);

int main(int argc, char** argv) {
  const fs::path root = fs::temp_directory_path() / ("storystage-bench-save-" + std::to_string(::getpid()));
  engine::Files::SetDataPath(root.string());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove_all(root, ec);
  return 0;
}
