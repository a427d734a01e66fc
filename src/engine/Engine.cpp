#include "engine/Engine.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "engine/App.h"
#include "engine/BackgroundWriter.h"
#include "engine/Browser.h"
#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/DrawOrder.h"
#include "engine/Element.h"
#include "engine/Graphic.h"
#include "engine/LayoutGroup.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/SdlEvents.h"

namespace engine {

namespace {

Engine* g_instance = nullptr;

// The longest step while things move: a longer hitch is cut short so that nothing jumps.
constexpr double MAX_STEP = 0.1;
// A timed wake-up this close is due: waits are counted in whole milliseconds.
constexpr double WAKE_SLACK = 0.0005;
// The longest timed wait in one go (the wait counts in int milliseconds); the loop waits again.
constexpr double MAX_WAIT = 3600;

// Phases of a frame, in order; waits remember the phase they were issued in.
enum Phase : int {
  PHASE_IDLE = 0,
  PHASE_INPUT,
  PHASE_UPDATE,
  PHASE_ROUTINES,
  PHASE_TWEENS,
  PHASE_LATE_UPDATE,
  PHASE_LAYOUT,
  PHASE_DRAW,
  PHASE_END_OF_FRAME,
  PHASE_DESTROY,
};

// True while the component should get Update: enabled, on an element active in the live tree,
// and neither it nor an element above it waiting to be destroyed.
bool Updates(const Component* c) {
  if (!c->enabled() || c->IsDestroying()) return false;
  const Element* e = c->element();
  if (!e) return false;
  for (; e; e = e->parent()) {
    if (!e->activeSelf() || e->IsDestroying()) return false;
    if (!e->parent()) return e == (Engine::Exists() ? Engine::Instance().Root() : nullptr);
  }
  return false;
}

// What Updates() allows, collected top-down, less what no longer takes frames.
void CollectUpdating(Element* e, std::vector<Ref<Component>>& out) {
  if (!e->activeSelf() || e->IsDestroying()) return;
  for (auto& c : e->components())
    if (c->enabled() && !c->IsDestroying() && c->TakesFrames()) out.emplace_back(c.get());
  for (auto& ch : e->children()) CollectUpdating(ch.get(), out);
}

// Whether a component on a phase's list still gets its call: the tree is as it was when the
// list was taken, or the component still updates in it.
bool StillUpdates(const Component* c, uint64_t version) { return TreeVersion() == version || Updates(c); }

void CollectSubtree(Element* e, std::vector<Ref<Component>>& comps) {
  for (auto& c : e->components()) comps.emplace_back(c.get());
  for (auto& ch : e->children()) CollectSubtree(ch.get(), comps);
}

}  // namespace

struct Engine::Impl {
  struct RoutineEntry {
    RoutineId id = 0;
    Component* owner = nullptr;
    std::unique_ptr<detail::RoutineState> state;
    bool running = false;        // inside its own resume: stopping must wait until it suspends
    bool stopRequested = false;
    bool dead = false;
  };

  SDL_Window* window = nullptr;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<Element> root;
  bool sdlInit = false, ttfInit = false, imgInit = false, audioInit = false;
  Color32 margin = Color32::Black();
  Color32 canvasClear = Color32::White();

  std::vector<std::unique_ptr<RoutineEntry>> routines;  // in start order
  RoutineId nextRoutineId = 1;
  int iterating = 0;                                     // routine list walks in progress
  std::exception_ptr pendingError;

  std::vector<TweenPtr> tweens;
  std::vector<Ref<Element>> destroyElements;
  std::vector<Ref<Component>> destroyComponents;

  // The components that get Update and LateUpdate, in tree order, as of `updatingVersion`.
  std::vector<Ref<Component>> updating;
  uint64_t updatingVersion = 0;
  // The active layout groups, innermost first, as of `layoutVersion`.
  std::vector<Ref<Component>> layouts;
  uint64_t layoutVersion = 0;

