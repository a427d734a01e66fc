// The painting editors' costs, run through the app's window renderer when there is a display
// (xvfb-run with GALLIUM_NOOP=1 measures the CPU side of a real renderer; without a display the
// software renderer stands in, as a diagnostic):
//  - one held brush frame: the pointer's move routed (hit test), the pixel under it found and
//    painted, and the picture uploaded; and the tile brush's SetTile + Apply + upload; both as a
//    share of the 16.7 ms of a 60 fps frame (target < 1 %);
//  - undo + redo of a 50-pixel stroke, a fill, a clear and a paste;
//  - a frame switch with the save it makes (target < 33 ms), beside the save alone;
//  - what the history keeps: bytes per edit of each kind, and for 10,000 mixed edits
//    (target < 10 MB).
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <stdlib.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BenchApp.h"
#include "data/DataManager.h"
#include "draw/CommandStack.h"
#include "draw/PictureEdits.h"
#include "draw/PixelEditor.h"
#include "draw/TileCanvas.h"
#include "draw/TileEdits.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Renderer.h"
#include "shell/MessageMenu.h"

namespace {

using engine::Color32;
using engine::Vec2;

using bench_support::DT;
constexpr double FRAME_BUDGET_NS = 1e9 / 60.0;

// The app with a window when there is a display (else offscreen), and the pixel editor open
// on a new user character. A character that cannot be saved skips the benchmark.
class App : public bench_support::App {
 public:
  explicit App(benchmark::State& state) : bench_support::App(true, bench_support::HasDisplay()) {
    character = data::DataManager::Instance->CreateNewCustomCharacter();
    if (!data::DataManager::Instance->SaveCharacter(*character)) state.SkipWithError("save failed");
    draw::PixelEditor::Show(character, 0);
    for (int i = 0; i < 3; ++i) engine().Tick(DT);
  }
  draw::PixelEditor& editor() { return *draw::PixelEditor::Instance; }
  SDL_Renderer* renderer() { return engine().renderer().sdl(); }

  data::CharacterPtr character;
};

Vec2 PixelCentre(const engine::Element* picture, int x, int y) {
  const engine::Rect r = picture->WorldRect();
  return {r.x + (x + 0.5f) * r.width / 13, r.y + (y + 0.5f) * r.height / 13};
}

// The loop's time per iteration as a share of a 60 fps frame.
void ReportShare(benchmark::State& state, std::chrono::steady_clock::time_point start) {
  const double ns = double(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count());
  state.counters["frame_share_%"] = state.iterations() ? 100.0 * ns / double(state.iterations()) / FRAME_BUDGET_NS : 0;
}

// Arg 1: the whole held frame (the move routed by hit test, the pixel found, painted and
// uploaded); arg 0: the finger still, the colour changed each frame: the brush's own share.
void BM_PixelBrushHeldFrame(benchmark::State& state) {
  const bool route = state.range(0) != 0;
  App app(state);
  draw::PixelEditor& editor = app.editor();
  engine::Input& input = app.engine().input();
  const engine::Element* picture = editor.DrawImage()->element();
  const Vec2 first = PixelCentre(picture, 0, 0);
  input.PointerDown(first);
  app.engine().Tick(DT);
  const Color32 colours[2] = {{230, 60, 60, 255}, {60, 90, 230, 255}};
  int step = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (route) {
      const int pixel = step % 169;
      if (pixel == 0) editor.SetColor(colours[(step / 169) % 2]);  // every step paints a new colour
      input.PointerMove(PixelCentre(picture, pixel % 13, pixel / 13));
      input.ProcessEvents();  // hit test and routing
    } else {
      editor.SetColor(colours[step % 2]);
    }
    editor.CurrentTool()->OnTouchHeld();                  // the pixel under the pointer, painted
    editor.DrawingTexture()->GpuTexture(app.renderer());  // the upload the next draw makes
    ++step;
  }
  ReportShare(state, start);
  state.SetLabel(std::string(route ? "routed, " : "brush only, ") + (bench_support::HasDisplay() ? "window renderer" : "software renderer (diagnostic)"));
}

