// The libraries and the story list on large user libraries, drawn at 1920 x 1080: the tap that
// opens one to its first drawn frame, a frame while the row is dragged, and memory after
// scrolling the row from end to end and after closing.
//
// Libraries: 1,000 user characters; 300 user backgrounds (20 tiles each); 500 stories of four
// characters. The second argument draws into a real window instead of the offscreen surface
// (run under xvfb-run with GALLIUM_NOOP=1 for the CPU side of a GPU frame; skipped without a
// display). Counters: text_MB is the rendered text held, heap_MB the heap grown since before
// the screen opened, faces the cards drawing themselves.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "BenchApp.h"
#include "data/DataManager.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"
#include "library/AssetBrowser.h"
#include "library/RowCulling.h"
#include "library/StoryBrowser.h"
#include "shell/MenuManager.h"

namespace {

constexpr double MB = 1024.0 * 1024.0;

enum Kind { Characters, Backgrounds, Stories };

double HeapBytes() {
  struct mallinfo2 m = mallinfo2();
  return double(m.uordblks + m.hblkhd);
}

// The whole app, drawn at 1920 x 1080, its data folder holding `count` user documents of `kind`.
class App {
 public:
  App(Kind kind, int count, bool window) : m_kind(kind), m_app(true, window) {
    Fill(count);
    for (int i = 0; i < 90; ++i) Tick();  // the main menu's intro
  }

  void Tick() { m_app.engine().Tick(bench_support::DT); }
  engine::Input& input() { return m_app.engine().input(); }

