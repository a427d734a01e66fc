// The scene editor under a finger: one frame while a character is dragged across the grid of
// the most animated built-in background (the other three placed), as logic alone and drawn
// through the app's window renderer (run under Xvfb with GALLIUM_NOOP=1 for the CPU side of a
// GPU frame); and one drop with its save, each of the four characters holding a 300-block
// program (60 Repeats, nested three deep), against the 5 ms a drop may cost.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <time.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "BenchApp.h"
#include "data/DataManager.h"
#include "staging/SceneEditor.h"

namespace {

using bench_support::AnimatedBackground;
using bench_support::App;
using bench_support::Command;
using bench_support::DT;
using bench_support::FRAME_BUDGET_MS;

// 20 groups of three nested Repeats with four blocks in each: 300 blocks, 60 of them Repeats.
std::vector<data::CommandData> BigProgram() {
  std::vector<data::CommandData> list;
  for (int g = 0; g < 20; ++g) {
    data::Guid parent;
    for (int depth = 0; depth < 3; ++depth) {
      list.push_back(Command(data::CommandFunction::Repeat, parent));
      parent = list.back().id;
      list.push_back(Command(data::CommandFunction::Move, parent));
      list.push_back(Command(data::CommandFunction::Say, parent));
      list.back().stringArgs.Set("Text", "Hello there, friend!");
      list.push_back(Command(data::CommandFunction::WaitForTime, parent));
      list.push_back(Command(data::CommandFunction::Emote, parent));
    }
  }
  return list;
}

staging::SceneEditor* OpenBusyScene() {
  auto* store = data::DataManager::Instance;
  auto story = std::make_shared<data::StoryData>();
  story->guid = data::Guid::NewGuid();
  story->name = "Busy";
  auto scene = store->CreateNewScene();
  scene->background = AnimatedBackground();
  for (int i = 0; i < 4; ++i) {
    const data::Guid id = store->premadeCharacterList[size_t(i)];
    story->characters.push_back(id);
    data::ActorData actor;
    actor.startX = 2 + 3 * i;
    actor.startY = 3 + 2 * i;
    actor.inScene = i < 3;
    actor.commands = BigProgram();
    scene->actorData.Set(id, actor);
  }
  story->scenes = {scene->guid};
  store->SaveStory(story);
  staging::SceneEditor::Show(story, scene);
  return staging::SceneEditor::Instance;
}

engine::Vec2 CellPoint(engine::Element* grid, int x, int y) {
  const engine::Rect r = grid->rect();
  return grid->LocalToScreen({r.x + (float(x) + 0.5f) * r.width / 13, r.y + (float(y) + 0.5f) * r.height / 13});
}

// Argument 0: the frame's logic alone; 1: drawn in a window (needs a display).
void BM_SceneEditorDragFrame(benchmark::State& state) {
  const bool window = state.range(0) != 0;
  if (window && !bench_support::HasDisplay()) {
    state.SkipWithError("no display: run under xvfb-run with GALLIUM_NOOP=1");
    return;
  }
  App app(window, window);
  staging::SceneEditor* editor = OpenBusyScene();
  engine::Element* grid = editor ? editor->element()->FindDeep("Grid") : nullptr;
  engine::Element* slot = editor ? editor->element()->FindDeep("Slot3") : nullptr;
  if (!grid || !slot) {
    state.SkipWithError("no scene editor");
    return;
  }
  engine::Input& input = app.engine().input();
  const engine::Vec2 from = slot->WorldRect().center();
  input.PointerDown(from);
  app.engine().Tick(DT);
  input.PointerMove(from + engine::Vec2{80, 0});
  app.engine().Tick(DT);
  if (!editor->IsDragging()) {
    state.SkipWithError("the drag did not start");
    return;
  }
  for (int i = 0; i < 5; ++i) app.engine().Tick(DT);  // warm caches

  // Round and round the grid, a cell a frame.
  int step = 0;
  double cpuMs = 0;
  for (auto _ : state) {
    const int x = step % 13, y = (step / 13) % 13;
    ++step;
    input.PointerMove(CellPoint(grid, x, y));
    const double start = bench_support::ThreadCpuMs();
    app.engine().Tick(DT);
    cpuMs += bench_support::ThreadCpuMs() - start;
  }
  state.counters["frame_cpu_ms"] = cpuMs / double(state.iterations());
  state.counters["budget_pct"] = cpuMs / double(state.iterations()) / FRAME_BUDGET_MS * 100.0;
  input.PointerUp(CellPoint(grid, 6, 6));
  app.engine().Tick(DT);
}
BENCHMARK(BM_SceneEditorDragFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2);

// One drop of a placed character on a cell: the actor updated and the whole scene (4 x 300
// blocks) written atomically to the data folder.
void BM_DropAndSave(benchmark::State& state) {
  App app(false);
  staging::SceneEditor* editor = OpenBusyScene();
  std::vector<staging::DragToken*> tokens = editor ? editor->Tokens() : std::vector<staging::DragToken*>{};
  if (tokens.empty()) {
    state.SkipWithError("no tokens");
    return;
  }
  int step = 0;
  for (auto _ : state) {
    const float cell = float(step++ % 13);
    editor->DragToken_Dropped(tokens[0], {true, {cell, cell}});
  }
  const std::string path = data::DataManager::Instance->sceneFolderPath + "/" +
                           editor->Scene()->guid.ToString() + ".scene";
  std::error_code ec;
  state.counters["scene_kB"] = double(std::filesystem::file_size(path, ec)) / 1024.0;
}
BENCHMARK(BM_DropAndSave)->Unit(benchmark::kMillisecond)->MinTime(1);

}  // namespace

BENCHMARK_MAIN();
