// The interpreter: one performance per placed character, command dispatch, repeats with the
// walking look-ahead, and broadcasts.
#include <algorithm>

#include "data/DataManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "playback/StoryPlayer.h"

namespace playback {

using data::CommandFunction;

// Parameters are taken by value, since the coroutine can outlive its caller's arguments. The
// performing flag is up from before the first wait until the last command has ended; a character
// without commands goes through both waits too.
engine::Routine StoryPlayer::WaitForPerformance(engine::Ref<CharacterToken> token, data::ActorData actorData) {
  if (token) token->performing = true;
  co_await engine::EndOfFrame{};

  if (actorData.commands && !actorData.commands->empty()) {
    data::PlaybackTree tree;
    tree.Build(*actorData.commands);
    const auto& list = tree.playbackList;
    for (size_t i = 0; i < list.size(); ++i) {
      // The last command has no next one, so a final Move ends in Idle.
      const data::CommandData* next = i + 1 < list.size() ? list[i + 1]->command : nullptr;
      co_await WaitForCommand(token, list[i]->command, next, list[i]);
    }
  }

  if (token) token->performing = false;
  co_await engine::NextFrame{};
}

// The raw pointers hold because WaitForPerformance, waiting further up, keeps the tree and the
// commands in its own frame. A Repeat comes back here through WaitForRepeat, so repeats can nest.
engine::Routine StoryPlayer::WaitForCommand(engine::Ref<CharacterToken> token, const data::CommandData* command,
                                            const data::CommandData* nextCommand, const data::PlaybackNode* playbackNode) {
  if (!command) co_return;
  const data::CommandData& c = *command;
  switch (c.function) {
    case CommandFunction::Move: {
      co_await Move(token, data::IntArg(c, "Direction"), data::IntArg(c, "Speed"));
      // Move, Move, Say goes to Idle once, after the second Move. A following Repeat counts as
      // another command even when its first child is a Move.
      if (token && (!nextCommand || nextCommand->function != CommandFunction::Move))
        token->PlayAnimation(CharacterAnimation::Idle, 1);
      break;
    }
    case CommandFunction::Say:
      co_await Say(token, data::StringArg(c, "Text"), data::IntArg(c, "Time"));
      break;
    case CommandFunction::WaitForTime:
      co_await WaitForTime(token, data::IntArg(c, "Time"));
      break;
    case CommandFunction::PlaySound: {
      // A local, not a temporary in the co_await: GCC 12 frees a conditional's temporary twice there.
      engine::AudioClipPtr clip;
      if (data::DataManager::Instance) clip = data::DataManager::Instance->ClipOf(c);
      co_await PlaySound(token, std::move(clip));
      break;
    }
    case CommandFunction::Repeat:
      co_await WaitForRepeat(token, data::IntArg(c, "Time"), playbackNode);
      break;
    case CommandFunction::Visible:
      co_await Visible(token, data::IntArg(c, "State"));
      break;
    case CommandFunction::Emote:
      co_await Emote(token, data::IntArg(c, "State"), data::IntArg(c, "Time"));
      break;
    case CommandFunction::WaitForBroadcast:
      co_await WaitForBroadcast(token, data::StringArg(c, "From"), data::StringArg(c, "To"));
      break;
    case CommandFunction::Broadcast:
      co_await BroadcastTo(token, data::StringArg(c, "From"), data::StringArg(c, "To"));
      break;
    case CommandFunction::Null:
    case CommandFunction::StartOnPlay:
    default:
      break;  // no action, no time
  }
}

engine::Routine StoryPlayer::WaitForRepeat(engine::Ref<CharacterToken> token, int numRepeats,
                                           const data::PlaybackNode* playbackNode) {
  if (!playbackNode || playbackNode->children.empty() || numRepeats <= 0) co_return;
  const auto& children = playbackNode->children;
  for (int i = 0; i < numRepeats; ++i) {
    for (size_t j = 0; j < children.size(); ++j) {
      // The look-ahead wraps from the last child to the first while passes remain. For one Move
      // repeated 3 times it gives Move, Move, null, so Idle plays once, at the end.
      const data::CommandData* next = nullptr;
      if (j + 1 < children.size())
        next = children[j + 1]->command;
      else if (i < numRepeats - 1)
        next = children[0]->command;

      // Children that take no time, such as Null, would otherwise run a large count through in one
      // frame. Steps are counted per character and frame, shared by its nested repeats.
      uint64_t frame = engine::Engine::Exists() ? engine::Engine::Instance().FrameCount() : 0;
      InstantSteps& count = m_instantSteps[token.get()];
      if (frame != count.frame) {
        count.frame = frame;
        count.steps = 0;
      }
      // The step over the limit waits a frame before it runs. The reference is not used after that
      // wait; each step looks it up anew.
      if (++count.steps > MAX_INSTANT_STEPS_PER_FRAME) co_await engine::NextFrame{};

      co_await WaitForCommand(token, children[j]->command, next, children[j]);
    }
  }
}

// Takes one frame even when an id doesn't parse and nothing is posted. Equal broadcasts aren't
// merged: two of them release two waits.
engine::Routine StoryPlayer::BroadcastTo(engine::Ref<CharacterToken> /*token*/, std::string from, std::string to) {
  data::Guid toId, fromId;
  bool toOk = data::ExtensionMethods::TryParseGuid(to, toId);
  bool fromOk = data::ExtensionMethods::TryParseGuid(from, fromId);
  if (toOk && fromOk) m_broadcasts.push_back(CharBroadcast{fromId, toId});
  co_await engine::NextFrame{};
}

// A signal sent before the wait began counts too, as BroadcastTo leaves it in m_broadcasts. An id
// that doesn't parse ends the wait at once.
engine::Routine StoryPlayer::WaitForBroadcast(engine::Ref<CharacterToken> token, std::string from, std::string to) {
  data::Guid toId, fromId;
  bool toOk = data::ExtensionMethods::TryParseGuid(to, toId);
  bool fromOk = data::ExtensionMethods::TryParseGuid(from, fromId);
  if (!toOk || !fromOk) co_return;
  engine::Log::Info("Waiting for broadcast from " + from);
  // GetBroadcast removes what it finds, so one broadcast releases one waiting character, not every
  // listener for that pair.
  if (GetBroadcast(fromId, toId)) co_return;
  // Not sent yet: the character listens, with an ear over its head, until it is.
  StartListening(token, CharBroadcast{fromId, toId});
  while (!GetBroadcast(fromId, toId)) co_await engine::NextFrame{};
  StopListening(token.get());
}

bool StoryPlayer::IsPending(const CharBroadcast& signal) const {
  return std::find(m_broadcasts.begin(), m_broadcasts.end(), signal) != m_broadcasts.end();
}

bool StoryPlayer::GetBroadcast(const data::Guid& from, const data::Guid& to) {
  // Newest first. The test reads k before the decrement, so the unsigned index ends cleanly: 3
  // entries give 2, 1, 0, and none skips the body.
  for (size_t k = m_broadcasts.size(); k-- > 0;) {
    if (m_broadcasts[k].from == from && m_broadcasts[k].to == to) {
      m_broadcasts.erase(m_broadcasts.begin() + std::ptrdiff_t(k));
      return true;
    }
  }
  return false;
}

}  // namespace playback
