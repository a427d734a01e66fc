#pragma once
// A program as a tree, rebuilt from the flat command list, in which nesting is carried by each
// command's parent id: what the player performs and what the code editor shows.
#include <deque>
#include <unordered_map>
#include <vector>

#include "data/DocumentModel.h"

namespace data {

struct PlaybackNode {
  const CommandData* command = nullptr;  // shared with the list it was built from
  std::vector<PlaybackNode*> children;   // in list order
  int depth = 0;                         // enclosing blocks: 0 at the top level
};

// The tree of one command list. The list must outlive the tree.
//
// Lists come from storage and may be malformed; building never fails:
//  - a command whose parent is not an earlier command of the list is left out, and with it
//    every command nested under it;
//  - of two commands with the same id the later one is left out (with its subtree);
//  - a command with the empty id is kept but cannot be anyone's parent;
//  - a command nested deeper than MAX_NESTING is left out with its subtree, with a warning
//    (the routines that perform a tree nest as deeply as it does).
struct PlaybackTree {
  static constexpr int MAX_NESTING = 64;  // the code editor itself nests four deep

  std::deque<PlaybackNode> nodes;  // storage; stable addresses
  std::vector<PlaybackNode*> playbackList;
  std::unordered_map<Guid, PlaybackNode*, GuidHash> nodeTable;

  void Build(const std::vector<CommandData>& commands);
};

// An argument of a command, or its kind's default (CommandData::InitArguments) when the
// stored command lacks it; 0 or "" when the kind has no such argument at all.
int IntArg(const CommandData& command, const std::string& name);
std::string StringArg(const CommandData& command, const std::string& name);

}  // namespace data
