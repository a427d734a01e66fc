// One full frame of the engine (update, routines, tweens, layout and, in the first variant, an
// offscreen software draw) over a tree of about 1,000 elements with 50
// tweens running at all times.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/LayoutGroup.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/Texture.h"
#include "engine/Tween.h"

using namespace engine;

namespace {

constexpr int PANELS = 10;
constexpr int ROWS = 9;
constexpr int PER_ROW = 10;   // 10 panels x (1 + 9 rows x (1 + 10)) = 1,000 elements
constexpr int TWEENS = 50;

// Keeps a tween running on its element, starting a new one as each ends.
class Wobble : public Component {
 public:
  int index = 0;
  void OnEnable() override { Next(); }

 private:
  void Next() {
    Ref<Component> self(this);
    float to = (m_flip = !m_flip) ? 1.2f : 1.0f;
    Tweens::Scale(element(), {to, to, 1}, 0.25f + 0.01f * float(index % 10))->SetEase(Ease::OutBack).OnComplete([self, this] {
      if (self) Next();
    });
  }
  bool m_flip = false;
};

// Gives every frame some routine work too.
class Ticker : public Component {
 public:
  int ticks = 0;
  void Start() override { StartRoutine(Loop()); }

 private:
  Routine Loop() {
    for (;;) {
      ++ticks;
      co_await NextFrame{};
    }
  }
};

TexturePtr Checker() {
  auto t = Texture::Create(13, 13);
  for (int y = 0; y < 13; ++y)
    for (int x = 0; x < 13; ++x)
      t->SetPixel(x, y, (x + y) % 2 ? Color32::Hex(0x3fa7d6) : Color32::Hex(0xf7b32b));
  t->Apply();
  return t;
}

void BuildTree(Element* root) {
  TexturePtr tex = Checker();
  int tweened = 0;
  for (int p = 0; p < PANELS; ++p) {
    Element* panel = root->CreateChild("panel" + std::to_string(p));
    panel->SetAnchorsAndPivot({0, 1});
    panel->anchoredPosition = {float(p % 5) * 384, -float(p / 5) * 540};
    panel->sizeDelta = {384, 540};
    auto* bg = panel->AddComponent<Image>();
    bg->color = Color32::Hex(0xfdf6e3);
    bg->cornerRadius = 24;
    auto* column = panel->AddComponent<VerticalLayoutGroup>();
    column->padding = {8, 8, 8, 8};
    column->spacing = 4;
    column->controlChildCrossSize = true;
    panel->AddComponent<Ticker>();
    for (int r = 0; r < ROWS; ++r) {
      Element* row = panel->CreateChild("row");
      row->sizeDelta = {368, 52};
      auto* h = row->AddComponent<HorizontalLayoutGroup>();
      h->spacing = 4;
      h->childAlignment = ChildAlign::Center;
      for (int c = 0; c < PER_ROW; ++c) {
        Element* cell = row->CreateChild("cell");
        cell->sizeDelta = {32, 32};
        int kind = (r * PER_ROW + c) % 10;
        if (kind == 0) {
          auto* text = cell->AddComponent<Text>();
          text->text = std::to_string(r * PER_ROW + c);
          text->fontSize = 20;
          text->color = Color32::Black();
        } else if (kind < 5) {
          auto* img = cell->AddComponent<Image>();
          img->texture = tex;
        } else {
          auto* img = cell->AddComponent<Image>();
          img->color = Color32::Hex(0x40c0a0 + 0x1020 * kind);
        }
        if (tweened < TWEENS && (r * PER_ROW + c) % 18 == 3) {
          cell->AddComponent<Wobble>()->index = tweened++;
        }
      }
    }
  }
}

void RunFrames(benchmark::State& state, bool draw, int width, int height) {
  LogCapture quiet;
  EngineOptions options;
  options.headless = true;
  options.windowWidth = width;
  options.windowHeight = height;
  options.drawEveryFrame = draw;
  options.audio = false;
  Engine engine(options);
  BuildTree(engine.Root());
  for (int i = 0; i < 5; ++i) engine.Tick(1.0f / 60);  // warm caches (text, GPU copies)
  for (auto _ : state) engine.Tick(1.0f / 60);
}

// Offscreen software drawing: args are the surface size in pixels (1920 x 1080, and the test
// fixture's 960 x 540).
void BM_FrameWithDraw(benchmark::State& state) { RunFrames(state, true, int(state.range(0)), int(state.range(1))); }
void BM_FrameWithoutDraw(benchmark::State& state) { RunFrames(state, false, 1920, 1080); }

}  // namespace

BENCHMARK(BM_FrameWithDraw)->Args({1920, 1080})->Args({960, 540})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameWithoutDraw)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
