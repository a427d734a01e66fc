// Recorded sounds: from the record tap to capturing, the bytes a recorded second takes on the
// disk, and the memory 30 recorded sounds of ten seconds hold once loaded. SDL's disk audio
// driver stands in for the microphone (no microphone is needed; a real one opens in about the
// same time on PulseAudio, more on a first ask in a browser). Counters: open_ms is the tap until
// the device runs, first_samples_ms until the first samples came; bytes_per_second the sound's
// two files over its length; MB the heap the 30 sounds add to the store as loaded (/0) and once
// each has played (/1, on the dummy device), which holds them in the mixer's format until the
// device rests after a silence.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <vector>

#include "BenchApp.h"
#include "data/DataManager.h"
#include "data/FileFormat.h"
#include "data/SoundFormat.h"
#include "engine/Audio.h"
#include "engine/Microphone.h"
#include "recorder/RecorderMenu.h"

namespace {

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

std::vector<int16_t> Voice(size_t n) {
  std::vector<int16_t> out(n);
  uint32_t x = 12345;
  for (size_t i = 0; i < n; ++i) {
    x = x * 1664525u + 1013904223u;
    out[i] = int16_t(int(x >> 16) % 16000 - 8000);
  }
  return out;
}

void BM_RecordTapToCapturing(benchmark::State& state) {
  const std::string in = (std::filesystem::temp_directory_path() / "storystage-bench-microphone.raw").string();
  {
    std::vector<int16_t> heard = Voice(16000);
    std::ofstream file(in, std::ios::binary);
    file.write(reinterpret_cast<const char*>(heard.data()), std::streamsize(heard.size() * 2));
  }
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILEIN", in.c_str(), 1);
  setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  bench_support::App app(false);
  recorder::RecorderMenu::Show(nullptr);
  for (int i = 0; i < 30; ++i) app.engine().Tick(bench_support::DT);
  recorder::RecorderMenu* menu = recorder::RecorderMenu::Instance;
  if (!menu) return state.SkipWithError("no recorder");
  double open = 0, first = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    menu->Toggle();
    const auto t1 = std::chrono::steady_clock::now();
    if (menu->state() != recorder::RecorderMenu::State::Recording) return state.SkipWithError("did not record");
    while (menu->take().empty()) app.engine().Tick(bench_support::DT);
    const auto t2 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    open += Ms(t1 - t0);
    first += Ms(t2 - t0);
    menu->Toggle();
    menu->TryAgain();
  }
  state.counters["open_ms"] = open / double(state.iterations());
  state.counters["first_samples_ms"] = first / double(state.iterations());
  std::filesystem::remove(in);
}
BENCHMARK(BM_RecordTapToCapturing)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_BytesPerRecordedSecond(benchmark::State& state) {
  bench_support::App app(false);
  data::DataManager* store = data::DataManager::Instance;
  double bytesPerSecond = 0;
  for (auto _ : state) {
    data::SoundPtr sound = store->CreateSound(Voice(size_t(data::SOUND_RATE) * data::MAX_SOUND_SECONDS));
    engine::BackgroundWriter::Drain(5);
    const std::string folder = engine::Files::Join(engine::Files::DataPath(), "mySounds");
    const auto bytes = std::filesystem::file_size(engine::Files::Join(folder, sound->guid.ToString() + ".wav")) +
                       std::filesystem::file_size(engine::Files::Join(folder, sound->guid.ToString() + ".sound"));
    bytesPerSecond = double(bytes) / data::MAX_SOUND_SECONDS;
  }
  state.counters["bytes_per_second"] = bytesPerSecond;
}
BENCHMARK(BM_BytesPerRecordedSecond)->Iterations(3)->Unit(benchmark::kMillisecond);

// The heap 30 ten-second sounds add to the store as it loads them.
void BM_ThirtySoundsLoaded(benchmark::State& state) {
  const bool decoded = state.range(0) != 0;
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (decoded) engine::Audio::Init();
  bench_support::App app(false);
  data::DataManager* store = data::DataManager::Instance;
  for (int i = 0; i < 30; ++i) store->CreateSound(Voice(size_t(data::SOUND_RATE) * data::MAX_SOUND_SECONDS));
  engine::BackgroundWriter::Drain(5);
  const data::PremadeCharacter def{"Default", "", engine::Texture::Create(13, 13), engine::Texture::Create(13, 13),
                                   engine::Texture::Create(13, 13), engine::Texture::Create(13, 13)};
  const std::string folder = engine::Files::Join(engine::Files::DataPath(), "mySounds");
  // The heap a store load leaves held, its tables kept.
  auto load = [&] {
    data::DataManager::DestroyInstance();
    malloc_trim(0);
    const size_t before = mallinfo2().uordblks;
    data::DataManager::Create(def, {});
    return double(mallinfo2().uordblks - before);
  };
  double mb = 0;
  size_t loaded = 0;
  for (auto _ : state) {
    double with = load();
    loaded = data::DataManager::Instance->sortedSoundList.size();
    if (decoded) {  // each played once: decoded for the mixer until the device rests
      const size_t before = mallinfo2().uordblks;
      for (auto& [id, audio] : data::DataManager::Instance->soundAudio) audio.clip->chunk();
      with += double(mallinfo2().uordblks - before);
    }
    std::filesystem::rename(folder, folder + "-away");
    const double without = load();
    std::filesystem::rename(folder + "-away", folder);
    mb = (with - without) / 1e6;
  }
  state.counters["sounds"] = double(loaded);
  state.counters["MB"] = mb;
  if (decoded) engine::Audio::Shutdown();
}
BENCHMARK(BM_ThirtySoundsLoaded)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
