// Cost of the saves the editors make at every step a child counts as done:
//  - one character after a stroke (the changed frame file, flushed to disk and renamed into
//    place) and one three-frame tile, written at once (no writer thread);
//  - the frame after the finger lifts, in a window (through the writer thread), while another
//    thread writes and flushes a large file on the same disk: a stroke end in the pixel editor
//    and a block dropped in the code editor (4 x 300 blocks saved); p95 and worst of 60 such
//    frames (goal: worst 16.7 ms, one 60 fps frame). Run under xvfb-run with GALLIUM_NOOP=1;
//    without a display the offscreen software renderer stands in (a diagnostic).
// The folder is the system's temporary folder; on a RAM-backed one the flushes cost nothing
// and the figures are a floor.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "BenchApp.h"
#include "code/CodeEditor.h"
#include "data/DataManager.h"
#include "draw/PixelEditor.h"
#include "engine/BackgroundWriter.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "shell/MessageMenu.h"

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
    engine::Texture& frame = *dm.GetTexture(c->frames[0]);
    frame.SetPixel(stroke % 13, 0, {uint8_t(stroke), 0, 0, 255});  // a stroke
    frame.Apply();
    ++stroke;
    if (!dm.SaveCharacter(*c)) state.SkipWithError("save failed");
  }
  bench_support::ReportSaveWrites(state, [&] {
    dm.GetTexture(c->frames[0])->Apply();  // one more stroke
    return dm.SaveCharacter(*c);
  });
  DataManager::DestroyInstance();
  engine::Log::SetSink(nullptr);
}

void BM_SaveTile(benchmark::State& state) {
  DataManager& dm = Store();
  TilePtr tile = dm.CreateNewTile();
  dm.CreateNewTileFrame(*tile);
  dm.CreateNewTileFrame(*tile);
  engine::Texture& frame = *dm.GetTexture(tile->frames[0]);
  for (auto _ : state) {
    frame.Apply();  // a stroke on its first frame
    if (!dm.SaveTile(tile)) state.SkipWithError("save failed");
  }
  bench_support::ReportSaveWrites(state, [&] {
    frame.Apply();
    return dm.SaveTile(tile);
  });
  DataManager::DestroyInstance();
  engine::Log::SetSink(nullptr);
}

// Another program busy on the same disk: a large file written and flushed over and over.
class DiskLoad {
 public:
  explicit DiskLoad(std::string path) : m_path(std::move(path)), m_thread([this] { Run(); }) {}
  ~DiskLoad() {
    m_stop = true;
    m_thread.join();
    std::error_code ec;
    fs::remove(m_path, ec);
  }

