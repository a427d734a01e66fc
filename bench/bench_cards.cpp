// A library screen's worst case: a scrolling row of 1,000 cards (panel, picture, one-line name,
// three icon buttons) in a clipped scroll view at 1920 x 1080, drawn offscreen every frame.
// Reported: the first drawn frame, a steady frame, a frame while a finger drags the row, and the
// memory the names' rendered pictures hold after scrolling from one end to the other; and, by
// the difference from a row of only the cards that fit the viewport, what the cards outside it
// cost.
//
// And the cost of routing one pointer event over such a tree: a frame with a burst of pointer
// moves against a frame without, per event.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "content/IconArt.h"
#include "content/Theme.h"
#include "content/UiKit.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/LayoutGroup.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"
#include "engine/Texture.h"

using namespace engine;
namespace ui = content::ui;
namespace T = content::Theme;

namespace {

constexpr float DT = 1.0f / 60.0f;
constexpr Vec2 CARD{300, 400};
constexpr float GAP = 24;
constexpr float VIEW_HEIGHT = 480;
constexpr int VISIBLE_CARDS = 7;  // cards that fit the 1,920-unit-wide viewport, partly or wholly

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

TexturePtr Portrait(int seed) {
  auto t = Texture::Create(13, 13);
  for (int y = 0; y < 13; ++y)
    for (int x = 0; x < 13; ++x)
      t->SetPixel(x, y, (x * y + seed) % 3 ? Color32::Hex(0x3fa7d6) : Color32::Hex(0xf7b32b));
  t->Apply();
  return t;
}

// The engine with the row built; nothing ticked yet.
class CardRow {
 public:
  explicit CardRow(int cards, bool draw = true) {
    Resources::SetRoot(STORYSTAGE_RESOURCES_DIR);
    Log::SetSink([](LogLevel, const std::string&) {});
    EngineOptions options;
    options.headless = true;
    options.windowWidth = 1920;
    options.windowHeight = 1080;
    options.drawEveryFrame = draw;
    options.audio = false;
    m_engine = std::make_unique<Engine>(options);
    m_engine->SetClearColors(T::MARGIN, T::BACKDROP);

    auto screen = ui::ScreenRoot("Library");
    Element* view = screen->CreateChild("Viewport");
    ui::Place(view, {0.5f, 0.5f}, {0, 0}, {0, VIEW_HEIGHT});
    view->SetAnchors({0, 0.5f}, {1, 0.5f});
    view->sizeDelta = {0, VIEW_HEIGHT};
    view->AddComponent<Image>()->color = T::PANEL_SOFT;
    view->AddComponent<Mask>();
    m_scroll = view->AddComponent<ScrollView>();
    m_scroll->horizontal = true;
    m_scroll->vertical = false;

    Element* content = view->CreateChild("Cards");
    content->SetAnchors({0, 0}, {0, 1});
    content->pivot = {0, 0.5f};
    content->sizeDelta = {0, 0};
    auto* row = content->AddComponent<HorizontalLayoutGroup>();
    row->spacing = GAP;
    row->padding = {GAP, GAP, 0, 0};
    row->childAlignment = ChildAlign::Center;
    row->fitToContent = true;
    m_scroll->content = content;

    for (int i = 0; i < cards; ++i) {
      auto* card = ui::Panel(content, "Card", CARD, T::PANEL);
      Element* e = card->element();
      auto* picture = ui::Decor(e->CreateChild("Picture"));
      picture->texture = Portrait(i);
      ui::Place(picture->element(), {0.5f, 1}, {0, -150}, {220, 220});
      ui::Label(e, "Name", "Character " + std::to_string(i), {CARD.x - 32, 56}, T::FONT_BODY)
          ->element()->anchoredPosition = {0, -60};
      const content::IconId icons[3] = {content::IconId::Play, content::IconId::Copy, content::IconId::Trash};
      for (int b = 0; b < 3; ++b)
        ui::IconButton(e, "Button", icons[b], T::PRIMARY, 80)->element()->anchoredPosition = {(b - 1) * 92.0f, -150};
    }
    m_engine->Root()->AddChild(std::move(screen));
  }
  ~CardRow() {
    m_engine.reset();
    Log::SetSink({});
  }

  Engine& engine() { return *m_engine; }
  ScrollView& scroll() { return *m_scroll; }
  double Tick() {
    auto t0 = std::chrono::steady_clock::now();
    m_engine->Tick(DT);
    return Ms(std::chrono::steady_clock::now() - t0);
  }

