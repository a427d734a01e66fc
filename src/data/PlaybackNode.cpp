/*
 * One forward pass turns the flat command list into linked nodes: an accepted command is stored,
 * entered under its id, then hung on its parent or on the top-level list. Lookups see only
 * commands already accepted, so leaving one out drops its whole subtree. The argument readers need
 * no tree, just a command.
 */
#include "data/PlaybackNode.h"

#include "engine/Log.h"

namespace data {

void PlaybackTree::Build(const std::vector<CommandData>& commands) {
  nodes.clear();
  playbackList.clear();
  nodeTable.clear();
  bool tooDeep = false;
  for (const CommandData& command : commands) {
    bool hasId = !command.id.IsEmpty();
    if (hasId && nodeTable.count(command.id)) continue;  // duplicate id
    PlaybackNode* parent = nullptr;
    if (!command.parent.IsEmpty()) {
      auto it = nodeTable.find(command.parent);
      if (it == nodeTable.end()) continue;  // parent missing or later in the list
      parent = it->second;
      // A parent at depth 63 still takes a child at 64; a parent at 64 takes none.
      if (parent->depth >= MAX_NESTING) {
        tooDeep = true;
        continue;
      }
    }
    // Growing a deque at its end leaves its elements in place, so the pointers kept in nodeTable,
    // children and playbackList stay valid.
    nodes.push_back(PlaybackNode{&command, {}, parent ? parent->depth + 1 : 0});
    PlaybackNode* node = &nodes.back();
    if (hasId) nodeTable.emplace(command.id, node);
    if (parent)
      parent->children.push_back(node);
    else
      playbackList.push_back(node);
  }
  if (tooDeep)
    engine::Log::Warning("Blocks nested more than " + std::to_string(MAX_NESTING) + " deep are left out of the program");
}

namespace {
CommandData Defaults(CommandFunction function) {
  CommandData d;
  d.function = function;
  d.InitArguments();
  return d;
}
}  // namespace

int IntArg(const CommandData& command, const std::string& name) {
  if (const int* v = command.intArgs.Find(name)) return *v;
  CommandData d = Defaults(command.function);
  if (const int* v = d.intArgs.Find(name)) return *v;
  return 0;
}

std::string StringArg(const CommandData& command, const std::string& name) {
  if (const std::string* v = command.stringArgs.Find(name)) return *v;
  CommandData d = Defaults(command.function);
  if (const std::string* v = d.stringArgs.Find(name)) return *v;
  return {};
}

}  // namespace data
