// Bubbles read aloud natively: from the frame a bubble appears to its first sample handed to the
// mixer (goal: 150 ms or less for a 50-letter line), through the whole app on the frame loop with
// eSpeak NG on the speaker's thread and SDL_mixer's dummy device. Two cases: the line prepared
// while the curtains opened (what a run does), and cold (prepared lines forgotten, so the bubble's
// own request makes it). The device starts a handed-over sample within one mixer buffer (1024
// frames, 23 ms at 44.1 kHz), which the figure leaves out. Counters: synth_ms is the time eSpeak
// NG alone takes for the line, speech_s the line's length.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "BenchApp.h"
#include "data/DataManager.h"
#include "data/Settings.h"
#include "engine/Audio.h"
#include "playback/StoryPlayer.h"
#include "speech/Speech.h"

namespace {

using Clock = std::chrono::steady_clock;

// A different 50-letter line each time (a line said twice is made once).
std::string Line50(int n) {
  std::string line = "Look at me, I can jump over the tall tree " + std::to_string(100000 + n % 900000) + "!";
  line.resize(50, ' ');
  return line;
}

data::StoryPtr SayingStory(const std::string& line, data::ScenePtr* sceneOut) {
  data::DataManager& store = *data::DataManager::Instance;
  auto scene = std::make_shared<data::SceneData>();
  scene->guid = data::Guid::NewGuid();
  scene->name = "Scene";
  scene->background = store.PremadeBackgrounds[0]->guid;
  data::CommandData say;
  say.id = data::Guid::NewGuid();
  say.function = data::CommandFunction::Say;
  say.InitArguments();
  say.stringArgs.Set("Text", line);
  say.intArgs.Set("Time", 1);
  data::ActorData actor;
  actor.startX = 4;
  actor.startY = 4;
  actor.inScene = true;
  actor.commands = std::vector<data::CommandData>{say};
  scene->actorData.Set(store.premadeCharacterList[0], actor);
  data::DataManager::sceneTable[scene->guid] = scene;
  auto story = std::make_shared<data::StoryData>();
  story->guid = data::Guid::NewGuid();
  story->name = "Talk";
  story->scenes.push_back(scene->guid);
  data::DataManager::storyTable[story->guid] = story;
  *sceneOut = scene;
  return story;
}

void BM_BubbleToFirstSample(benchmark::State& state) {
  const bool prepared = state.range(0) != 0;
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  bench_support::App app(false);
  engine::Audio::Init();
  speech::Speaker::SetShared(std::make_unique<speech::Speaker>(speech::SystemSynthesizer()));
  speech::Speaker& speaker = *speech::Speaker::Shared();
  data::Settings::SetReadAloud(true);
  // eSpeak NG loads its voice on its first line: once, when the app first reads aloud.
  for (auto line = speaker.Say("Hello."); line->state() == speech::Line::State::Making;)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));

  auto synthesizer = speech::SystemSynthesizer();
  double synthMs = 0, speechS = 0;
  int n = 0;
  for (auto _ : state) {
    const std::string line = Line50(n++);
    data::ScenePtr scene;
    data::StoryPtr story = SayingStory(line, &scene);
    playback::StoryPlayer::Show(story, scene);
    if (prepared) {
      // The curtains and countdown take 2.75 s: the line is made by then.
      for (auto l = speaker.Say(line, false); l->state() == speech::Line::State::Making;)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } else {
      speaker.Forget();
    }
    for (int frame = 1; frame < 165; ++frame) app.engine().Tick(bench_support::DT);  // to the frame before the bubble
    const int before = engine::Audio::PlayCount();
    const auto start = Clock::now();
    while (engine::Audio::PlayCount() == before && Clock::now() - start < std::chrono::seconds(5))
      app.engine().Tick(bench_support::DT);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    if (engine::Audio::PlayCount() == before) state.SkipWithError("the bubble was not read aloud");
    playback::StoryPlayer::Instance->OnBackPressed();
    app.engine().Tick(bench_support::DT);

    const auto synthStart = Clock::now();
    const speech::Samples samples = synthesizer->Synthesize(line);
    synthMs += std::chrono::duration<double, std::milli>(Clock::now() - synthStart).count();
    speechS += samples.Seconds();
  }
  state.counters["synth_ms"] = synthMs / n;
  state.counters["speech_s"] = speechS / n;
  synthesizer.reset();
  speech::Speaker::SetShared(nullptr);
  engine::Audio::Shutdown();
}

}  // namespace

BENCHMARK(BM_BubbleToFirstSample)->Arg(1)->Arg(0)->ArgNames({"prepared"})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

BENCHMARK_MAIN();