  detail::DrawOrder drawOrder;
  uint64_t drawFrame = 0;    // the frame after which it was built; 0: none, or out of date
  float pixelsPerDp = 0;     // the display's density; 0: unknown
  uint64_t drawVersion = 0;  // TreeVersion() when it was built
  // Hit testing's own walk of the tree, when the last frame's is out of date.
  detail::DrawOrder hitOrder;
  uint64_t hitFrame = 0;    // the frame whose input phase built it; 0: none
  uint64_t hitVersion = 0;  // TreeVersion() when it was built

  // The real loop's state between frames.
  Uint64 lastFrame = 0;  // performance counter at the last tick; 0 before the first
  detail::SdlEvents events;

  // Whether frames need drawing.
  bool work = true;           // something may have changed what a frame shows since the last one
  bool busy = false;          // the last tick changed what it showed (or had work)
  bool drawnOnce = false;
  uint64_t drawnSummary = 0;  // the draw order's summary of the frame on screen
  uint64_t framesDrawn = 0;
  double wakeAt = std::numeric_limits<double>::infinity();  // engine time of a requested frame

  // Collected anew only when the tree's structure changed since the last time; a still tree
  // keeps its list from frame to frame.
  const std::vector<Ref<Component>>& Updating() {
    if (updatingVersion != TreeVersion()) {
      updating.clear();
      CollectUpdating(root.get(), updating);
      updatingVersion = TreeVersion();
    }
    return updating;
  }

  const std::vector<Ref<Component>>& LayoutGroups() {
    if (layoutVersion != TreeVersion()) {
      layouts.clear();
      detail::CollectLayouts(root.get(), layouts);
      layoutVersion = TreeVersion();
    }
    return layouts;
  }

  RoutineEntry* Find(RoutineId id) const {
    for (auto& r : routines)
      if (r->id == id && !r->dead) return r.get();
    return nullptr;
  }

  void Finish(RoutineEntry& r) {
    if (r.dead) return;
    r.dead = true;
    r.stopRequested = false;
    // Destroying the top frame destroys the nested frames it awaits, with their locals.
    if (r.state->top) {
      auto top = std::exchange(r.state->top, {});
      r.state->current = {};
      top.destroy();
    }
  }

  void Stop(RoutineEntry& r) {
    if (r.dead) return;
    if (r.running) r.stopRequested = true;
    else Finish(r);
  }

  // Resumes the routine's innermost frame; cleans up when it ended, stopped or threw. Returns
  // the exception it threw, if any.
  std::exception_ptr Resume(RoutineEntry& r) {
    work = true;  // a routine step may change anything
    r.running = true;
    r.state->wait = detail::WaitKind::None;
    // A child starting or ending hands over to the next frame, which runs in this same step.
    do {
      r.state->resumeCurrent = false;
      r.state->current.resume();
    } while (r.state->resumeCurrent);
    r.running = false;
    std::exception_ptr error = std::exchange(r.state->error, nullptr);
    if (r.state->done || r.stopRequested || error) Finish(r);
    return error;
  }

  // Ends every routine. Index walk without compaction: a stopped frame's locals may start new
  // routines, which end here too.
  void FinishAll() {
    ++iterating;
    for (size_t i = 0; i < routines.size(); ++i) Finish(*routines[i]);
    --iterating;
    routines.clear();
  }

  void Compact() {
    if (iterating > 0) return;
    routines.erase(std::remove_if(routines.begin(), routines.end(), [](const auto& r) { return r->dead; }),
                   routines.end());
  }

