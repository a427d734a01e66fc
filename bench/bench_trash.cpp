// The character library's trash, drawn at 1920 x 1080: the tap that opens it to its first drawn
// frame, and a frame while it is open, with 30 deletions in it and with 10,000 planted trash
// folders (only the newest 30 are kept, so both show 30 cards). The second argument draws into
// a real window instead of the offscreen surface (run under xvfb-run with GALLIUM_NOOP=1 for the
// CPU side of a GPU frame; skipped without a display). Counters: cpu_ms is the main thread's CPU
// time of the opening frame, cards the cards the trash shows.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <fstream>
#include <string>

#include "BenchApp.h"
#include "data/DataManager.h"
#include "data/FileFormat.h"
#include "data/StorageLayout.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "library/AssetBrowser.h"
#include "library/TrashMenu.h"
#include "shell/MenuManager.h"

namespace {

// The whole app on the character library, its trash holding `deleted` real deletions and
// `planted` trash folders written beside them afterwards.
class App {
 public:
  App(int deleted, int planted, bool window) : m_app(true, window) {
    data::DataManager& store = *data::DataManager::Instance;
    for (int i = 0; i < deleted; ++i) {
      data::CharacterPtr c = store.CreateNewCustomCharacter();
      c->name = "Deleted number " + std::to_string(i + 1);
      store.SaveCharacter(*c);
      store.DeleteCharacter(*c);
    }
    // After the deletions, whose purges would remove them.
    for (int i = 0; i < planted; ++i) Plant(data::Guid::NewGuid());
    for (int i = 0; i < 90; ++i) Tick();  // the main menu's intro
    Tap(shell::MenuManager::Instance->element()->FindDeep("CharactersButton"));
    for (int i = 0; i < 30; ++i) Tick();
  }

  void Tick() { m_app.engine().Tick(bench_support::DT); }
  // Taps the element; returns the wall and CPU seconds of the frame of the release.
  std::pair<double, double> Tap(engine::Element* element) {
    const engine::Vec2 at = element->WorldRect().center();
    m_app.engine().input().PointerDown(at);
    Tick();
    m_app.engine().input().PointerUp(at);
    const auto start = std::chrono::steady_clock::now();
    const double cpu = bench_support::ThreadCpuMs() / 1e3;
    Tick();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), bench_support::ThreadCpuMs() / 1e3 - cpu};
  }
  std::pair<double, double> OpenTrash() { return Tap(library::AssetBrowser::Instance->element()->FindDeep("TrashButton")); }
  void CloseTrash() {
    library::TrashMenu::Close();
    for (int i = 0; i < 3; ++i) Tick();
  }
  int Cards() const { return library::TrashMenu::Instance ? int(library::TrashMenu::Instance->Cards().size()) : 0; }

 private:
  // A trash folder as a deletion leaves it: the character's document and its first picture.
  static void Plant(const data::Guid& id) {
    const std::string folder = data::StorageLayout(engine::Files::DataPath()).TrashFolder() + "/" + id.ToString();
    const data::StorageLayout inside(folder);
    data::CharacterData c;
    c.guid = id;
    c.name = "Planted";
    for (int i = 0; i < 4; ++i) c.frames[size_t(i)] = data::DataManager::CharacterFrameName(id, i);
    engine::Files::CreateDirectory(inside.PictureFolder(data::DocumentKind::Character));
    std::ofstream(inside.DocumentPath(data::DocumentKind::Character, id), std::ios::binary) << data::FileFormat::Write(c);
    std::ofstream(inside.PicturePath(data::DocumentKind::Character, c.frames[0]), std::ios::binary)
        << std::string(size_t(data::FRAME_BYTES), '\x7f');
  }

  bench_support::App m_app;
};

void BM_OpenTrash(benchmark::State& state) {
  const bool window = state.range(2) != 0;
  if (!bench_support::CanOpenWindow(state, window)) return;
  App app(int(state.range(0)), int(state.range(1)), window);
  double cpu = 0;
  int cards = 0;
  for (auto _ : state) {
    const auto [wall, used] = app.OpenTrash();
    state.SetIterationTime(wall);
    cpu += used;
    cards = app.Cards();
    app.CloseTrash();
  }
  state.counters["cpu_ms"] = cpu / double(state.iterations()) * 1000;
  state.counters["cards"] = cards;
}

// The CPU column is the main thread's time of one frame.
void BM_TrashFrame(benchmark::State& state) {
  const bool window = state.range(2) != 0;
  if (!bench_support::CanOpenWindow(state, window)) return;
  App app(int(state.range(0)), int(state.range(1)), window);
  app.OpenTrash();
  for (int i = 0; i < 60; ++i) app.Tick();  // the opening spring settles
  for (auto _ : state) app.Tick();
  state.counters["cards"] = app.Cards();
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int window : {0, 1}) {
    b->Args({30, 0, window});
    b->Args({30, 10000, window});
  }
}

}  // namespace

BENCHMARK(BM_OpenTrash)
    ->Apply(Sizes)
    ->ArgNames({"deleted", "planted", "window"})
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrashFrame)->Apply(Sizes)->ArgNames({"deleted", "planted", "window"})->Unit(benchmark::kMillisecond)->MinTime(2);

BENCHMARK_MAIN();
