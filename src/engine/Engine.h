#pragma once
// The frame loop and the live tree. One Engine exists at a time (Engine::Instance()).
//
// Tick(dt): input -> Update -> routines -> tweens -> LateUpdate -> layout -> draw ->
//           end-of-frame routines -> deferred destruction.
// The app calls Run() (natively) or RunFrame() once per display frame (in a browser), which tick
// with the real frame time at the display rate (60 fps target); tests call Tick with a fixed dt,
// so time is exact and repeatable.
#include <memory>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Tween.h"

namespace engine {

class Element;
class Component;
class Renderer;

struct EngineOptions {
  bool headless = true;           // offscreen software surface instead of a window
  int windowWidth = 1280;         // window (or offscreen surface) size in pixels
  int windowHeight = 720;
  std::string title = "Story Stage";
  Vec2 canvasSize{1920, 1080};    // reference canvas, scaled to fit without stretching
  bool drawEveryFrame = true;     // headless tests may skip drawing until a screenshot
  bool audio = true;              // open the mixer (silent if there is no device)
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Instance();
  static bool Exists();

  Element* Root() const;          // the reference canvas, origin lower-left
  Vec2 CanvasSize() const { return m_options.canvasSize; }
  Input& input() { return m_input; }
  Renderer& renderer();
  const EngineOptions& options() const { return m_options; }

  // One frame of dt seconds.
  void Tick(float dt);
  // One frame of the real loop: handles the window's events, then ticks with the real frame
  // time. False once the app should end. The browser calls it once per display frame.
  bool RunFrame();
  // The native loop around RunFrame, paced at the target rate; returns the exit code.
  int Run();

  double Time() const { return m_time; }
  float DeltaTime() const { return m_dt; }
  uint64_t FrameCount() const { return m_frame; }

  // Window margin colour (outside the canvas) and the canvas clear colour.
  void SetClearColors(Color32 margin, Color32 canvas);
  // Draws the current state and writes a PNG (window or offscreen alike).
  bool Screenshot(const std::string& path);
  // Converts a window pixel position to canvas units.
  Vec2 WindowToCanvas(Vec2 windowPixel) const;

  // --- internals used by components, tweens and routines ---
  RoutineId StartRoutine(Component* owner, Routine routine);
  void StopRoutine(RoutineId id);
  void StopRoutines(Component* owner);
  bool IsRoutineRunning(RoutineId id) const;
  int RoutineCount(const Component* owner) const;
  void AddTween(const TweenPtr& tween);
  void KillTweens(Element* target);
  void ScheduleDestroy(Element* element);
  void ScheduleDestroy(Component* component);
  int CurrentPhase() const { return m_phase; }
  void Draw();  // draws the tree into the current target (window or offscreen)

 private:
  struct Impl;
  static void CallOnDestroy(const Ref<Component>& component);
  std::unique_ptr<Impl> m_impl;
  EngineOptions m_options;
  Input m_input;
  double m_time = 0;
  float m_dt = 0;
  uint64_t m_frame = 0;
  int m_phase = 0;
};

// Screenshot of the current frame (window or offscreen).
bool Screenshot(const std::string& path);

}  // namespace engine