 private:
  void Run() {
    const std::vector<char> chunk(size_t(1) << 20, 'x');
    while (!m_stop) {
      const int fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (fd < 0) return;
      for (int i = 0; i < 64 && !m_stop; ++i)
        if (::write(fd, chunk.data(), chunk.size()) < 0 || ::fsync(fd) != 0) break;
      ::close(fd);
    }
  }
  std::string m_path;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

// A scene of four characters, each with 300 blocks.
data::ScenePtr BigScene(data::StoryPtr& story) {
  DataManager& store = *DataManager::Instance;
  story = std::make_shared<StoryData>();
  story->guid = Guid::NewGuid();
  auto scene = std::make_shared<SceneData>();
  scene->guid = Guid::NewGuid();
  scene->background = store.PremadeBackgrounds.front()->guid;
  story->scenes = {scene->guid};
  for (int i = 0; i < 4; ++i) {
    story->characters.push_back(store.premadeCharacterList[size_t(i)]);
    ActorData actor;
    actor.inScene = true;
    actor.commands.emplace();
    for (int b = 0; b < 300; ++b) actor.commands->push_back(bench_support::Command(b % 2 ? CommandFunction::Say : CommandFunction::Move));
    scene->actorData.Set(story->characters.back(), actor);
  }
  DataManager::sceneTable[scene->guid] = scene;
  store.SaveStory(story);
  store.SaveScene(*scene);
  return scene;
}

engine::Vec2 Centre(const std::string& name) {
  return engine::Engine::Instance().Root()->FindDeep(name)->WorldRect().center();
}

// First arg 0: a stroke ends in the pixel editor; 1: a block from the palette is dropped on the
// code. Second arg 1: saves through the writer thread, as a window has them; 0: written at once
// in the frame (how it was before, for comparison). The time is the frame in which the finger
// lifts.
void BM_StrokeEndFrameUnderDiskLoad(benchmark::State& state) {
  const bool codeDrop = state.range(0) != 0;
  bench_support::App app(true, bench_support::HasDisplay());
  engine::BackgroundWriter::SetThreaded(state.range(1) != 0);
  auto tick = [&](int frames = 1) {
    for (int i = 0; i < frames; ++i) app.engine().Tick(bench_support::DT);
  };
  DataManager& store = *DataManager::Instance;
  CharacterPtr c;
  data::StoryPtr story;
  if (codeDrop) {
    DataManager::OpenScene = BigScene(story);
    DataManager::OpenStory = story;
    DataManager::OpenFile = story->characters[0];
    code::CodeEditor::Show();
  } else {
    c = store.CreateNewCustomCharacter();
    store.SaveCharacter(*c);
    draw::PixelEditor::Show(c, 0);
  }
  tick(30);
  if (!engine::BackgroundWriter::Drain(engine::BackgroundWriter::DRAIN_SECONDS)) state.SkipWithError("saves stuck");
  DiskLoad load(engine::Files::Join(engine::Files::DataPath(), "busy.bin"));
  engine::Input& input = app.engine().input();
  std::vector<double> frames;
  int step = 0;
  for (auto _ : state) {
    if (codeDrop) {
      const engine::Rect view = code::CodeEditor::Instance->CodeViewport()->WorldRect();
      const engine::Vec2 from = Centre("PaletteMove");
      input.PointerDown(from);
      tick();
      input.PointerMove(from + engine::Vec2{80, 0});
      tick();
      input.PointerMove({view.xMin() + 300, view.yMax() - 200});
      tick(3);
      input.PointerUp({view.xMin() + 300, view.yMax() - 200});
    } else {
      const engine::Rect r = draw::PixelEditor::Instance->DrawImage()->element()->WorldRect();
      const engine::Vec2 at{r.x + (step % 13 + 0.5f) * r.width / 13, r.y + (step / 13 % 13 + 0.5f) * r.height / 13};
      draw::PixelEditor::Instance->SetColor({uint8_t(step * 37), 90, 200, 255});
      input.PointerDown(at);
      tick(3);
      input.PointerUp(at);
    }
    ++step;
    const auto start = std::chrono::steady_clock::now();
    tick();  // the frame after the lift: the save is handed over in it
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(ms / 1000);
    frames.push_back(ms);
    tick(10);  // the drop settles; the writer has the disk to itself no more than before
    if (shell::MessageMenu::Instance) state.SkipWithError("save failed");
  }
  if (!engine::BackgroundWriter::Drain(engine::BackgroundWriter::DRAIN_SECONDS)) state.SkipWithError("saves stuck");
  std::sort(frames.begin(), frames.end());
  if (!frames.empty()) {
    state.counters["p95_frame_ms"] = frames[std::min(frames.size() - 1, frames.size() * 95 / 100)];
    state.counters["worst_frame_ms"] = frames.back();
  }
  state.SetLabel(std::string(codeDrop ? "code drop, " : "stroke end, ") + (state.range(1) ? "writer thread, " : "written at once, ") +
                 (bench_support::HasDisplay() ? "window renderer" : "software renderer (diagnostic)"));
}

}  // namespace

BENCHMARK(BM_SaveCharacter)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_SaveTile)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_StrokeEndFrameUnderDiskLoad)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Iterations(60)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // The frame's own time, not the wait for the display's next refresh.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  const fs::path root = fs::temp_directory_path() / ("storystage-bench-save-" + std::to_string(::getpid()));
  engine::Files::SetDataPath(root.string());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove_all(root, ec);
  return 0;
}