  bool Ready(const RoutineEntry& r, uint64_t frame, double time, int phase) const {
    const detail::RoutineState& s = *r.state;
    switch (s.wait) {
      case detail::WaitKind::NextFrame: return phase == PHASE_ROUTINES && frame > s.waitFrame;
      case detail::WaitKind::Seconds:
        return phase == PHASE_ROUTINES && frame > s.waitFrame && (time - s.waitStart) >= s.waitSeconds - 1e-6;
      case detail::WaitKind::EndOfFrame:
        return phase == PHASE_END_OF_FRAME && (frame > s.waitFrame || s.waitPhase < PHASE_END_OF_FRAME);
      case detail::WaitKind::Tween: {
        if (phase != PHASE_ROUTINES) return false;
        auto t = s.waitTween.lock();
        return !t || !t->IsAlive();
      }
      case detail::WaitKind::None: return false;
    }
    return false;
  }

  bool DestroyPending() const { return !destroyElements.empty() || !destroyComponents.empty(); }

  // Tweens made by a completing tween start next frame.
  void StepTweens(float dt) {
    if (!tweens.empty()) work = true;
    const size_t count = tweens.size();
    for (size_t i = 0; i < count; ++i) {
      TweenPtr t = tweens[i];  // a completion callback may add tweens (reallocation)
      if (!t->Step(dt)) tweens[i] = nullptr;
    }
    tweens.erase(std::remove(tweens.begin(), tweens.end(), nullptr), tweens.end());
  }

