// CPU cost of one frame of the busiest scene: 4 characters walking on an animated built-in
// background, 4 speech bubbles and 4 emotes shown, at 1920 x 1080; reported against the 16.7 ms
// budget of a 60 fps frame. BM_BusySceneFrameWindow draws it through the app's window renderer
// and times the main thread's CPU: run under Xvfb with Mesa's no-op driver, which discards the
// GPU's share, what remains is what a phone's CPU does for a frame (logic, draw list, SDL and
// the driver):
//
//   GALLIUM_NOOP=1 xvfb-run -a -s "-screen 0 1920x1080x24" build-bench/bench_playback
//
// Without a display it is skipped. BM_BusySceneFrame is the diagnostic: drawn offscreen by SDL's
// software rasteriser (1), or the frame's logic alone (0). And the cost of one redraw of the
// stage canvas (TileCanvas::Apply: 169 cells composed into the 169 x 169 picture).
#include <SDL.h>
#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "BenchApp.h"
#include "data/DataManager.h"
#include "engine/Renderer.h"
#include "playback/StoryPlayer.h"

namespace {

using bench_support::AnimatedBackground;
using bench_support::App;
using bench_support::Command;
using bench_support::DT;
using bench_support::FRAME_BUDGET_MS;

// Four characters walking back and forth for ever; once the scene runs, each also gets a
// speech bubble and an emote that stay for the whole measurement.
playback::StoryPlayer* StartBusyScene(App& app) {
  auto* store = data::DataManager::Instance;
  auto scene = std::make_shared<data::SceneData>();
  scene->guid = data::Guid::NewGuid();
  scene->background = AnimatedBackground();
  for (int i = 0; i < 4; ++i) {
    std::vector<data::CommandData> program;
    program.push_back(Command(data::CommandFunction::Repeat));
    program.back().intArgs.Set("Time", 1000000);
    data::Guid loop = program.back().id;
    for (int direction : {0, 0, 2, 2}) {
      program.push_back(Command(data::CommandFunction::Move, loop));
      program.back().intArgs.Set("Direction", direction);
      program.back().intArgs.Set("Speed", i % 3);
    }
    data::ActorData actor;
    actor.startX = 1 + 3 * i;
    actor.startY = 2 + 3 * i;
    actor.inScene = true;
    actor.commands = program;
    scene->actorData.Set(store->premadeCharacterList[size_t(i)], actor);
  }
  data::DataManager::sceneTable[scene->guid] = scene;
  auto story = std::make_shared<data::StoryData>();
  story->guid = data::Guid::NewGuid();
  story->name = "Busy";
  story->scenes = {scene->guid};
  data::DataManager::storyTable[story->guid] = story;

  playback::StoryPlayer::Show(story, scene);
  for (int f = 0; f < 166; ++f) app.engine().Tick(DT);
  playback::StoryPlayer* player = playback::StoryPlayer::Instance;
  for (auto& token : player->Characters()) {
    player->StartRoutine(player->Say(token, "Look at me walking all the way over there!", 100000));
    player->StartRoutine(player->Emote(token, 0, 100000));
  }
  for (int f = 0; f < 30; ++f) app.engine().Tick(DT);
  return player;
}

// Argument 1: the frame drawn offscreen by the software rasteriser; 0: the frame's logic alone
// (input, updates, routines, tweens, layout), which is what a GPU-drawn frame adds on the CPU
// besides submitting the draw list.
bool Busy(playback::StoryPlayer* player) {
  return player && player->Characters().size() == 4 && player->TextBoxes().size() == 8;
}

void BM_BusySceneFrame(benchmark::State& state) {
  App app(state.range(0) != 0);
  playback::StoryPlayer* player = StartBusyScene(app);
  if (!Busy(player)) {
    state.SkipWithError("the scene did not start as planned");
    return;
  }
  double totalMs = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    app.engine().Tick(DT);
    totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  // Percent of a 60 fps frame.
  state.counters["budget_pct"] = totalMs / double(state.iterations()) / FRAME_BUDGET_MS * 100.0;
}
BENCHMARK(BM_BusySceneFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_BusySceneFrameWindow(benchmark::State& state) {
  // Without a display SDL falls back to drivers that have no real window.
  const bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  const std::string driver = video && SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (!video || driver == "offscreen" || driver == "dummy") {
    const std::string why = video ? "SDL's " + driver + " video driver" : SDL_GetError();
    if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    state.SkipWithError(("skipped, no display (" + why + "): run under xvfb-run with GALLIUM_NOOP=1, see the README").c_str());
    return;
  }
  {
    App app(true, true);
    engine::Renderer& renderer = app.engine().renderer();
    SDL_RendererInfo info{};
    if (renderer.IsOffscreen() || !renderer.sdl() || SDL_GetRendererInfo(renderer.sdl(), &info) != 0) {
      state.SkipWithError("no window renderer");
    } else if (playback::StoryPlayer* player = StartBusyScene(app); !Busy(player)) {
      state.SkipWithError("the scene did not start as planned");
    } else {
      double cpuMs = 0;
      const uint64_t presents = renderer.PresentCount();
      for (auto _ : state) {
        const double start = bench_support::ThreadCpuMs();
        app.engine().Tick(DT);
        cpuMs += bench_support::ThreadCpuMs() - start;
      }
      // Main-thread CPU per frame, percent of a 60 fps frame.
      state.counters["cpu_ms"] = cpuMs / double(state.iterations());
      state.counters["budget_pct"] = cpuMs / double(state.iterations()) / FRAME_BUDGET_MS * 100.0;
      state.counters["presented"] = double(renderer.PresentCount() - presents) / double(state.iterations());
      const char* noop = SDL_getenv("GALLIUM_NOOP");
      state.SetLabel(std::string(info.name) + (noop && *noop ? ", GALLIUM_NOOP" : ", GPU share included"));
    }
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_BusySceneFrameWindow)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_TileCanvasApply(benchmark::State& state) {
  App app;
  playback::StoryPlayer* player = StartBusyScene(app);
  engine::Element* stage = player ? player->element()->FindDeep("Stage") : nullptr;
  draw::TileCanvas* canvas = stage ? stage->GetComponent<draw::TileCanvas>() : nullptr;
  if (!canvas) {
    state.SkipWithError("no stage");
    return;
  }
  for (auto _ : state) {
    canvas->Apply();
    benchmark::DoNotOptimize(canvas->canvasTexture->Pixels().data());
  }
}
BENCHMARK(BM_TileCanvasApply)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
