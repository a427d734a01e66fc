/*
 * Runs one engine per fixture and drives it by hand: time passes only when Step ticks it. Press,
 * MoveTo and Release share the last pointer position, and Tap and Drag are built from them with a
 * Step after each, so a test using the bare calls must step for itself.
 */
#include "support/HeadlessApp.h"

#include <SDL.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/App.h"
#include "engine/Element.h"
#include "engine/Files.h"
#include "engine/Resources.h"
#include "speech/Speech.h"

namespace testing_support {

engine::EngineOptions HeadlessApp::DefaultOptions() {
  engine::EngineOptions o;
  o.headless = true;
  o.windowWidth = 960;
  o.windowHeight = 540;
  o.drawEveryFrame = false;
  o.audio = true;  // the dummy audio driver in tests: clips load and plays are counted
  return o;
}

HeadlessApp::HeadlessApp(engine::EngineOptions options) {
  engine::Files::SetDataPath(m_data.path());
  engine::Resources::SetRoot(STORYSTAGE_RESOURCES_DIR);
  m_log = std::make_unique<engine::LogCapture>();
  // Bubbles are read aloud only where a test gives the player a speaker of its own.
  speech::Speaker::SetShared(nullptr);
  // Keeps a copy before the move below, since Restart builds its engine from it.
  m_options = options;
  m_engine = std::make_unique<engine::Engine>(std::move(options));
}

void HeadlessApp::Restart() {
  // The old engine must be gone before the state is reset and the next one built; assigning
  // directly would have both alive at once. The press count carries on.
  m_engine.reset();
  engine::ResetAppState();
  m_pointer = {};
  m_engine = std::make_unique<engine::Engine>(m_options);
}

HeadlessApp::~HeadlessApp() {
  // Ended by hand so that the log still captures the engine's teardown and the quit state is reset
  // after it.
  m_engine.reset();
  m_log.reset();
  engine::App::ResetQuit();
}

engine::Element* HeadlessApp::root() const { return m_engine->Root(); }

void HeadlessApp::Step(int frames) {
  for (int i = 0; i < frames; ++i) m_engine->Tick(DT);
}

// Rounds to the nearest frame: 0.25 s is 15 frames, 0.008 s (0.48 of a frame) is none.
void HeadlessApp::StepSeconds(double seconds) { Step(int(std::lround(seconds / DT))); }

void HeadlessApp::Press(float x, float y) {
  ++m_presses;
  m_pointer = {x, y};
  m_engine->input().PointerDown(m_pointer);
}

void HeadlessApp::MoveTo(float x, float y) {
  m_pointer = {x, y};
  m_engine->input().PointerMove(m_pointer);
}

void HeadlessApp::Release() { m_engine->input().PointerUp(m_pointer); }

void HeadlessApp::Tap(float x, float y) {
  Press(x, y);
  Step(1);
  Release();
  Step(1);
}

void HeadlessApp::Tap(const engine::Element* element) {
  if (!element) return;
  engine::Vec2 c = element->WorldRect().center();
  Tap(c.x, c.y);
}

void HeadlessApp::Drag(engine::Vec2 from, engine::Vec2 to, int frames) {
  Press(from.x, from.y);
  Step(1);
  // Zero or fewer frames still make one move, ending exactly on `to`. With 4 frames, 0 to 100 goes
  // 25, 50, 75, 100, and the drag takes n + 2 frames in all.
  int n = std::max(1, frames);
  for (int i = 1; i <= n; ++i) {
    engine::Vec2 p = engine::Lerp(from, to, float(i) / float(n));
    MoveTo(p.x, p.y);
    Step(1);
  }
  Release();
  Step(1);
}

void HeadlessApp::BackKey() {
  m_engine->input().BackKeyDown();
  Step(1);
  m_engine->input().BackKeyUp();
  Step(1);
}

void HeadlessApp::Resize(int width, int height) {
  SDL_Event resize{};
  resize.type = SDL_WINDOWEVENT;
  resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  resize.window.data1 = width;
  resize.window.data2 = height;
  m_engine->HandleEvent(resize);
}

bool HeadlessApp::Screenshot(const std::string& path) { return m_engine->Screenshot(path); }

std::string ShotPath(const std::string& name) {
  const char* env = getenv("STORYSTAGE_SHOTS");
  // An empty variable counts as unset.
  std::string folder = env && *env ? env : "shots";
  std::error_code ec;
  // With the error code, a folder that can't be created doesn't throw here.
  std::filesystem::create_directories(folder, ec);
  return folder + "/" + name;
}

}  // namespace testing_support
