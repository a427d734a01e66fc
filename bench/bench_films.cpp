// A film of a 30 s story made into a GIF: the time it takes at 480 pixels across on one core
// (the app is single-threaded; goal 3 s, ten times faster than the story plays) and the file's
// size (goal 2 MB), and the same at 960 pixels for comparison. The story: the curtains,
// countdown and title, two scenes of four characters walking to and fro on an animated
// background, each saying something and showing an emote, then "The End".
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "BenchApp.h"
#include "data/DataManager.h"
#include "films/FilmTask.h"
#include "shell/MenuManager.h"

namespace {

using bench_support::AnimatedBackground;
using bench_support::App;
using bench_support::Command;

constexpr double GOAL_SECONDS = 3.0;
constexpr double GOAL_BYTES = 2 * 1024 * 1024;

data::ScenePtr BusyScene(int first) {
  auto* store = data::DataManager::Instance;
  auto scene = std::make_shared<data::SceneData>();
  scene->guid = data::Guid::NewGuid();
  scene->background = AnimatedBackground();
  for (int i = 0; i < 4; ++i) {
    std::vector<data::CommandData> program;
    program.push_back(Command(data::CommandFunction::Say));
    program.back().stringArgs.Set("Text", "Off we go!");
    program.back().intArgs.Set("Time", 1);
    program.push_back(Command(data::CommandFunction::Repeat));
    program.back().intArgs.Set("Time", 4);
    const data::Guid loop = program.back().id;
    for (int direction : {0, 2}) {
      program.push_back(Command(data::CommandFunction::Move, loop));
      program.back().intArgs.Set("Direction", direction);
      program.back().intArgs.Set("Speed", 0);
    }
    program.push_back(Command(data::CommandFunction::Emote));
    program.back().intArgs.Set("State", i);
    program.back().intArgs.Set("Time", 1);
    data::ActorData actor;
    actor.startX = 1 + 3 * i;
    actor.startY = 2 + 3 * i;
    actor.inScene = true;
    actor.commands = program;
    scene->actorData.Set(store->premadeCharacterList[size_t(first + i) % store->premadeCharacterList.size()], actor);
  }
  data::DataManager::sceneTable[scene->guid] = scene;
  return scene;
}

void BM_FilmGif(benchmark::State& state) {
  App app(false);
  auto story = std::make_shared<data::StoryData>();
  story->guid = data::Guid::NewGuid();
  story->name = "Thirty Seconds";
  for (int s = 0; s < 2; ++s) story->scenes.push_back(BusyScene(s)->guid);
  data::DataManager::storyTable[story->guid] = story;
  const engine::Prefab& player = shell::MenuManager::Instance->StoryPlayerTemplate;
  const int width = int(state.range(0));
  double seconds = 0, bytes = 0, filmSeconds = 0, frames = 0, colors = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    films::FilmTask task(player, story, width, "");
    while (!task.Step(1.0)) {
    }
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (task.Result() != films::FilmTask::Outcome::Made) state.SkipWithError("no film");
    bytes = double(task.Bytes().size());
    filmSeconds = task.ClockFrames() * double(films::FRAME_TIME);
    frames = double(task.GifFrames());
    colors = double(task.Colors());
    state.SetIterationTime(seconds);
  }
  state.counters["film_s"] = filmSeconds;
  state.counters["gif_frames"] = frames;
  state.counters["colors"] = colors;
  state.counters["MB"] = bytes / (1024 * 1024);
  if (width == films::SMALL_WIDTH) {
    state.counters["time_vs_3s_goal"] = seconds / GOAL_SECONDS;
    state.counters["size_vs_2MB_goal"] = bytes / GOAL_BYTES;
  }
}
BENCHMARK(BM_FilmGif)->Arg(films::SMALL_WIDTH)->Arg(films::LARGE_WIDTH)->Iterations(2)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
