#pragma once
// A spy on events: Watch any engine::Event and every raise is recorded as one line,
// "name(args)@frame" (the engine's frame count; 0 without an engine), in the order raised, so a
// test compares one expected sequence.
//
//   EventLog log;
//   log.Watch(toggle->onValueChanged, "toggle");
//   log.Watch(field->onEndEdit, "end");
//   ... tap, type ...
//   EXPECT_EQ(log.Take(), (Lines{"toggle(true)@3", "end(Sam)@5"}));
//
// Arguments print as text: bools as true/false, numbers as the stream writes them, strings as
// they are, components and elements by their element's name. Watching stops when the log goes
// away, whichever dies first.
#include <cstdint>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Event.h"

namespace testing_support {

using Lines = std::vector<std::string>;

class EventLog {
 public:
  template <class... Args>
  void Watch(engine::Event<Args...>& event, std::string name) {
    m_watches.push_back(event.Subscribe([this, name](Args... args) { Add(name, Format(args...)); }));
  }

  const Lines& Entries() const { return m_entries; }
  // The entries so far, leaving the log empty.
  Lines Take() { return std::exchange(m_entries, {}); }
  void Clear() { m_entries.clear(); }
  // Entries without their "@frame", for tests that do not care when.
  Lines Calls() const {
    Lines out;
    for (const std::string& e : m_entries) out.push_back(e.substr(0, e.rfind('@')));
    return out;
  }

 private:
  template <class T>
  static std::string Text(const T& value) {
    using V = std::remove_cv_t<std::remove_pointer_t<std::decay_t<T>>>;
    if constexpr (std::is_same_v<std::decay_t<T>, bool>) {
      return value ? "true" : "false";
    } else if constexpr (std::is_pointer_v<std::decay_t<T>> && std::is_base_of_v<engine::Component, V>) {
      return value && value->element() ? value->element()->name : "null";
    } else if constexpr (std::is_pointer_v<std::decay_t<T>> && std::is_base_of_v<engine::Element, V>) {
      return value ? value->name : "null";
    } else {
      std::ostringstream out;
      out << value;
      return out.str();
    }
  }
  template <class... Args>
  static std::string Format(const Args&... args) {
    std::string out;
    bool first = true;
    ((out += (first ? "" : ", ") + Text(args), first = false), ...);
    return out;
  }
  void Add(const std::string& name, const std::string& args) {
    const uint64_t frame = engine::Engine::Exists() ? engine::Engine::Instance().FrameCount() : 0;
    m_entries.push_back(name + "(" + args + ")@" + std::to_string(frame));
  }

  Lines m_entries;
  std::vector<engine::Subscription> m_watches;
};

}  // namespace testing_support
