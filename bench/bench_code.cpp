// The code editor with a big program: 300 blocks, 60 of them Repeats, nested three deep (20
// groups of Repeat{Repeat{Repeat{12 blocks}}}).
//   BM_DragFrame/0   one frame of logic while a block is dragged over the code (target 2 ms)
//   BM_DragFrame/1   the same frame drawn: through the window renderer when there is a display
//                    (run under Xvfb with GALLIUM_NOOP=1: the CPU column is the frame's device
//                    cost, the time column waits for the display; target 0.8 ms, 5 % of a
//                    frame), offscreen in software otherwise (a diagnostic). Also the main
//                    thread's CPU per frame as a share of a 60 fps frame: its mean (budget_pct),
//                    the 95th percentile of the frames (p95_pct) and the share of frames over
//                    10 % (over10_pct)
//   BM_LoadCode      a character's 300 blocks made and laid out (target 50 ms)
//   BM_Save          the blocks written back and the scene of 4 x 300 commands saved atomically
//                    (target 5 ms: it happens at every drop)
//   BM_DropSettle    frames until every block stands still after a drop at the top (target 4),
//                    and the heap bytes one block costs
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BenchApp.h"
#include "code/CodeEditor.h"
#include "code/CommandNode.h"
#include "data/DataManager.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Toggle.h"

namespace {

using bench_support::Command;
using bench_support::DT;
using data::CommandData;
using data::CommandFunction;
using data::Guid;

constexpr int GROUPS = 20;
constexpr int LEAVES = 12;  // per innermost Repeat: 20 x (3 + 12) = 300 blocks

std::vector<CommandData> BigProgram() {
  const CommandFunction leaves[] = {CommandFunction::Move, CommandFunction::Say, CommandFunction::WaitForTime,
                                    CommandFunction::Emote, CommandFunction::Visible, CommandFunction::PlaySound};
  std::vector<CommandData> list;
  for (int g = 0; g < GROUPS; ++g) {
    Guid parent;
    for (int d = 0; d < 3; ++d) {
      list.push_back(Command(CommandFunction::Repeat, parent));
      parent = list.back().id;
    }
    for (int i = 0; i < LEAVES; ++i) list.push_back(Command(leaves[i % 6], parent));
  }
  return list;
}

size_t HeapInUse() { return mallinfo2().uordblks; }

// The app with a story of four characters, each with the big program in one scene, ready to
// open the code editor.
class App : public bench_support::App {
 public:
  explicit App(bool draw, bool window = false) : bench_support::App(draw, window) {
    auto* store = data::DataManager::Instance;
    story = std::make_shared<data::StoryData>();
    story->guid = Guid::NewGuid();
    scene = std::make_shared<data::SceneData>();
    scene->guid = Guid::NewGuid();
    scene->background = store->PremadeBackgrounds.front()->guid;
    story->scenes = {scene->guid};
    for (int i = 0; i < 4; ++i) {
      story->characters.push_back(store->premadeCharacterList[size_t(i)]);
      data::ActorData actor;
      actor.inScene = true;
      actor.commands = BigProgram();
      scene->actorData.Set(story->characters.back(), actor);
    }
    data::DataManager::sceneTable[scene->guid] = scene;
    store->SaveStory(story);
    store->SaveScene(*scene);
  }

  void Open(int character = 0) {
    data::DataManager::OpenStory = story;
    data::DataManager::OpenScene = scene;
    data::DataManager::OpenFile = story->characters[size_t(character)];
    code::CodeEditor::Show();
    Tick();
  }
  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine().Tick(DT);
  }
  code::CodeEditor* Editor() const { return code::CodeEditor::Instance; }
  std::vector<code::CommandNode*> Blocks() const {
    std::vector<code::CommandNode*> out;
    code::CommandNode::CollectPreOrder(Editor()->CommandHolder(), out);
    return out;
  }
  engine::Toggle* Button(int i) const {
    return Editor()->element()->FindDeep("Character" + std::to_string(i))->GetComponent<engine::Toggle>();
  }

  data::StoryPtr story;
  data::ScenePtr scene;
};