  // Taps the main menu's button for the screen; returns the seconds of the frame that opens
  // and draws it.
  double TapOpen() {
    const char* name = m_kind == Characters ? "CharactersButton" : m_kind == Backgrounds ? "BackgroundsButton" : "StoriesButton";
    engine::Element* button = shell::MenuManager::Instance->element()->FindDeep(name);
    const engine::Vec2 at = button->WorldRect().center();
    input().PointerDown(at);
    Tick();
    input().PointerUp(at);
    const auto start = std::chrono::steady_clock::now();
    Tick();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  void Close() {
    if (m_kind == Stories) library::StoryBrowser::Close();
    else library::AssetBrowser::Close();
    for (int i = 0; i < 3; ++i) Tick();
  }
  // The scroll view of the screen's row of cards (the stories folder's for the story list).
  engine::ScrollView* Scroll() {
    engine::Element* top = shell::MenuManager::Instance->Top()->element();
    engine::Element* holder = m_kind == Stories ? top->FindDeep("AllFolder") : top;
    return holder->FindDeep("Cards")->GetComponent<engine::ScrollView>();
  }
  void ShowAllFolder() {
    if (m_kind == Stories) library::StoryBrowser::Instance->ToggleFolder(library::StoryBrowser::ALL_FOLDER);
    Tick();
  }
  int FacesOn() {
    int on = 0;
    for (const auto& card : Scroll()->content->children())
      if (engine::Element* face = card->Find(library::RowCulling::FACE)) on += face->activeSelf();
    return on;
  }

 private:
  void Fill(int count) {
    data::DataManager& store = *data::DataManager::Instance;
    if (m_kind == Characters) {
      for (int i = 0; i < count; ++i) {
        data::CharacterPtr c = store.CreateNewCustomCharacter();
        c->name = "Character number " + std::to_string(i + 1);
        store.SaveCharacter(*c);
      }
    } else if (m_kind == Backgrounds) {
      for (int i = 0; i < count; ++i) {
        data::BackgroundPtr bg = store.DuplicateBackground(*store.PremadeBackgrounds[size_t(i) % store.PremadeBackgrounds.size()]);
        bg->name = "Background number " + std::to_string(i + 1);
        store.SaveBackground(*bg);
      }
    } else {
      std::vector<data::Guid> cast(store.premadeCharacterList.begin(), store.premadeCharacterList.begin() + 4);
      for (int i = 0; i < count; ++i) {
        auto story = std::make_shared<data::StoryData>();
        story->guid = data::Guid::NewGuid();
        story->name = "Story number " + std::to_string(i + 1);
        story->characters = cast;
        story->starred = i % 10 == 0;
        store.SaveStory(story);
      }
    }
  }

  Kind m_kind;
  bench_support::App m_app;
};

void BM_TapToFirstFrame(benchmark::State& state) {
  const Kind kind = Kind(state.range(0));
  const int count = int(state.range(1));
  const bool window = state.range(2) != 0;
  if (!bench_support::CanOpenWindow(state, window)) return;
  App app(kind, count, window);
  double text = 0;
  int faces = 0;
  for (auto _ : state) {
    state.SetIterationTime(app.TapOpen());
    text = double(engine::Text::TextureBytes());
    faces = app.FacesOn();
    app.Close();
  }
  state.counters["text_MB"] = text / MB;
  state.counters["faces"] = faces;
}

void BM_DragFrame(benchmark::State& state) {
  const Kind kind = Kind(state.range(0));
  const int count = int(state.range(1));
  const bool window = state.range(2) != 0;
  if (!bench_support::CanOpenWindow(state, window)) return;
  App app(kind, count, window);
  app.TapOpen();
  app.ShowAllFolder();
  engine::Element* view = app.Scroll()->element();
  const engine::Rect r = view->WorldRect();
  engine::Vec2 p{r.center().x, r.yMin() + 20};  // between the cards' buttons and the row's edge
  app.input().PointerDown(p);
  app.Tick();
  float step = -24;
  for (auto _ : state) {
    p.x += step;
    if (p.x < r.xMin() + 100 || p.x > r.xMax() - 100) step = -step;
    app.input().PointerMove(p);
    app.Tick();
  }
  app.input().PointerUp(p);
  state.counters["faces"] = app.FacesOn();
  state.counters["text_MB"] = double(engine::Text::TextureBytes()) / MB;
}

void BM_ScrollEndToEndThenClose(benchmark::State& state) {
  const Kind kind = Kind(state.range(0));
  const int count = int(state.range(1));
  App app(kind, count, false);
  double scrolled = 0, closed = 0, text = 0;
  for (auto _ : state) {
    const double before = HeapBytes();
    app.TapOpen();
    app.ShowAllFolder();
    engine::ScrollView* scroll = app.Scroll();
    const float viewport = scroll->element()->size().x;
    const float length = scroll->content->size().x;
    const int steps = std::max(1, int(length / (viewport * 0.5f)));
    for (int i = 0; i <= steps; ++i) {
      scroll->SetNormalizedPosition({float(i) / float(steps), 0});
      app.Tick();
    }
    text = double(engine::Text::TextureBytes());
    scrolled = HeapBytes() - before;
    app.Close();
    closed = HeapBytes() - before;
  }
  state.counters["text_MB"] = text / MB;
  state.counters["heap_scrolled_MB"] = scrolled / MB;
  state.counters["heap_closed_MB"] = closed / MB;
}

void Sizes(benchmark::internal::Benchmark* b, bool windows) {
  for (int window : windows ? std::vector<int>{0, 1} : std::vector<int>{0}) {
    b->Args({Characters, 1000, window});
    b->Args({Characters, 12, window});  // as many as one screen shows: the cost of the rest is the difference
    b->Args({Backgrounds, 300, window});
    b->Args({Stories, 500, window});
  }
}

}  // namespace

BENCHMARK(BM_TapToFirstFrame)
    ->Apply([](benchmark::internal::Benchmark* b) { Sizes(b, true); })
    ->ArgNames({"kind", "count", "window"})
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragFrame)
    ->Apply([](benchmark::internal::Benchmark* b) { Sizes(b, true); })
    ->ArgNames({"kind", "count", "window"})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);
BENCHMARK(BM_ScrollEndToEndThenClose)
    ->Apply([](benchmark::internal::Benchmark* b) { Sizes(b, false); })
    ->ArgNames({"kind", "count", "window"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