  void RunRoutines(uint64_t frame, double time, int phase) {
    ++iterating;
    size_t count = routines.size();  // routines started during this walk wait for the next one
    for (size_t i = 0; i < count; ++i) {
      RoutineEntry& r = *routines[i];
      if (r.dead || !Ready(r, frame, time, phase)) continue;
      std::exception_ptr error = Resume(r);
      if (error && !pendingError) pendingError = error;
    }
    --iterating;
    Compact();
  }
};

// --- construction -----------------------------------------------------------------------

Engine::Engine(EngineOptions options) : m_impl(std::make_unique<Impl>()), m_options(std::move(options)) {
  if (m_options.nested) {
    if (!g_instance) throw std::logic_error("A nested Engine needs the app's Engine");
    m_options.headless = true;
    m_options.audio = false;
    Use use(*this);
    MakeTree();
    return;
  }
  if (g_instance) throw std::logic_error("Only one Engine may exist at a time");
  g_instance = this;
  Impl& im = *m_impl;

  // An input method's long composition comes whole (SDL_TEXTEDITING_EXT), not cut at 32 bytes.
  SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
  Uint32 flags = m_options.headless ? SDL_INIT_EVENTS : (SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
  im.sdlInit = SDL_InitSubSystem(flags) == 0;
  if (!im.sdlInit) Log::Error(std::string("Failed to initialise SDL: ") + SDL_GetError());
  im.ttfInit = TTF_Init() == 0;
  if (!im.ttfInit) Log::Error(std::string("Failed to initialise the font library: ") + TTF_GetError());
  im.imgInit = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
  if (!im.imgInit) Log::Error(std::string("Failed to initialise the picture library: ") + IMG_GetError());
  if (m_options.audio) {
    Audio::Init();
    im.audioInit = true;
  }

  int w = std::max(1, m_options.windowWidth), h = std::max(1, m_options.windowHeight);
  if (!m_options.headless) {
    im.window = SDL_CreateWindow(m_options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!im.window) {
      Log::Error(std::string("Failed to create the window: ") + SDL_GetError());
    }
    // Text input (and a phone's keyboard) is on only while a text field has the focus.
    if (im.window) SDL_StopTextInput();
  }
  MakeTree();
  // The renderer works in drawable pixels, which differ from window units on high-DPI screens.
  if (im.window && im.renderer->sdl()) {
    int ow = 0, oh = 0;
    if (SDL_GetRendererOutputSize(im.renderer->sdl(), &ow, &oh) == 0 && (ow != w || oh != h)) {
      im.renderer->Resize(ow, oh);
      UpdateDisplayMetrics();
    }
  }
  // A window's frames must not wait on the disk; saves go to the writer thread.
  if (!m_options.headless) BackgroundWriter::SetThreaded(true);
}

void Engine::MakeTree() {
  Impl& im = *m_impl;
  const int w = std::max(1, m_options.windowWidth), h = std::max(1, m_options.windowHeight);
  im.renderer = std::make_unique<Renderer>(im.window, w, h, m_options.canvasSize);
  im.root = std::make_unique<Element>("Canvas");
  Element* root = im.root.get();
  root->m_isRoot = true;
  root->anchorMin = root->anchorMax = root->pivot = {0, 0};
  root->anchoredPosition = {0, 0};
  UpdateDisplayMetrics();
}

Engine::Use::Use(Engine& engine) : m_previous(g_instance) {
  g_instance = &engine;
  if (&engine != m_previous) Audio::Silence(true);
}

Engine::Use::~Use() {
  if (g_instance != m_previous) Audio::Silence(false);
  g_instance = m_previous;
}

Engine::~Engine() {
  Impl& im = *m_impl;
  if (m_options.nested) {
    // Its tree ends in it; the app's engine and the libraries go on.
    Use use(*this);
    EndTree();
    return;
  }
  BackgroundWriter::SetThreaded(false);  // what the app saved is on the disk before it ends
  EndTree();
  if (im.window) SDL_DestroyWindow(im.window);
  if (im.audioInit) Audio::Shutdown();
  if (im.imgInit) IMG_Quit();
  if (im.ttfInit) TTF_Quit();
  if (im.sdlInit)
    SDL_QuitSubSystem(m_options.headless ? SDL_INIT_EVENTS : (SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER));
  g_instance = nullptr;
}

void Engine::EndTree() {
  Impl& im = *m_impl;
  if (im.root) {
    // The whole tree goes the way of a destroyed element: OnDisable, OnDestroy and the end of
    // its routines for all of it before anything is deleted, so it goes ahead of what waits.
    im.destroyElements.insert(im.destroyElements.begin(), Ref<Element>(im.root.get()));
    m_phase = PHASE_DESTROY;
    DestroyScheduled();
    im.FinishAll();
    im.tweens.clear();
    im.root.reset();
  }
  im.FinishAll();
  im.renderer.reset();
}

Vec2 Engine::CanvasSize() const { return m_impl->renderer->CanvasSize(); }

void Engine::UpdateDisplayMetrics() {
  Impl& im = *m_impl;
  const Vec2 canvas = im.renderer->CanvasSize();
  const bool resized = !(im.root->sizeDelta == canvas);
  im.root->sizeDelta = canvas;
  if (resized) im.drawFrame = 0;  // what the last frame drew no longer stands where it is hit
  float dpi = m_options.displayDpi;
  if (dpi <= 0) dpi = DP_PER_INCH * Browser::DevicePixelRatio();
  if (dpi <= 0 && im.window) {
    int display = SDL_GetWindowDisplayIndex(im.window);
    float ddpi = 0;
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0) dpi = ddpi;
  }
  im.pixelsPerDp = dpi > 0 ? dpi / DP_PER_INCH : 0;
  const float perUnit = im.renderer->PixelsPerUnit();
  if (dpi > 0 && perUnit > 0)
    m_input.SetDefaultDragThreshold(DRAG_THRESHOLD_MM / 25.4f * dpi / perUnit);
  else
    m_input.SetDefaultDragThreshold(FALLBACK_DRAG_THRESHOLD);
  if (resized) onCanvasResized.Invoke(canvas);
}

float Engine::PixelsPerDp() const { return m_impl->pixelsPerDp; }

float Engine::UnitsPerDp() const {
  const float perUnit = m_impl->renderer->PixelsPerUnit();
  if (m_impl->pixelsPerDp <= 0 || perUnit <= 0) return FALLBACK_UNITS_PER_DP;
  return m_impl->pixelsPerDp / perUnit;
}

Vec2 Engine::CanvasSizeDp() const { return CanvasSize() / UnitsPerDp(); }

Engine& Engine::Instance() {
  if (!g_instance) throw std::logic_error("No Engine exists");
  return *g_instance;
}

bool Engine::Exists() { return g_instance != nullptr; }

Element* Engine::Root() const { return m_impl->root.get(); }
Renderer& Engine::renderer() { return *m_impl->renderer; }
Renderer* Engine::CurrentRenderer() const { return m_impl->renderer.get(); }

void Engine::SetClearColors(Color32 margin, Color32 canvas) {
  m_impl->margin = margin;
  m_impl->canvasClear = canvas;
  m_impl->work = true;
}

bool Engine::DrawsFrames() const { return m_impl->window || m_options.drawChangedFrames || m_options.drawEveryFrame; }

void Engine::RequestRedraw() { m_impl->work = true; }

void Engine::RequestFrameIn(double seconds) { m_impl->wakeAt = std::min(m_impl->wakeAt, m_time + std::max(0.0, seconds)); }

uint64_t Engine::FramesDrawn() const { return m_impl->framesDrawn; }

double Engine::IdleSeconds() const {
  const Impl& im = *m_impl;
  // A finger held down keeps the frames coming: what it holds may be timing the press.
  if (im.busy || im.work || !im.tweens.empty() || m_input.HasPending() || m_input.pointerPressed()) return 0;
  double next = im.wakeAt - m_time;
  for (const auto& r : im.routines) {
    if (r->dead) continue;
    const detail::RoutineState& state = *r->state;
    switch (state.wait) {
      case detail::WaitKind::Seconds: next = std::min(next, state.waitStart + state.waitSeconds - m_time); break;
      case detail::WaitKind::None: break;
      default: return 0;  // the next frame, the end of this one, or a tween
    }
  }
  return std::max(0.0, next);
}

// --- the frame --------------------------------------------------------------------------

void Engine::Advance(float dt, float tweenDt) {
  Impl& im = *m_impl;
  m_time += dt;
  ++m_frame;
  if (m_time >= im.wakeAt) im.wakeAt = std::numeric_limits<double>::infinity();

  m_phase = PHASE_INPUT;
  if (m_input.HasPending()) im.work = true;
  m_input.BeginFrame();
  m_input.ProcessEvents();
  if (!m_options.nested) BackgroundWriter::Deliver();  // what the writer finished: a failed save is shown
  m_phase = PHASE_UPDATE;
  UpdateComponents(dt);
  m_phase = PHASE_ROUTINES;
  im.RunRoutines(m_frame, m_time, PHASE_ROUTINES);
  m_phase = PHASE_TWEENS;
  im.StepTweens(tweenDt);
  m_phase = PHASE_LATE_UPDATE;
  LateUpdateComponents(dt);
  m_phase = PHASE_LAYOUT;
  detail::Layout(im.LayoutGroups());
  m_phase = PHASE_DRAW;
  DrawIfChanged();
  if (im.busy && !m_options.nested) Browser::TellTextFields();
  m_phase = PHASE_END_OF_FRAME;
  im.RunRoutines(m_frame, m_time, PHASE_END_OF_FRAME);
  m_phase = PHASE_DESTROY;
  // What goes now was on the frame just drawn: the next frame shows the tree without it.
  if (im.DestroyPending()) im.work = true;
  DestroyScheduled();
  m_phase = PHASE_IDLE;

  if (im.pendingError) std::rethrow_exception(std::exchange(im.pendingError, nullptr));
}

// The list is as the phase began; what Update changes in the tree (an element switched off, a
// component destroyed) is checked again for the rest of it. Nothing is deleted before the
// frame's end, so the list itself stays valid.
void Engine::UpdateComponents(float dt) {
  const std::vector<Ref<Component>>& list = m_impl->Updating();
  const uint64_t version = TreeVersion();
  for (size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i].get();
    if (!c || !StillUpdates(c, version)) continue;
    if (!c->m_started) {
      c->m_started = true;
      c->Start();
      if (!list[i] || !StillUpdates(c, version)) continue;
    }
    if (c->m_updates) c->Update(dt);
  }
}

