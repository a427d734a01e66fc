#pragma once
// The frame loop and the live tree. One Engine exists at a time (Engine::Instance()).
//
// Tick(dt): input -> Update -> routines -> tweens -> LateUpdate -> layout -> draw ->
//           end-of-frame routines -> deferred destruction.
// The app calls Run() (natively) or RunFrame() once per display frame (in a browser), which tick
// with the real frame time at the display rate (60 fps target); tests call Tick with a fixed dt,
// so time is exact and repeatable.
//
// A still screen costs nothing. A frame is drawn only when something may have changed what it
// shows: input came, a routine stepped, a tween ran, something was destroyed, the window
// changed, or the draw order's summary (places, sizes, colours, pictures and their uploads,
// texts) differs from the frame drawn last. Between such frames RunFrame does not tick, and
// Run sleeps until the next event or timed wake-up (a routine's Seconds wait, RequestFrameIn);
// with neither, until an event, however long. While it rests, the sound device rests too once
// it has been silent a while (Audio::Rest).
// Nothing is drawn while the app is in the background or its window hidden.
#include <memory>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Event.h"
#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Tween.h"

union SDL_Event;

namespace engine {

class Element;
class Component;
class Renderer;
namespace detail {
class DrawOrder;
}

struct EngineOptions {
  bool headless = true;           // offscreen software surface instead of a window
  int windowWidth = 1280;         // window (or offscreen surface) size in pixels
  int windowHeight = 720;
  std::string title = "Story Stage";
  Vec2 canvasSize{1920, 1080};    // reference canvas: just fits the window, grows along one axis
  // Which ticks draw. drawEveryFrame: every tick, changed or not (a frame's cost in
  // benchmarks); the app turns it off. Otherwise a window draws each frame in which something
  // changed, and an offscreen surface none (tests draw for a screenshot) unless
  // drawChangedFrames asks it to draw as a window does (tests that count frames).
  bool drawEveryFrame = true;
  bool drawChangedFrames = false;
  bool audio = true;              // open the mixer (silent if there is no device)
  float displayDpi = 0;           // pixels per inch of the display; 0: ask the display
  // An engine beside the app's (a film's stage, stepped on its own clock): it shares the
  // libraries the app's engine set up, opens no window and no sound, and is Instance() only
  // inside an Engine::Use of it. Always headless.
  bool nested = false;
};

// A dp, the unit a finger's targets are measured in, is 1/160 inch.
constexpr float DP_PER_INCH = 160.0f;
// Canvas units per dp where the display's density is unknown: the reference canvas counts as a
// 960 x 540 dp tablet.
constexpr float FALLBACK_UNITS_PER_DP = 2.0f;

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Instance();
  static bool Exists();

  // Makes a nested engine Instance() for its lifetime (what is made, started, stepped, drawn or
  // destroyed in it belongs to that engine), then gives the one before back. Sounds asked for
  // meanwhile stay silent.
  class Use {
   public:
    explicit Use(Engine& engine);
    ~Use();
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

   private:
    Engine* m_previous;
  };

  // The canvas, origin lower-left. It fills the window: the reference size just fits inside and
  // the canvas grows along the other axis to the window's shape (1920 x 1080 at 16:9,
  // 1920 x 1440 at 4:3, 2340 x 1080 on a 19.5:9 phone), following every resize. Screens
  // anchor their parts to its edges, corners and centre.
  Element* Root() const;
  Vec2 CanvasSize() const;
  // Raised with the new canvas size after the window changed shape (anchored parts follow by
  // themselves; this is for what is computed from the shape, such as a picture's crop).
  Event<Vec2> onCanvasResized;
  // Raised with its path when a file is dropped on the window (SDL_DROPFILE; the browser page
  // sends one for a file dropped or picked there).
  Event<const std::string&> onFileDropped;
  // The display's density in drawn pixels per dp: the options' displayDpi, else the browser's
  // device pixel ratio, else SDL's display DPI; 0 when none is known.
  float PixelsPerDp() const;
  // Canvas units per dp at the window's present size (FALLBACK_UNITS_PER_DP with no known
  // density), and the canvas measured in dp: a layout that must give a finger room, or choose
  // between a phone's arrangement and a tablet's, measures with these.
  float UnitsPerDp() const;
  Vec2 CanvasSizeDp() const;
  Input& input() { return m_input; }
  Renderer& renderer();
  Renderer* CurrentRenderer() const;  // none while the engine is being made