void BM_TileBrushHeldFrame(benchmark::State& state) {
  App app(state);
  data::DataManager& store = *data::DataManager::Instance;
  // A canvas full of two-frame tiles, as a painted background is.
  std::vector<data::Guid> tiles;
  for (int t = 0; t < 2; ++t) {
    data::TilePtr tile = store.CreateNewTile();
    store.CreateNewTileFrame(*tile);
    for (auto& frame : tile->frames) store.GetTexture(frame)->Fill({uint8_t(80 * t), 160, 60, 255});
    tiles.push_back(tile->guid);
  }
  auto e = std::make_unique<engine::Element>("Canvas");
  e->sizeDelta = {832, 832};
  auto* picture = e->CreateChild("Picture")->AddComponent<engine::RawImage>();
  picture->element()->Stretch();
  auto* canvas = e->AddComponent<draw::TileCanvas>();
  canvas->canvasImage = picture;
  app.engine().Root()->AddChild(std::move(e));
  canvas->SetTiles(std::vector<data::Guid>(169, tiles[0]));
  canvas->Apply();
  int step = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    const int x = step % 13, y = (step / 13) % 13;
    if (canvas->IsValidTile(x, y)) canvas->SetTile(x, y, tiles[size_t((step / 169 + 1) % 2)]);
    canvas->Apply();
    canvas->canvasTexture->GpuTexture(app.renderer());
    ++step;
  }
  ReportShare(state, start);
  state.SetLabel(bench_support::HasDisplay() ? "window renderer" : "software renderer (diagnostic)");
}

// --- undo and redo -------------------------------------------------------------------------

engine::TexturePtr Picture() {
  auto t = engine::Texture::Create(13, 13);
  for (int y = 0; y < 13; ++y)
    for (int x = 0; x < 13; ++x) t->SetPixel(x, y, (x * 7 + y * 3) % 5 ? Color32{250, 250, 250, 255} : Color32{40, 40, 60, 255});
  return t;
}

std::vector<draw::StrokeData> Stroke50(const engine::Texture& t) {
  std::vector<draw::StrokeData> stroke;
  for (int i = 0; i < 50; ++i) stroke.push_back({i % 13, i / 13, t.GetPixel(i % 13, i / 13), {255, 0, 0, 255}});
  return stroke;
}

void UndoRedo(benchmark::State& state, const std::function<std::unique_ptr<draw::ICommand>(engine::TexturePtr)>& make) {
  engine::TexturePtr picture = Picture();
  draw::CommandStack history;
  history.Execute(make(picture));
  for (auto _ : state) {
    history.Undo();
    history.Redo();
  }
}

void BM_UndoRedoStroke50(benchmark::State& state) {
  UndoRedo(state, [](engine::TexturePtr t) { return std::make_unique<draw::DrawCommand>(t, Stroke50(*t)); });
}
void BM_UndoRedoFill(benchmark::State& state) {
  // Filled from a light pixel: the whole light area, most of the picture.
  UndoRedo(state, [](engine::TexturePtr t) { return std::make_unique<draw::FillCommand>(t, draw::ToColorF({0, 200, 0, 255}), 1, 0); });
}
void BM_UndoRedoClear(benchmark::State& state) {
  UndoRedo(state, [](engine::TexturePtr t) { return std::make_unique<draw::ClearCommand>(t, Color32{0, 0, 0, 0}); });
}
void BM_UndoRedoPaste(benchmark::State& state) {
  UndoRedo(state, [](engine::TexturePtr t) {
    return std::make_unique<draw::PasteCommand>(t, std::vector<Color32>(169, Color32{0, 0, 255, 255}));
  });
}

// --- a frame switch and its save -------------------------------------------------------------

// A pixel painted, then the switch that saves it; a failed save shows the save-failed message
// over the editor.
void BM_FrameSwitchWithSave(benchmark::State& state) {
  App app(state);
  int step = 0;
  for (auto _ : state) {
    app.editor().SetPixel(step % 13, 0, {uint8_t(++step), 0, 0, 255});
    app.editor().FrameRight();
    if (shell::MessageMenu::Instance) state.SkipWithError("save failed");
  }
}