void Engine::LateUpdateComponents(float dt) {
  const std::vector<Ref<Component>>& list = m_impl->Updating();
  const uint64_t version = TreeVersion();
  bool idle = false;
  for (size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i].get();
    if (!c || !c->m_started || !StillUpdates(c, version)) continue;
    if (c->m_lateUpdates) c->LateUpdate(dt);
    if (list[i] && !c->TakesFrames()) idle = true;
  }
  // What turned out to do nothing each frame leaves the list.
  if (idle)
    std::erase_if(m_impl->updating, [](const Ref<Component>& r) { return r && !r->TakesFrames(); });
}

// Drawn when something may have changed: work was done, or the frame would show other things
// than the one on screen.
void Engine::DrawIfChanged() {
  Impl& im = *m_impl;
  bool changed = im.work;
  if (DrawsFrames() && !im.events.InBackground()) {
    BuildDrawOrder();
    changed = changed || !im.drawnOnce || im.drawOrder.Summary() != im.drawnSummary;
    if (changed || m_options.drawEveryFrame) DrawBuilt();
  }
  im.busy = changed;
  im.work = false;
}

void Engine::DestroyScheduled() {
  Impl& im = *m_impl;
  // OnDestroy may destroy more; keep going until nothing is waiting.
  while (im.DestroyPending()) {
    std::vector<Ref<Component>> comps = std::exchange(im.destroyComponents, {});
    std::vector<Ref<Element>> els = std::exchange(im.destroyElements, {});

    for (auto& r : comps) {
      Component* c = r.get();
      if (!c) continue;
      EndLives({r});
      if (!r) continue;
      if (Element* owner = c->element()) {
        auto& list = owner->m_components;
        for (auto it = list.begin(); it != list.end(); ++it)
          if (it->get() == c) {
            std::unique_ptr<Component> dead = std::move(*it);
            list.erase(it);
            owner->CountKinds();
            break;
          }
      }
    }

    for (auto& r : els) {
      Element* e = r.get();
      if (!e) continue;  // went with an ancestor
      std::vector<Ref<Component>> all;
      CollectSubtree(e, all);
      EndLives(all);
      if (!r || !e->parent()) continue;  // a parentless element belongs to whoever holds it
      std::unique_ptr<Element> dead = e->DetachFromParent();
      dead.reset();
    }
  }
  im.Compact();
}

