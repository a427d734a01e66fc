// The program tree rebuilt from the flat command list, and the arguments read from a command.
#include <gtest/gtest.h>

#include <vector>

#include "data/PlaybackNode.h"
#include "engine/Log.h"
#include "support/Program.h"

namespace {

using data::CommandData;
using data::CommandFunction;
using data::Guid;
using testing_support::Program;

std::vector<data::CommandFunction> Functions(const std::vector<data::PlaybackNode*>& nodes) {
  std::vector<data::CommandFunction> out;
  for (auto* n : nodes) out.push_back(n->command->function);
  return out;
}

TEST(PlaybackTree, RebuildsNestingFromParentsInListOrder) {
  Program p;
  p.Add(CommandFunction::StartOnPlay);
  Guid outer = p.Repeat(2);
  p.Move(0, 0, outer);
  Guid inner = p.Repeat(3, outer);
  p.Say("hi", 1, inner);
  p.Move(1, 0, outer);
  p.Wait(1);

  data::PlaybackTree tree;
  tree.Build(p.list);
  using F = CommandFunction;
  ASSERT_EQ(Functions(tree.playbackList), (std::vector<F>{F::StartOnPlay, F::Repeat, F::WaitForTime}));
  auto* repeat = tree.playbackList[1];
  EXPECT_EQ(Functions(repeat->children), (std::vector<F>{F::Move, F::Repeat, F::Move}));
  EXPECT_EQ(Functions(repeat->children[1]->children), (std::vector<F>{F::Say}));
  EXPECT_EQ(tree.nodeTable.size(), 7u);
  EXPECT_EQ(tree.nodeTable.at(inner), repeat->children[1]);
  // The nodes share the records of the list.
  EXPECT_EQ(repeat->command, &p.list[1]);
}

TEST(PlaybackTree, MalformedListsAreTrimmedNotFatal) {
  Program p;
  Guid later = Guid::NewGuid();
  p.Move(0, 0, later);                  // parent comes later: left out
  auto& repeat = p.Add(CommandFunction::Repeat);
  repeat.id = later;
  p.Move(1, 0, Guid::NewGuid());        // parent nowhere: left out
  Guid orphanParent = p.list[2].id;
  p.Say("orphan's child", 1, orphanParent);  // under a left-out command: left out too
  Guid dup = p.Wait(1);
  auto& twin = p.Add(CommandFunction::Say);  // same id as the wait: the later one is left out
  twin.id = dup;
  auto& selfParent = p.Add(CommandFunction::Move);
  selfParent.parent = selfParent.id;    // its own parent: not earlier, left out
  p.Move(2, 0, later);                  // a proper child of the repeat
  auto& noId = p.Add(CommandFunction::Visible);
  noId.id = Guid();                     // kept, but cannot be a parent
  p.Move(3, 0, Guid());

  data::PlaybackTree tree;
  tree.Build(p.list);
  using F = CommandFunction;
  EXPECT_EQ(Functions(tree.playbackList), (std::vector<F>{F::Repeat, F::WaitForTime, F::Visible, F::Move}));
  ASSERT_EQ(tree.playbackList[0]->children.size(), 1u);
  EXPECT_EQ(data::IntArg(*tree.playbackList[0]->children[0]->command, "Direction"), 2);
}

// A crafted scene can nest far deeper than the editor: the tree stops at the limit.
TEST(PlaybackTree, NestingBeyondTheLimitIsLeftOutWithAWarning) {
  Program p;
  Guid parent;
  for (int i = 0; i < 1000; ++i) parent = p.Repeat(1, parent);
  p.Say("too deep", 1, parent);
  p.Wait(1);  // top level again
  engine::LogCapture log;
  data::PlaybackTree tree;
  tree.Build(p.list);
  const int limit = data::PlaybackTree::MAX_NESTING;
  EXPECT_EQ(tree.nodes.size(), size_t(limit + 1 + 1));
  const data::PlaybackNode* node = tree.playbackList[0];
  for (int depth = 0; depth < limit; ++depth) {
    ASSERT_EQ(node->children.size(), 1u) << depth;
    node = node->children[0];
  }
  EXPECT_TRUE(node->children.empty());
  EXPECT_EQ(tree.playbackList.size(), 2u);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

TEST(PlaybackTree, MissingArgumentsReadTheirKindsDefaults) {
  CommandData say;
  say.function = CommandFunction::Say;  // no arguments stored at all
  EXPECT_EQ(data::IntArg(say, "Time"), 3);
  EXPECT_EQ(data::StringArg(say, "Text"), "");
  CommandData sound;
  sound.function = CommandFunction::PlaySound;
  EXPECT_EQ(data::StringArg(sound, "Text"), "None");
  CommandData emote;
  emote.function = CommandFunction::Emote;
  emote.intArgs.Set("State", 4);
  EXPECT_EQ(data::IntArg(emote, "State"), 4);
  EXPECT_EQ(data::IntArg(emote, "Time"), 3);
  CommandData wait;
  wait.function = CommandFunction::WaitForTime;
  EXPECT_EQ(data::IntArg(wait, "Time"), 1);
  CommandData odd;
  odd.function = static_cast<CommandFunction>(42);
  EXPECT_EQ(data::IntArg(odd, "Time"), 0);
}

}  // namespace