// The save after a stroke, its one changed frame, as the main thread pays for it: handed to
// the writer thread in a window, written at once offscreen.
void BM_SaveCharacterAlone(benchmark::State& state) {
  App app(state);
  data::DataManager& store = *data::DataManager::Instance;
  engine::Texture& frame = *store.GetTexture(app.character->frames[0]);
  for (auto _ : state) {
    frame.Apply();
    if (!store.SaveCharacter(*app.character)) state.SkipWithError("save failed");
  }
  bench_support::ReportSaveWrites(state, [&] {
    frame.Apply();
    return store.SaveCharacter(*app.character);
  });
}

// The one file of that save: written to a temporary name, flushed, renamed over the old one,
// the folder flushed.
void BM_WriteOneFrameFile(benchmark::State& state) {
  App app(state);
  data::DataManager& store = *data::DataManager::Instance;
  const std::string path = store.characterFrameDataPath + "/" + app.character->frames[0];
  const std::vector<uint8_t> bytes = store.GetTexture(app.character->frames[0])->GetRawData();
  for (auto _ : state)
    if (!engine::Files::WriteBytes(path, bytes)) state.SkipWithError("write failed");
}

// --- history memory ------------------------------------------------------------------------

size_t HeapInUse() { return mallinfo2().uordblks; }

// The seven edit kinds, each as the editors build them (strokes of 50 pixels or cells).
std::unique_ptr<draw::ICommand> MakeEdit(int kind, const engine::TexturePtr& picture, draw::TileCanvas* canvas) {
  const data::Guid tile = data::Guid::NewGuid();
  switch (kind) {
    case 0: return std::make_unique<draw::DrawCommand>(picture, Stroke50(*picture));
    case 1: return std::make_unique<draw::FillCommand>(picture, draw::ToColorF({0, 200, 0, 255}), 1, 0);
    case 2: return std::make_unique<draw::ClearCommand>(picture, Color32{0, 0, 0, 0});
    case 3: return std::make_unique<draw::PasteCommand>(picture, std::vector<Color32>(169, Color32{0, 0, 255, 255}));
    case 4: {
      std::vector<draw::TileStrokeData> stroke;
      for (int i = 0; i < 50; ++i) stroke.push_back({i % 13, i / 13, data::Guid::Empty(), tile});
      return std::make_unique<draw::DrawTileCommand>(canvas, std::move(stroke));
    }
    case 5: return std::make_unique<draw::FillTilesCommand>(canvas, tile, 0, 0);
    default: return std::make_unique<draw::ClearTilesCommand>(canvas, data::Guid::Empty());
  }
}
const char* const KIND_NAMES[] = {"stroke50", "fill", "clear", "paste", "tileStroke50", "tileFill", "tileClear"};

// Arg: the edit kind; 7: 10,000 edits of the pixel editor's four kinds in turn; 8: of the
// background editor's three; 9: of all seven.
int KindOf(int arg, int i) {
  switch (arg) {
    case 7: return i % 4;
    case 8: return 4 + i % 3;
    case 9: return i % 7;
    default: return arg;
  }
}
const char* const MIX_NAMES[] = {"10,000 pixel edits", "10,000 tile edits", "10,000 of all kinds"};

void BM_HistoryMemory(benchmark::State& state) {
  const int arg = int(state.range(0));
  const int count = arg >= 7 ? 10000 : 1000;
  engine::Element holder("Canvas");
  auto* canvas = holder.AddComponent<draw::TileCanvas>();
  canvas->SetTiles(std::vector<data::Guid>(169));
  engine::TexturePtr picture = Picture();
  double bytes = 0;
  for (auto _ : state) {
    const size_t before = HeapInUse();
    auto history = std::make_unique<draw::CommandStack>();
    for (int i = 0; i < count; ++i) history->Execute(MakeEdit(KindOf(arg, i), picture, canvas));
    bytes = double(HeapInUse() - before);
    history.reset();
  }
  state.counters["bytes_per_edit"] = bytes / count;
  state.counters["MB_total"] = bytes / (1024.0 * 1024.0);
  state.SetLabel(arg >= 7 ? MIX_NAMES[arg - 7] : KIND_NAMES[arg]);
}

}  // namespace

BENCHMARK(BM_PixelBrushHeldFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TileBrushHeldFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UndoRedoStroke50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UndoRedoFill)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UndoRedoClear)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UndoRedoPaste)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameSwitchWithSave)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_SaveCharacterAlone)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_WriteOneFrameFile)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_HistoryMemory)->DenseRange(0, 9)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
