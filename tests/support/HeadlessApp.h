#pragma once
// A headless engine for tests: offscreen drawing, a temporary private data folder, the real
// resources, a fixed-step clock and a simulated pointer in canvas units (origin lower-left,
// y up; the canvas is 1920 x 1080 at the default 960 x 540 pixels and grows along one axis on
// other shapes).
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "support/TempFolder.h"

namespace engine {
class Element;
}

namespace testing_support {

class HeadlessApp {
 public:
  static constexpr float DT = 1.0f / 60.0f;

  explicit HeadlessApp(engine::EngineOptions options = DefaultOptions());
  ~HeadlessApp();

  static engine::EngineOptions DefaultOptions();  // headless, 960 x 540 pixels, no per-frame draw

  engine::Engine& engine() { return *m_engine; }
  engine::Element* root() const;
  std::string dataPath() const { return m_data.path(); }
  engine::LogCapture& log() { return *m_log; }

  // Fixed-step clock.
  void Step(int frames = 1);
  void StepSeconds(double seconds);  // round(seconds / DT) frames

  // Pointer, in canvas units. Each call queues the event; it is routed at the next Step, and
  // Tap/Drag step frames themselves like a real finger (press and release on separate frames).
  void Press(float x, float y);
  void MoveTo(float x, float y);
  void Release();
  void Tap(float x, float y);
  void Tap(const engine::Element* element);   // the centre of its world rectangle
  void Drag(engine::Vec2 from, engine::Vec2 to, int frames = 10);
  void BackKey();                              // press and release Escape over two frames
  // How many times a finger went down (a tap or a drag each): what a walk through the app asks
  // of a child.
  int Presses() const { return m_presses; }

  // The window changes to `width` x `height` pixels, as the platform reports it (through the
  // engine's event handling): the canvas grows to the new shape.
  void Resize(int width, int height);

  // Ends the engine (its tree goes with it) and the class-wide state (the asset store with it),
  // then starts a new engine with the same options on the same data folder, as a new run of
  // the app after it was ended. Nothing is raised on the way out: what was not saved is gone.
  void Restart();

  // Draws the current state offscreen and writes a PNG.
  bool Screenshot(const std::string& path);

 private:
  TempFolder m_data{"storystage-test"};  // the private data folder, removed at the end
  std::unique_ptr<engine::LogCapture> m_log;
  std::unique_ptr<engine::Engine> m_engine;
  engine::EngineOptions m_options;
  engine::Vec2 m_pointer;
  int m_presses = 0;
};

// Screenshots go to $STORYSTAGE_SHOTS (default: "shots" in the working folder).
std::string ShotPath(const std::string& name);

}  // namespace testing_support
