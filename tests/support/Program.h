#pragma once
// The command-list builder: programs for the characters of a test scene, in stored order
// (each block followed by the blocks nested in it), nesting carried by `parent` alone.
//
//   Program p;
//   data::Guid loop = p.Repeat(3);
//   p.Move(0, 0, loop);        // nested in the repeat
//   p.Say("Hello!", 2);
//   actor.commands = p.list;
#include <string>
#include <vector>

#include "data/DocumentModel.h"

namespace testing_support {

// Builds a command list in stored order; Repeat blocks take the commands nested in them.
class Program {
 public:
  // A command of `function` with its default arguments, nested in `parent` (empty: top level).
  data::CommandData& Add(data::CommandFunction function, data::Guid parent = data::Guid()) {
    data::CommandData c;
    c.id = data::Guid::NewGuid();
    c.parent = parent;
    c.function = function;
    c.InitArguments();
    list.push_back(c);
    return list.back();
  }
  data::Guid Move(int direction, int speed = 0, data::Guid parent = data::Guid()) {
    auto& c = Add(data::CommandFunction::Move, parent);
    c.intArgs.Set("Direction", direction);
    c.intArgs.Set("Speed", speed);
    return c.id;
  }
  data::Guid Say(const std::string& text, int time, data::Guid parent = data::Guid()) {
    auto& c = Add(data::CommandFunction::Say, parent);
    c.stringArgs.Set("Text", text);
    c.intArgs.Set("Time", time);
    return c.id;
  }
  data::Guid Wait(int seconds, data::Guid parent = data::Guid()) {
    auto& c = Add(data::CommandFunction::WaitForTime, parent);
    c.intArgs.Set("Time", seconds);
    return c.id;
  }
  data::Guid Repeat(int times, data::Guid parent = data::Guid()) {
    auto& c = Add(data::CommandFunction::Repeat, parent);
    c.intArgs.Set("Time", times);
    return c.id;
  }
  data::Guid Emote(int state, int time, data::Guid parent = data::Guid()) {
    auto& c = Add(data::CommandFunction::Emote, parent);
    c.intArgs.Set("State", state);
    c.intArgs.Set("Time", time);
    return c.id;
  }
  data::Guid Visible(int state, data::Guid parent = data::Guid()) {
    auto& c = Add(data::CommandFunction::Visible, parent);
    c.intArgs.Set("State", state);
    return c.id;
  }
  data::Guid Sound(const std::string& name) {
    auto& c = Add(data::CommandFunction::PlaySound);
    c.stringArgs.Set("Text", name);
    return c.id;
  }
  data::Guid Broadcast(const data::Guid& from, const data::Guid& to, data::Guid parent = data::Guid()) {
    auto& c = Add(data::CommandFunction::Broadcast, parent);
    c.stringArgs.Set("From", from.ToString());
    c.stringArgs.Set("To", to.ToString());
    return c.id;
  }
  data::Guid WaitFor(const data::Guid& from, const data::Guid& to, data::Guid parent = data::Guid()) {
    auto& c = Add(data::CommandFunction::WaitForBroadcast, parent);
    c.stringArgs.Set("From", from.ToString());
    c.stringArgs.Set("To", to.ToString());
    return c.id;
  }

  std::vector<data::CommandData> list;
};

}  // namespace testing_support