void Engine::EndLives(const std::vector<Ref<Component>>& comps) {
  for (auto& r : comps)
    if (Component* c = r.get(); c && c->m_enabledCalled) {
      c->m_enabledCalled = false;
      c->OnDisable();
    }
  // Once per component, however many ways its destruction was asked for.
  for (auto& r : comps)
    if (Component* c = r.get(); c && !c->m_destroyCalled) {
      c->m_destroyCalled = true;
      c->m_destroying = true;
      c->OnDestroy();
    }
  for (auto& r : comps)
    if (Component* c = r.get()) StopRoutines(c);
}

// --- routines ---------------------------------------------------------------------------

RoutineId Engine::StartRoutine(Component* owner, Routine routine) {
  if (!routine) return 0;
  Impl& im = *m_impl;
  auto entry = std::make_unique<Impl::RoutineEntry>();
  entry->id = im.nextRoutineId++;
  entry->owner = owner;
  entry->state = std::make_unique<detail::RoutineState>();
  Routine::Handle h = routine.Release();
  h.promise().state = entry->state.get();
  entry->state->top = h;
  entry->state->current = h;
  Impl::RoutineEntry& r = *entry;
  RoutineId id = r.id;
  im.routines.push_back(std::move(entry));
  // Runs at once until its first wait; an exception is the starter's to see.
  std::exception_ptr error = im.Resume(r);
  im.Compact();
  if (error) std::rethrow_exception(error);
  return id;
}

void Engine::StopRoutine(RoutineId id) {
  if (auto* r = m_impl->Find(id)) m_impl->Stop(*r);
  m_impl->Compact();
}