  // One frame of dt seconds.
  void Tick(float dt) { Advance(dt, dt); }
  // One frame of the real loop: handles the window's events, then ticks with the real frame
  // time. False once the app should end. The browser calls it once per display frame.
  bool RunFrame();
  // The native loop around RunFrame, paced at the target rate; returns the exit code.
  int Run();
  // One SDL event: pointer, keys and window changes become input and canvas changes; closing
  // the window or the platform taking the app away raises App::GoingAway(). False when the
  // loop should stop.
  bool HandleEvent(const SDL_Event& event);

  double Time() const { return m_time; }
  uint64_t FrameCount() const { return m_frame; }

  // Seconds the loop may rest before a frame has anything to do: 0 while things move (the last
  // frame changed what it showed, a tween runs, a routine waits for the next frame or a tween,
  // input waits); the nearest timed wake-up; infinity when only an event can bring work.
  double IdleSeconds() const;
  // Makes a frame come within `seconds` even on a still screen: for an Update that waits on
  // time rather than on a routine (a caret's blink, an animation stepped by its own timer).
  // Such an Update must ask: a still screen otherwise sleeps until the next event.
  void RequestFrameIn(double seconds);
  // The next frame is drawn even if its summary is the same (a graphic that draws from state
  // the summary cannot see changed).
  void RequestRedraw();
  // Frames drawn so far (ticks that drew, Draw and Screenshot).
  uint64_t FramesDrawn() const;
  // Window margin colour (outside the canvas) and the canvas clear colour.
  void SetClearColors(Color32 margin, Color32 canvas);
  // Whether this engine's ticks draw at all (a window, or an offscreen surface asked to).
  bool DrawsFrames() const;
  // Draws the current state and writes a PNG (window or offscreen alike).
  bool Screenshot(const std::string& path);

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
  // The draw order that hit testing searches: for the pointer events of a frame, the one the
  // frame before drew (or one walk of their own when it drew none), as long as the tree's
  // structure stays as it was; in a frame's draw phase after its walk, that walk; a fresh walk
  // at other times.
  const detail::DrawOrder& HitOrder();

 private:
  struct Impl;
  // The renderer and the root; at the end, the tree's lives, then the renderer.
  void MakeTree();
  void EndTree();
  // After the window or its size changed: the canvas size, the density and the drag threshold.
  void UpdateDisplayMetrics();
  // One frame of dt seconds whose tweens step by `tweenDt`. After a rest, dt is all the time
  // the loop slept (routines' waits and Update's timers count it) while tweens, which a tap or
  // a wake-up may have just started, take one frame's step, so that they start at their start.
  void Advance(float dt, float tweenDt);
  // Advance's steps, in its order.
  void UpdateComponents(float dt);
  void LateUpdateComponents(float dt);
  void DrawIfChanged();
  // Walks the tree into the draw order, which the next frame's pointer events then hit.
  void BuildDrawOrder();
  // The deferred destruction: each component, then each element with its subtree, goes through
  // OnDisable and OnDestroy, its routines stop and it is deleted.
  void DestroyScheduled();
  // Parents first: every OnDisable owed, then every OnDestroy not yet called, then the routines stop.
  void EndLives(const std::vector<Ref<Component>>& components);
  // Draws what the draw order holds now and remembers it as the frame on screen; with a path,
  // also writes it as a PNG (true when written).
  bool DrawBuilt(const std::string* pngPath = nullptr);
  std::unique_ptr<Impl> m_impl;
  EngineOptions m_options;
  Input m_input;
  double m_time = 0;
  uint64_t m_frame = 0;
  int m_phase = 0;
};

}  // namespace engine