void BM_DragFrame(benchmark::State& state) {
  const bool draw = state.range(0) != 0;
  const bool window = draw && bench_support::HasDisplay();
  App app(draw, window);
  app.Open();
  if (app.Blocks().size() != size_t(GROUPS * 15)) {
    state.SkipWithError("the program did not load as 300 blocks");
    return;
  }
  // A leaf block picked up and carried up and down over the code area, never near its edges.
  engine::Input& input = app.engine().input();
  const engine::Rect view = app.Editor()->CodeViewport()->WorldRect();
  code::CommandNode* leaf = app.Blocks()[3];
  const engine::Rect r = leaf->RectTransform()->WorldRect();
  const engine::Vec2 at{r.xMin() + 60, r.yMax() - 40};
  input.PointerDown(at);
  app.Tick();
  input.PointerMove(at + engine::Vec2{60, 0});
  app.Tick();
  if (!leaf->IsDragging()) {
    state.SkipWithError("no drag");
    return;
  }
  const float lo = view.yMin() + 200, hi = view.yMax() - 200;
  int frame = 0;
  std::vector<double> cpuMs;
  for (auto _ : state) {
    const float t = float(frame++ % 120) / 120.0f;
    const float y = lo + (hi - lo) * (t < 0.5f ? 2 * t : 2 - 2 * t);
    input.PointerMove({view.xMin() + 300, y});
    const double start = bench_support::ThreadCpuMs();
    app.Tick();
    cpuMs.push_back(bench_support::ThreadCpuMs() - start);
  }
  double total = 0;
  for (double ms : cpuMs) total += ms;
  const auto over10 = std::count_if(cpuMs.begin(), cpuMs.end(), [](double ms) { return ms > 0.1 * bench_support::FRAME_BUDGET_MS; });
  std::sort(cpuMs.begin(), cpuMs.end());
  state.counters["budget_pct"] = total / double(cpuMs.size()) / bench_support::FRAME_BUDGET_MS * 100.0;
  state.counters["p95_pct"] = cpuMs[cpuMs.size() * 95 / 100] / bench_support::FRAME_BUDGET_MS * 100.0;
  state.counters["over10_pct"] = double(over10) / double(cpuMs.size()) * 100.0;
  state.counters["target_ms"] = window ? 0.8 : 2;
  state.counters["window"] = window ? 1 : 0;
  input.PointerUp({view.xMin() + 300, lo});
  app.Tick();
}
BENCHMARK(BM_DragFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2);

// Character 1's empty list to character 0's 300 blocks, as a tap on its button does (the
// switch saves the empty list first; the way back, which saves 300, is not timed).
void BM_LoadCode(benchmark::State& state) {
  App app(false);
  app.scene->actorData.Find(app.story->characters[1])->commands.emplace();
  app.Open(1);
  for (auto _ : state) {
    app.Button(0)->SetIsOn(true);
    state.PauseTiming();
    if (app.Blocks().size() != 300) state.SkipWithError("not loaded");
    app.Button(1)->SetIsOn(true);
    app.Tick();  // the old blocks go at the end of the frame
    state.ResumeTiming();
  }
  state.counters["target_ms"] = 50;
}
BENCHMARK(BM_LoadCode)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_Save(benchmark::State& state) {
  App app(false);
  app.Open();
  size_t commands = 0;
  for (auto _ : state) app.Editor()->Save();
  for (auto& [id, actor] : app.scene->actorData) commands += actor.commands ? actor.commands->size() : 0;
  state.counters["target_ms"] = 5;
  state.counters["commands"] = double(commands);
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->MinTime(2);

// A block from the palette dropped above the first block: every block below moves down. The
// frames after the drop until no block moves or changes size; and the heap one block holds
// (elements, components, record, ghost), from the program's load.
void BM_DropSettle(benchmark::State& state) {
  App app(false);
  app.scene->actorData.Find(app.story->characters[1])->commands.emplace();
  app.Open(1);
  const size_t heapBefore = HeapInUse();
  app.Button(0)->SetIsOn(true);
  app.Tick();
  const size_t heapAfter = HeapInUse();
  engine::Input& input = app.engine().input();
  // Where the layout puts each block (the dropped block's landing bounce is not layout).
  auto snapshot = [&] {
    std::vector<engine::Vec2> layout;
    for (code::CommandNode* b : app.Blocks()) {
      layout.push_back(b->RectTransform()->anchoredPosition);
      layout.push_back(b->RectTransform()->size());
    }
    return layout;
  };
  int worst = 0;
  for (auto _ : state) {
    const engine::Rect first = app.Blocks().front()->RectTransform()->WorldRect();
    const engine::Vec2 from = app.Editor()->element()->FindDeep("PaletteMove")->WorldRect().center();
    input.PointerDown(from);
    app.Tick();
    for (int i = 1; i <= 6; ++i) {
      input.PointerMove(engine::Lerp(from, {first.xMin() + 60, first.yMax() - 20}, float(i) / 6));
      app.Tick();
    }
    input.PointerUp({first.xMin() + 60, first.yMax() - 20});
    app.Tick();  // the drop
    std::vector<engine::Vec2> last = snapshot();
    int moving = 0;
    for (int f = 1; f <= 30; ++f) {
      app.Tick();
      std::vector<engine::Vec2> now = snapshot();
      if (now != last) moving = f;
      last = std::move(now);
    }
    worst = std::max(worst, moving);
  }
  state.counters["settle_frames"] = worst;
  state.counters["target_frames"] = 4;
  state.counters["heap_bytes_per_block"] = double(heapAfter - heapBefore) / 300.0;
}
BENCHMARK(BM_DropSettle)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
