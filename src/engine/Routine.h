#pragma once
// Step routines as C++20 coroutines:
//
//   Routine Blink() {
//     co_await Seconds(0.5);      // resumes in the first later frame at least 0.5 s on
//     co_await NextFrame{};       // resumes in the next frame's routine phase
//     co_await EndOfFrame{};      // resumes after this frame's drawing
//     co_await someTween;         // TweenPtr: resumes once the tween completed (or was killed)
//     co_await OtherRoutine();    // runs it inside this one; resumes the moment it ends
//   }
//
// A routine runs when started (Component::StartRoutine) until its first wait. It belongs to its
// component and stops when the component's element is deactivated or destroyed, or on
// StopAllRoutines. Stopping destroys the coroutine frames (nested ones too); a routine that
// stops itself keeps running until its next wait, then ends. Time comes from the frame loop's
// dt only: no clock is read.
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>

#include "engine/Coro.h"

namespace engine {

class Tween;
class Component;

struct NextFrame {};
struct EndOfFrame {};
struct Seconds {
  double seconds;
  explicit Seconds(double s) : seconds(s) {}
};

namespace detail {

enum class WaitKind { None, NextFrame, EndOfFrame, Seconds, Tween };

// State of one started (top-level) routine, shared by all its nested frames.
struct RoutineState {
  coro::coroutine_handle<> current;   // innermost frame to resume
  coro::coroutine_handle<> top;       // top-level frame (owned by the scheduler entry)
  WaitKind wait = WaitKind::None;
  uint64_t waitFrame = 0;             // frame in which the wait was issued
  int waitPhase = 0;                  // phase in which the wait was issued
  double waitStart = 0;               // engine time at which a Seconds wait was issued
  double waitSeconds = 0;
  std::weak_ptr<Tween> waitTween;
  // Set when the frame that just suspended handed over to another (a child started, or ended and
  // its parent goes on): the scheduler resumes `current` again at once. The handover goes through
  // the scheduler's one resume site instead of a direct transfer, which clang needs wasm tail
  // calls for.
  bool resumeCurrent = false;
  bool done = false;
  std::exception_ptr error;
};

void IssueWait(RoutineState* state, WaitKind kind, double seconds, std::weak_ptr<Tween> tween);

}  // namespace detail

class Routine {
 public:
  struct promise_type;
  using Handle = coro::coroutine_handle<promise_type>;

  struct promise_type {
    detail::RoutineState* state = nullptr;    // set when started or awaited
    coro::coroutine_handle<> continuation;    // parent frame when nested

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      void await_suspend(Handle h) noexcept {
        auto& p = h.promise();
        if (p.continuation) {
          p.state->current = p.continuation;
          p.state->resumeCurrent = true;
          return;
        }
        p.state->done = true;
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() {
      if (state) state->error = std::current_exception();
    }

    struct WaitAwaiter {
      detail::RoutineState* state;
      detail::WaitKind kind;
      double seconds;
      std::weak_ptr<Tween> tween;
      bool await_ready() const noexcept { return false; }
      void await_suspend(coro::coroutine_handle<>) { detail::IssueWait(state, kind, seconds, tween); }
      void await_resume() const noexcept {}
    };
    WaitAwaiter await_transform(NextFrame) { return {state, detail::WaitKind::NextFrame, 0, {}}; }
    WaitAwaiter await_transform(EndOfFrame) { return {state, detail::WaitKind::EndOfFrame, 0, {}}; }
    WaitAwaiter await_transform(Seconds s) { return {state, detail::WaitKind::Seconds, s.seconds, {}}; }
    WaitAwaiter await_transform(const std::shared_ptr<Tween>& t) {
      return {state, detail::WaitKind::Tween, 0, t};
    }

    struct NestedAwaiter;
    NestedAwaiter await_transform(Routine&& child);
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (m_handle) m_handle.destroy();
      m_handle = std::exchange(o.m_handle, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (m_handle) m_handle.destroy();
  }

  // Hands the top-level frame to the scheduler.
  Handle Release() { return std::exchange(m_handle, {}); }
  explicit operator bool() const { return bool(m_handle); }

 private:
  explicit Routine(Handle h) : m_handle(h) {}
  Handle m_handle;
};

// Awaiting another routine runs it inside this one: it starts at once and this routine resumes
// in the same step in which it ends.
struct Routine::promise_type::NestedAwaiter {
  Routine child;
  bool await_ready() const noexcept { return !child.m_handle || child.m_handle.done(); }
  void await_suspend(Handle parent) {
    auto& cp = child.m_handle.promise();
    cp.state = parent.promise().state;
    cp.continuation = parent;
    cp.state->current = child.m_handle;
    cp.state->resumeCurrent = true;
  }
  // An exception that ended the child goes on up through this routine.
  void await_resume() {
    if (!child.m_handle) return;
    detail::RoutineState* s = child.m_handle.promise().state;
    if (s && s->error) {
      std::exception_ptr e = std::exchange(s->error, nullptr);
      std::rethrow_exception(e);
    }
  }
};

inline Routine::promise_type::NestedAwaiter Routine::promise_type::await_transform(Routine&& child) {
  return {std::move(child)};
}

// Identifies a started routine; 0 is none.
using RoutineId = uint64_t;

}  // namespace engine