void Engine::StopRoutines(Component* owner) {
  Impl& im = *m_impl;
  ++im.iterating;  // destroying frames runs destructors, which may start or stop routines
  for (size_t i = 0; i < im.routines.size(); ++i) {
    Impl::RoutineEntry& r = *im.routines[i];
    if (r.owner == owner && !r.dead) im.Stop(r);
  }
  --im.iterating;
  im.Compact();
}

bool Engine::IsRoutineRunning(RoutineId id) const {
  auto* r = m_impl->Find(id);
  return r && !r->stopRequested;
}

int Engine::RoutineCount(const Component* owner) const {
  int n = 0;
  for (auto& r : m_impl->routines)
    if (r->owner == owner && !r->dead && !r->stopRequested) ++n;
  return n;
}

// --- tweens and destruction -------------------------------------------------------------

void Engine::AddTween(const TweenPtr& tween) {
  if (tween) m_impl->tweens.push_back(tween);
}

void Engine::KillTweens(Element* target) {
  for (auto& t : m_impl->tweens)
    if (t && t->target() == target) t->Kill();
}

void Engine::ScheduleDestroy(Element* element) {
  if (element) m_impl->destroyElements.emplace_back(element);
}

void Engine::ScheduleDestroy(Component* component) {
  if (component) m_impl->destroyComponents.emplace_back(component);
}

// --- drawing ----------------------------------------------------------------------------

namespace {

void DrawOps(const detail::DrawOrder& order, Renderer& renderer) {
  for (const detail::DrawLayer* layer : order.Layers()) {
    for (const detail::DrawOp& op : layer->ops) {
      switch (op.kind) {
        case detail::DrawOp::PushClip: renderer.PushClip(op.clip); break;
        case detail::DrawOp::PopClip: renderer.PopClip(); break;
        case detail::DrawOp::Graphics:
          // Index loop: a graphic's draw must not add components, but be safe if one does.
          for (size_t i = 0; i < op.element->components().size(); ++i) {
            Component* c = op.element->components()[i].get();
            if (c->kind() == Component::Kind::Graphic && c->enabled())
              static_cast<Graphic*>(c)->Draw(renderer, op.world, op.alpha);
          }
          break;
      }
    }
  }
}

}  // namespace

void Engine::BuildDrawOrder() {
  Impl& im = *m_impl;
  im.drawOrder.Build(im.root.get());
  // Built in the middle of a frame, it misses what the rest of the frame moves.
  im.drawFrame = m_phase == PHASE_DRAW || m_phase == PHASE_IDLE ? m_frame : 0;
  im.drawVersion = TreeVersion();
}

void Engine::Draw() {
  BuildDrawOrder();
  DrawBuilt();
}

bool Engine::DrawBuilt(const std::string* pngPath) {
  Impl& im = *m_impl;
  im.renderer->BeginFrame(im.margin, im.canvasClear);
  DrawOps(im.drawOrder, *im.renderer);
  // Read before presenting: a presented back buffer's contents are undefined.
  const bool saved = pngPath && im.renderer->SavePng(*pngPath);
  im.renderer->EndFrame();
  im.drawnSummary = im.drawOrder.Summary();
  im.drawnOnce = true;
  ++im.framesDrawn;
  return saved;
}

bool Engine::Screenshot(const std::string& path) {
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(parent, ec);
  }
  BuildDrawOrder();
  return DrawBuilt(&path);
}