 private:
  std::unique_ptr<Engine> m_engine;
  ScrollView* m_scroll = nullptr;
};

double TextMegabytes() { return double(Text::TextureBytes()) / (1024.0 * 1024.0); }

void BM_CardRowFirstFrame(benchmark::State& state) {
  double total = 0;
  for (auto _ : state) {
    CardRow row(int(state.range(0)));
    const double ms = row.Tick();
    total += ms;
    state.SetIterationTime(ms / 1000.0);
    state.counters["text_MB"] = TextMegabytes();
  }
  state.counters["frame_ms"] = total / double(state.iterations());
}

void BM_CardRowSteadyFrame(benchmark::State& state) {
  CardRow row(int(state.range(0)));
  for (int i = 0; i < 5; ++i) row.Tick();
  for (auto _ : state) row.Tick();
  state.counters["text_MB"] = TextMegabytes();
}

// What the cards outside the viewport cost a frame, together (target: 1 ms or less, and no
// text rendered for them): steady frames of the 1,000-card row against steady frames of only
// the cards that fit, built one after the other.
void BM_CardRowCardsOutsideView(benchmark::State& state) {
  constexpr int FRAMES = 60;
  double few = 0, many = 0;
  double extraText = 0;
  for (auto _ : state) {
    size_t text[2] = {0, 0};
    double* total[2] = {&few, &many};
    const int cards[2] = {VISIBLE_CARDS, 1000};
    for (int k = 0; k < 2; ++k) {
      CardRow row(cards[k]);
      for (int i = 0; i < 5; ++i) row.Tick();
      for (int i = 0; i < FRAMES; ++i) *total[k] += row.Tick();
      text[k] = Text::TextureBytes();
    }
    extraText = double(text[1]) - double(text[0]);
  }
  const double frames = double(FRAMES) * double(state.iterations());
  state.counters["few_ms"] = few / frames;
  state.counters["all_ms"] = many / frames;
  state.counters["outside_ms"] = (many - few) / frames;
  state.counters["outside_text_bytes"] = extraText;
}

// A finger on the row moving 12 units a frame, back and forth: the row follows it.
void BM_CardRowDragFrame(benchmark::State& state) {
  CardRow row(1000);
  for (int i = 0; i < 5; ++i) row.Tick();
  Input& input = row.engine().input();
  Vec2 at{960, 540};
  input.PointerDown(at);
  row.Tick();
  float step = 12;
  int frame = 0;
  for (auto _ : state) {
    if (++frame % 60 == 0) step = -step;
    at.x += step;
    input.PointerMove(at);
    row.Tick();
  }
  input.PointerUp(at);
  row.Tick();
}

// Scrolls the row from its first card to its last, a viewport's width at a time, drawing each
// step; then reports the names' pictures still held.
void BM_CardRowScrollEndToEnd(benchmark::State& state) {
  for (auto _ : state) {
    CardRow row(1000);
    row.Tick();
    const int steps = 1000 * int(CARD.x + GAP) / 1920 + 1;
    for (int i = 0; i <= steps; ++i) {
      row.scroll().SetNormalizedPosition({float(i) / float(steps), 0});
      row.Tick();
    }
    state.counters["text_MB"] = TextMegabytes();
  }
}

// Routing: `events` pointer moves in one frame over the row (hover enter and exit included),
// against a frame without; per event. Nothing is drawn, so the difference is the routing alone.
void BM_PointerEventRouting(benchmark::State& state) {
  const int events = int(state.range(0));
  CardRow row(120, false);  // 120 cards of 9 elements each: about 1,000 elements
  for (int i = 0; i < 5; ++i) row.Tick();
  Input& input = row.engine().input();
  double with = 0, without = 0;
  float x = 100;
  for (auto _ : state) {
    for (int i = 0; i < events; ++i) {
      x = x > 1800 ? 100 : x + 7;
      input.PointerMove({x, 540});
    }
    with += row.Tick();
    without += row.Tick();
  }
  state.counters["per_event_us"] = (with - without) * 1000.0 / double(state.iterations()) / events;
}

}  // namespace

BENCHMARK(BM_CardRowFirstFrame)->Arg(1000)->Arg(VISIBLE_CARDS)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CardRowSteadyFrame)->Arg(1000)->Arg(VISIBLE_CARDS)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CardRowCardsOutsideView)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CardRowDragFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CardRowScrollEndToEnd)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PointerEventRouting)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
