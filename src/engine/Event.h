#pragma once
// Typed events: subscribers are called synchronously in subscription order. Subscribe returns
// an RAII Subscription that unsubscribes when it goes away, so a subscriber that keeps its
// Subscription as a member unsubscribes itself when destroyed. AddListener adds a permanent
// listener (for wiring inside one element template, where both ends die together).
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Subscription {
 public:
  Subscription() = default;
  Subscription(std::function<void()> unsubscribe) : m_unsubscribe(std::move(unsubscribe)) {}
  ~Subscription() { Reset(); }
  Subscription(Subscription&& o) noexcept : m_unsubscribe(std::move(o.m_unsubscribe)) { o.m_unsubscribe = nullptr; }
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      Reset();
      m_unsubscribe = std::move(o.m_unsubscribe);
      o.m_unsubscribe = nullptr;
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;

  void Reset() {
    if (m_unsubscribe) {
      auto f = std::move(m_unsubscribe);
      m_unsubscribe = nullptr;
      f();
    }
  }
  bool Active() const { return bool(m_unsubscribe); }

 private:
  std::function<void()> m_unsubscribe;
};

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() : m_state(std::make_shared<State>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  [[nodiscard]] Subscription Subscribe(Handler handler) {
    int id = Add(std::move(handler));
    std::weak_ptr<State> weak = m_state;
    return Subscription([weak, id] {
      if (auto s = weak.lock()) s->Remove(id);
    });
  }
  void AddListener(Handler handler) { Add(std::move(handler)); }
  void RemoveAllListeners() { m_state->entries.clear(); }
  int ListenerCount() const { return int(m_state->entries.size()); }

  // Handlers added during the call are not called this time; handlers removed during the call
  // are not called any more.
  void Invoke(Args... args) const {
    auto state = m_state;  // keeps the list alive if the owner dies inside a handler
    std::vector<int> ids;
    ids.reserve(state->entries.size());
    for (auto& e : state->entries) ids.push_back(e.id);
    for (int id : ids) {
      for (auto& e : state->entries) {
        if (e.id == id) {
          Handler h = e.handler;  // copy: the handler may unsubscribe itself
          h(args...);
          break;
        }
      }
    }
  }

 private:
  struct Entry {
    int id;
    Handler handler;
  };
  struct State {
    std::vector<Entry> entries;
    int nextId = 1;
    void Remove(int id) {
      for (auto it = entries.begin(); it != entries.end(); ++it)
        if (it->id == id) {
          entries.erase(it);
          return;
        }
    }
  };
  int Add(Handler handler) {
    int id = m_state->nextId++;
    m_state->entries.push_back({id, std::move(handler)});
    return id;
  }
  std::shared_ptr<State> m_state;
};

}  // namespace engine