const detail::DrawOrder& Engine::HitOrder() {
  Impl& im = *m_impl;
  // The pointer events of one frame hit what the frame before drew, in the walk its drawing
  // made, or share one walk of their own, unless the tree's structure changed in between; at
  // any other time (a handler asking what lies under a point) it is walked anew.
  if (m_phase == PHASE_INPUT && im.drawFrame != 0 && im.drawFrame + 1 == m_frame && im.drawVersion == TreeVersion())
    return im.drawOrder;
  // Right after the frame's own walk (where its text fields lie, for the page), that walk.
  if (m_phase == PHASE_DRAW && im.drawFrame == m_frame && im.drawVersion == TreeVersion()) return im.drawOrder;
  const bool reuse = m_phase == PHASE_INPUT && im.hitFrame == m_frame && im.hitVersion == TreeVersion();
  if (!reuse) {
    im.hitOrder.Build(im.root.get());
    im.hitFrame = m_phase == PHASE_INPUT ? m_frame : 0;
    im.hitVersion = TreeVersion();
  }
  return im.hitOrder;
}

// --- the real loop ----------------------------------------------------------------------

bool Engine::RunFrame() {
  Impl& im = *m_impl;
  // Whether the last frame left things still: then the whole time since counts, as nothing was
  // moving that a long step could make jump (and tweens started now take one frame's step).
  const bool rested = IdleSeconds() > 0;
  bool open = true, events = false;
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    events = true;
    if (!HandleEvent(ev)) open = false;
  }
  if (!open || App::QuitRequested()) return false;

  const Uint64 now = SDL_GetPerformanceCounter();
  const double elapsed = im.lastFrame ? double(now - im.lastFrame) / double(SDL_GetPerformanceFrequency()) : 0.0;
  // A still screen: no frame until an event or the next timed wake-up.
  if (im.lastFrame && !events && elapsed + WAKE_SLACK < IdleSeconds()) return true;
  im.lastFrame = now;
  if (rested) {
    Advance(float(elapsed), float(std::min(elapsed, 1.0 / std::max(1, App::TargetFrameRate()))));
  } else {
    Tick(float(std::min(elapsed, MAX_STEP)));
  }
  return true;
}

bool Engine::HandleEvent(const SDL_Event& event) {
  Impl& im = *m_impl;
  const detail::SdlEvents::Outcome outcome = im.events.Handle(event, im.window, *im.renderer, m_input);
  if (outcome.redraw) im.work = true;
  if (outcome.resized) UpdateDisplayMetrics();
  if (!outcome.dropped.empty()) {
    im.work = true;
    onFileDropped.Invoke(outcome.dropped);
  }
  return outcome.open;
}

int Engine::Run() {
  Impl& im = *m_impl;
  bool vsync = false;
  if (im.renderer->sdl() && im.window) {
    SDL_RendererInfo info;
    vsync = SDL_GetRendererInfo(im.renderer->sdl(), &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
  }
  const double freq = double(SDL_GetPerformanceFrequency());
  for (;;) {
    const Uint64 start = SDL_GetPerformanceCounter();
    const uint64_t presents = im.renderer->PresentCount();
    if (!RunFrame()) break;
    const double idle = IdleSeconds();
    if (idle > 0) {
      // Nothing moves: the loop sleeps until an event comes (left in the queue for the next
      // frame) or a timed wake-up is due. With nothing timed at all (a still screen, not a
      // story between two steps) the sound rests once it has been silent a while.
      const double sound = std::isinf(idle) ? Audio::Rest() : std::numeric_limits<double>::infinity();
      const double rest = std::min(idle - double(SDL_GetPerformanceCounter() - im.lastFrame) / freq, sound);
      if (std::isinf(rest)) SDL_WaitEvent(nullptr);
      else if (rest > 0) SDL_WaitEventTimeout(nullptr, int(std::ceil(std::min(rest, MAX_WAIT) * 1000.0)));
      continue;
    }
    if (!vsync || im.renderer->PresentCount() == presents) {
      // Nothing presented with vsync to pace us: sleep off the rest of the frame at the target rate.
      double frame = 1.0 / std::max(1, App::TargetFrameRate());
      double spent = double(SDL_GetPerformanceCounter() - start) / freq;
      if (spent < frame) SDL_Delay(Uint32((frame - spent) * 1000.0));
    }
  }
  return 0;
}

}  // namespace engine
