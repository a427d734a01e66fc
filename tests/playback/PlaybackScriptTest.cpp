// The interpreter: dispatch, repeats and the walking look-ahead, broadcasts, and what it does
// with malformed programs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/Text.h"
#include "playback/PlaybackFixture.h"

namespace {

using namespace testing_playback;
using playback::CharacterAnimation;

// --- performances on the stage ------------------------------------------------------------------

class PlaybackScriptTest : public PlaybackTest {};

// The walk runs on through moves that follow each other; a move followed by anything else (or
// by nothing) ends in standing.
TEST_F(PlaybackScriptTest, WalkLookAheadThroughARepeat) {
  Program p;
  Guid repeat = p.Repeat(2);
  p.Move(0, 0, repeat);
  p.Move(0, 0, repeat);
  p.Move(0, 0);
  auto scene = MakeScene({{Character(0), 1, 1, p.list}});
  PlaySceneToStart(MakeStory("S", {scene}), scene);
  playback::CharacterToken* token = Token(0);
  ASSERT_NE(token, nullptr);
  ASSERT_EQ(token->animationSwitches, 2);  // Init: Idle; the first move: Walk
  ASSERT_TRUE(token->IsPlaying(CharacterAnimation::Walk));

  struct Arrival {
    int frame, tileX, switches;
    bool walking;
    int walkFrame;
  };
  std::vector<Arrival> arrivals;
  int lastX = token->tileX;
  for (int frame = 1; frame <= 6 * 62 && token->performing; ++frame) {
    Step();
    if (token->tileX != lastX) {
      lastX = token->tileX;
      arrivals.push_back({frame, token->tileX, token->animationSwitches, token->IsPlaying(CharacterAnimation::Walk), token->frame});
    }
  }
  ASSERT_EQ(arrivals.size(), 5u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(arrivals[size_t(i)].switches, 2) << "move " << i;  // never stood in between
    EXPECT_TRUE(arrivals[size_t(i)].walking);
  }
  // The fourth move's look-ahead is none: Idle, then the fifth move walks again from its first frame.
  EXPECT_EQ(token->animationSwitches, 5);
  EXPECT_TRUE(token->IsPlaying(CharacterAnimation::Idle));
  EXPECT_EQ(token->tileX, 6);
  // Every move takes the same time: 1 s plus one frame.
  for (size_t i = 1; i < arrivals.size(); ++i) EXPECT_EQ(arrivals[i].frame - arrivals[i - 1].frame, 61) << i;
}

TEST_F(PlaybackScriptTest, AMoveBeforeARepeatStandsAndTheRepeatRestartsTheWalk) {
  Program p;
  p.Move(1, 2);
  Guid repeat = p.Repeat(1);
  p.Move(1, 2, repeat);
  auto scene = MakeScene({{Character(0), 1, 1, p.list}});
  PlaySceneToStart(MakeStory("S", {scene}), scene);
  playback::CharacterToken* token = Token(0);
  int switchesOnArrival = -1, frameOnRestart = -1;
  while (token->performing) {
    Step();
    if (token->tileY == 2 && switchesOnArrival < 0) switchesOnArrival = token->animationSwitches;
    if (token->animationSwitches == 4 && frameOnRestart < 0) frameOnRestart = token->frame;
  }
  EXPECT_EQ(switchesOnArrival, 2);  // still walking when the first move arrives
  EXPECT_EQ(frameOnRestart, 0);     // then Idle, and the repeat's move walks from the first frame
  EXPECT_EQ(token->animationSwitches, 5);
  EXPECT_EQ(token->tileY, 3);
}

TEST_F(PlaybackScriptTest, NestedRepeatsMultiply) {
  Program p;
  Guid outer = p.Repeat(2);
  Guid inner = p.Repeat(3, outer);
  p.Move(0, 2, inner);
  auto scene = MakeScene({{Character(0), 0, 4, p.list}});
  PlaySceneToStart(MakeStory("S", {scene}), scene);
  while (Token(0)->performing) Step();
  EXPECT_EQ(Token(0)->tileX, 6);
  // The inner repeat's last move on its last round has no look-ahead: the character stands
  // for a moment between the two outer rounds.
  EXPECT_EQ(Token(0)->animationSwitches, 5);
}

TEST_F(PlaybackScriptTest, EmptyAndZeroRepeatsAndMarkersTakeNoTime) {
  Program p;
  p.Add(CommandFunction::StartOnPlay);
  p.Repeat(3);                       // no children
  Guid zero = p.Repeat(0);
  p.Move(0, 0, zero);
  Guid negative = p.Repeat(-2);
  p.Move(0, 0, negative);
  p.Add(CommandFunction::Null);
  p.Add(static_cast<CommandFunction>(77));  // a kind this version does not know
  p.Say("Right away", 1);
  auto scene = MakeScene({{Character(0), 3, 3, p.list}});
  PlaySceneToStart(MakeStory("S", {scene}), scene);
  ASSERT_EQ(TextBoxes().size(), 1u);  // spoken in the scene's first frame
  EXPECT_EQ(Token(0)->tileX, 3);
  EXPECT_EQ(Token(0)->animationSwitches, 1);
}

TEST_F(PlaybackScriptTest, StartOnPlayDoesNotGateTheBlocksAfterIt) {
  Program p;
  p.Add(CommandFunction::StartOnPlay);
  p.Move(0, 2);
  p.Add(CommandFunction::StartOnPlay);
  p.Move(1, 2);
  auto scene = MakeScene({{Character(0), 3, 3, p.list}});
  PlaySceneToStart(MakeStory("S", {scene}), scene);
  while (Token(0)->performing) Step();
  EXPECT_EQ(Token(0)->tileX, 4);
  EXPECT_EQ(Token(0)->tileY, 4);
}

TEST_F(PlaybackScriptTest, AnActorWithoutCommandsPerformsForOneFrame) {
  auto scene = MakeScene({{Character(0), 3, 3, {}}, {Character(1), 4, 3, {}, true, false}});
  playback::StoryPlayer::Show(MakeStory("S", {scene}), scene);
  Step(SCENE_START - 1);
  EXPECT_TRUE(Player()->Characters().empty());
  Step();
  // Set at once when the performance starts and cleared at the end of the same frame.
  ASSERT_EQ(Player()->Characters().size(), 2u);
  EXPECT_FALSE(Token(0)->performing);
  EXPECT_FALSE(Token(1)->performing);
  EXPECT_FALSE(Player()->ActorsActive());
}

TEST_F(PlaybackScriptTest, MalformedProgramStillEndsTheScene) {
  Program p;
  Guid later = Guid::NewGuid();
  p.Move(1, 0, later);                    // parent later: skipped with its subtree
  auto& repeat = p.Add(CommandFunction::Repeat);
  repeat.id = later;
  repeat.intArgs.clear();                 // no "Time": the default, once
  p.Move(0, 2, later);
  auto& bare = p.Add(CommandFunction::Move);
  bare.intArgs.clear();                   // no arguments: right, slowest
  Guid dup = p.Move(1, 2);
  auto& twin = p.Add(CommandFunction::Move);
  twin.id = dup;                          // duplicate id: skipped
  twin.intArgs.Set("Direction", 3);
  p.Add(static_cast<CommandFunction>(-5));
  p.Add(CommandFunction::Broadcast);      // no characters chosen: nothing sent, one frame
  p.Add(CommandFunction::WaitForBroadcast);  // the same: no wait at all
  auto scene = MakeScene({{Character(0), 2, 2, p.list}});
  playback::StoryPlayer::Show(MakeStory("S", {scene}), scene);
  EXPECT_GT(StepUntilClosed(), 0);
  EXPECT_EQ(log().Count(engine::LogLevel::Error), 0);
  EXPECT_FALSE(log().ContainsSubstring("Waiting for broadcast from"));
}

TEST_F(PlaybackScriptTest, MalformedProgramPerformsWhatIsWellFormed) {
  Program p;
  Guid later = Guid::NewGuid();
  p.Move(1, 0, later);
  auto& repeat = p.Add(CommandFunction::Repeat);
  repeat.id = later;
  repeat.intArgs.clear();
  p.Move(0, 2, later);
  auto& bare = p.Add(CommandFunction::Move);
  bare.intArgs.clear();
  Guid dup = p.Move(1, 2);
  auto& twin = p.Add(CommandFunction::Move);
  twin.id = dup;
  twin.intArgs.Set("Direction", 3);
  auto scene = MakeScene({{Character(0), 2, 2, p.list}});
  PlaySceneToStart(MakeStory("S", {scene}), scene);
  while (Token(0)->performing) Step();
  // Performed: the repeat's one move right, the bare move right, the first of the twins (up).
  EXPECT_EQ(Token(0)->tileX, 4);
  EXPECT_EQ(Token(0)->tileY, 3);
}

// 100,000 nested Repeats with a wait at the bottom: cut at the limit, so what follows them is
// performed at once, and the performance, stopped while it runs, ends without exhausting the
// stack.
TEST_F(PlaybackScriptTest, AVeryDeepProgramPlaysAndStops) {
  Program p;
  Guid parent;
  for (int i = 0; i < 100000; ++i) parent = p.Repeat(1, parent);
  p.Wait(5, parent);
  p.Say("Back at the top", 5);
  auto scene = MakeScene({{Character(0), 1, 1, p.list}});
  PlaySceneToStart(MakeStory("S", {scene}), scene);
  Step(30);
  EXPECT_EQ(TextBoxes().size(), 1u);
  EXPECT_TRUE(log().ContainsSubstring("nested more than 64 deep"));
  BackKey();
  Step(3);
  EXPECT_FALSE(PlayerOpen());
}

TEST_F(PlaybackScriptTest, ALoopThatNeverWaitsDoesNotFreezeTheStage) {
  Program spin;
  Guid loop = spin.Repeat(1000000000);
  spin.Add(CommandFunction::Null, loop);
  Program walk;
  walk.Move(0, 2);
  auto scene = MakeScene({{Character(0), 1, 1, spin.list}, {Character(1), 1, 5, walk.list}});
  PlaySceneToStart(MakeStory("S", {scene}), scene);
  Step(40);
  EXPECT_EQ(Token(1)->tileX, 2);
  EXPECT_TRUE(Token(0)->performing);
}

// The guard against such a loop holds back only the looping character: the others' repeats
// keep their one frame per Visible.
TEST_F(PlaybackScriptTest, ALoopThatNeverWaitsDoesNotSlowTheOthers) {
  for (bool withSpinner : {false, true}) {
    SCOPED_TRACE(withSpinner ? "beside an endless loop" : "alone");
    Program spin;
    Guid loop = spin.Repeat(1000000000);
    spin.Add(CommandFunction::Null, loop);
    Program blink;
    Guid repeat = blink.Repeat(4);
    blink.Visible(1, repeat);
    std::vector<Actor> actors;
    if (withSpinner) actors.push_back({Character(0), 1, 1, spin.list});
    actors.push_back({Character(1), 1, 5, blink.list});
    auto scene = MakeScene(actors);
    PlaySceneToStart(MakeStory("S", {scene}), scene);
    playback::CharacterToken* blinker = Token(withSpinner ? 1 : 0);
    ASSERT_NE(blinker, nullptr);
    int frames = 0;
    while (blinker->performing && frames < 100) {
      Step();
      ++frames;
    }
    EXPECT_EQ(frames, 4);
    BackKey();
  }
}

// --- broadcasts ----------------------------------------------------------------------------------

TEST_F(PlaybackScriptTest, TakingABroadcastRemovesExactlyOneMatchingEntry) {
  auto scene = MakeScene({});
  PlaySceneToStart(MakeStory("S", {scene}), scene);
  playback::StoryPlayer* p = Player();
  Guid a = Character(0), b = Character(1), c = Character(2);
  for (auto [from, to] : {std::pair{a, b}, std::pair{a, c}, std::pair{a, b}, std::pair{b, a}})
    p->StartRoutine(p->BroadcastTo(nullptr, from.ToString(), to.ToString()));
  ASSERT_EQ(p->Broadcasts(), (std::vector<playback::CharBroadcast>{{a, b}, {a, c}, {a, b}, {b, a}}));
  EXPECT_FALSE(p->GetBroadcast(c, a));
  EXPECT_EQ(p->Broadcasts().size(), 4u);
  EXPECT_TRUE(p->GetBroadcast(a, b));
  // The newest match goes first.
  EXPECT_EQ(p->Broadcasts(), (std::vector<playback::CharBroadcast>{{a, b}, {a, c}, {b, a}}));
  EXPECT_TRUE(p->GetBroadcast(a, b));
  EXPECT_FALSE(p->GetBroadcast(a, b));
  EXPECT_EQ(p->Broadcasts(), (std::vector<playback::CharBroadcast>{{a, c}, {b, a}}));
}

TEST_F(PlaybackScriptTest, ListenerSpeaksOnlyAfterTheBroadcast) {
  Guid a = Character(0), b = Character(1);
  Program sender;
  sender.Wait(1);
  sender.Broadcast(a, b);
  sender.Say("Now!", 5);
  Program listener;
  listener.WaitFor(a, b);
  listener.Say("Here I come", 5);
  auto scene = MakeScene({{b, 6, 1, listener.list}, {a, 1, 1, sender.list}});
  PlaySceneToStart(MakeStory("S", {scene}), scene);
  EXPECT_TRUE(log().Contains(engine::LogLevel::Info, "Waiting for broadcast from " + a.ToString()));
  Step(59);
  // Only the listener's ear is shown.
  ASSERT_EQ(TextBoxes().size(), 1u);
  EXPECT_EQ(TextBoxes()[0]->name, "Listening");
  // The sender broadcasts at 1 s; the listener, resumed next, takes it in the following frame,
  // and its ear goes as it speaks.
  Step(2);
  ASSERT_EQ(TextBoxes().size(), 2u);
  for (engine::Element* box : TextBoxes()) EXPECT_EQ(box->name, "SpeechBubble");
  EXPECT_TRUE(Player()->Broadcasts().empty());
}

TEST_F(PlaybackScriptTest, ABroadcastSentBeforeTheWaitIsTakenAtOnce) {
  Guid a = Character(0), b = Character(1);
  Program sender;
  sender.Broadcast(a, b);
  Program listener;
  listener.Wait(1);
  listener.WaitFor(a, b);
  listener.Say("Got it", 5);
  auto scene = MakeScene({{a, 1, 1, sender.list}, {b, 6, 1, listener.list}});
  PlaySceneToStart(MakeStory("S", {scene}), scene);
  EXPECT_EQ(Player()->Broadcasts().size(), 1u);
  Step(59);
  EXPECT_TRUE(TextBoxes().empty());
  Step(1);  // the wait ends and the listener speaks in the same step
  EXPECT_EQ(TextBoxes().size(), 1u);
  EXPECT_TRUE(Player()->Broadcasts().empty());
}

TEST_F(PlaybackScriptTest, TwoBroadcastsOneWaitLeaveOnePendingForALaterScene) {
  Guid a = Character(0), b = Character(1);
  Program twice;
  twice.Broadcast(a, b);
  twice.Broadcast(a, b);
  Program once;
  once.WaitFor(a, b);
  Program later;
  later.WaitFor(a, b);
  later.Say("Still pending", 1);
  auto first = MakeScene({{a, 1, 1, twice.list}, {b, 2, 1, once.list}});
  auto second = MakeScene({{b, 2, 1, later.list}});
  playback::StoryPlayer::Show(MakeStory("S", {first, second}), nullptr);
  Step(STORY_SCENE_START + 10);
  EXPECT_EQ(Player()->Broadcasts().size(), 1u);
  // The first scene ends 2 s after its last performance; the second speaks at its first frame.
  int spokeAt = -1;
  for (int frame = 1; frame <= 400 && spokeAt < 0; ++frame) {
    Step();
    if (!TextBoxes().empty()) spokeAt = frame;
  }
  EXPECT_GT(spokeAt, 0);
  EXPECT_TRUE(Player()->Broadcasts().empty());
  ASSERT_EQ(Player()->Characters().size(), 1u);
}

TEST_F(PlaybackScriptTest, AWaitForTheWrongSenderIsNeverAnswered) {
  Guid a = Character(0), b = Character(1), c = Character(2);
  Program sender;
  sender.Broadcast(a, c);
  Program listener;
  listener.WaitFor(a, b);
  listener.Say("Never said", 1);
  auto scene = MakeScene({{a, 1, 1, sender.list}, {b, 2, 1, listener.list}, {c, 3, 1, {}}});
  PlaySceneToStart(MakeStory("S", {scene}), scene);
  Step(3);
  EXPECT_FALSE(Token(0)->performing);
  // Nobody is left who could send it: the wait ends with the scene, and nothing is said.
  EXPECT_FALSE(Token(1)->performing);
  EXPECT_TRUE(TextBoxes().empty());
  EXPECT_EQ(Player()->Broadcasts(), (std::vector<playback::CharBroadcast>{{a, c}}));
  Step(60 * 2);
  EXPECT_TRUE(TextBoxes().empty());
  EXPECT_EQ(IntroText()->text, "The End");
}

// --- waits nobody can answer -----------------------------------------------------------------

class PlaybackWaitTest : public PlaybackTest {
 protected:
  // The listener's ear: the text box named "Listening" over `token`, if shown.
  engine::Element* EarOver(const playback::CharacterToken* token) const {
    for (engine::Element* box : TextBoxes()) {
      if (box->name != "Listening") continue;
      engine::Vec2 ear = box->anchoredPosition, at = token->element()->anchoredPosition;
      if (std::fabs(ear.x - at.x) < Player()->tileSize.x && ear.y > at.y) return box;
    }
    return nullptr;
  }
  // Steps until "The End" shows; the frames it took, or -1 past `limit`.
  int StepUntilTheEnd(int limit = 60 * 60) {
    for (int n = 1; n <= limit; ++n) {
      Step();
      if (IntroText()->text == playback::StoryPlayer::THE_END) return n;
    }
    return -1;
  }
  int SpeechBubbleCount() const {
    int n = 0;
    for (engine::Element* box : TextBoxes()) n += box->name == "SpeechBubble";
    return n;
  }
};

// Every one still performing waits for what nobody can send any more: the scene ends on the
// same frame as one whose characters have nothing to do, and what follows the waits is never
// performed.
TEST_F(PlaybackWaitTest, WaitsNobodyCanAnswerEndTheSceneAsIfAllHadFinished) {
  Guid a = Character(0), b = Character(1), c = Character(2);
  auto waitThenSay = [](Guid from, Guid to) {
    Program p;
    p.WaitFor(from, to);
    p.Say("Never said", 1);
    p.Broadcast(to, from);
    return p.list;
  };
  Program noRepeat;  // the broadcast it holds is repeated no times
  Guid never = noRepeat.Repeat(0);
  noRepeat.Broadcast(a, b, never);
  struct Case {
    const char* name;
    std::vector<Actor> actors;
  };
  const Case cases[] = {
      {"the only actor waits for one not in the scene", {{b, 3, 3, waitThenSay(c, b)}}},
      {"two wait for each other", {{a, 3, 3, waitThenSay(b, a)}, {b, 6, 3, waitThenSay(a, b)}}},
      {"the sender's broadcast is in a repeat of none", {{a, 3, 3, noRepeat.list}, {b, 6, 3, waitThenSay(a, b)}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::vector<Actor> idle = k.actors;
    for (Actor& actor : idle) actor.commands.clear();
    auto idleScene = MakeScene(idle);
    PlaySceneToStart(MakeStory("S", {idleScene}), idleScene);
    const int idleEnd = StepUntilTheEnd();
    ASSERT_GT(idleEnd, 0);
    BackKey();

    auto scene = MakeScene(k.actors);
    PlaySceneToStart(MakeStory("S", {scene}), scene);
    EXPECT_EQ(StepUntilTheEnd(), idleEnd);
    EXPECT_FALSE(Player()->ActorsActive());
    EXPECT_EQ(SpeechBubbleCount(), 0);
    EXPECT_TRUE(TextBoxes().empty());  // the ears went with the waits
    BackKey();
  }
}

// A wait that a running character can still answer holds the scene until it is answered: the
// sender is in a timed wait, or sends from inside a repeat, or is itself waiting for a third
// who is still running.
TEST_F(PlaybackWaitTest, AWaitStillToBeAnsweredIsNotEndedEarly) {
  Guid a = Character(0), b = Character(1), c = Character(2);
  Program listener;  // b hears twice, then speaks
  listener.WaitFor(a, b);
  listener.WaitFor(a, b);
  listener.Say("Here I am", 1);

  Program afterAWait;
  afterAWait.Wait(3);
  afterAWait.Broadcast(a, b);
  afterAWait.Wait(2);
  afterAWait.Broadcast(a, b);

  Program inARepeat;
  Guid loop = inARepeat.Repeat(2);
  inARepeat.Move(0, 0, loop);
  inARepeat.Wait(1, loop);
  inARepeat.Broadcast(a, b, loop);

  Program relay;  // a passes on what c sends, twice
  relay.WaitFor(c, a);
  relay.Broadcast(a, b);
  relay.Broadcast(a, b);
  Program third;
  third.Wait(4);
  third.Broadcast(c, a);

  struct Case {
    const char* name;
    std::vector<Actor> actors;
  };
  const Case cases[] = {
      {"after a wait", {{b, 6, 3, listener.list}, {a, 2, 3, afterAWait.list}}},
      {"inside a repeat", {{b, 6, 3, listener.list}, {a, 2, 3, inARepeat.list}}},
      {"through a waiting relay", {{b, 6, 3, listener.list}, {a, 2, 3, relay.list}, {c, 9, 3, third.list}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    auto scene = MakeScene(k.actors);
    PlaySceneToStart(MakeStory("S", {scene}), scene);
    Step(2);
    playback::CharacterToken* listening = Token(0);
    ASSERT_NE(EarOver(listening), nullptr);
    bool spoke = false;
    for (int frame = 0; frame < 60 * 10 && !spoke; ++frame) {
      Step();
      ASSERT_TRUE(listening->performing) << "frame " << frame;
      spoke = SpeechBubbleCount() == 1;
    }
    EXPECT_TRUE(spoke);
    EXPECT_EQ(EarOver(listening), nullptr);  // heard: the ear has gone
    EXPECT_TRUE(Player()->Broadcasts().empty());
    BackKey();
  }
}

// A wait ended with its scene stays ended: in the next scene the same character waits afresh
// and takes the signal meant for it there.
TEST_F(PlaybackWaitTest, AnUnansweredWaitDoesNotReachIntoTheNextScene) {
  Guid a = Character(0), b = Character(1);
  Program stuck;
  stuck.WaitFor(a, b);
  stuck.Say("From the first scene", 1);
  Program sender;
  sender.Wait(1);
  sender.Broadcast(a, b);
  Program hears;
  hears.WaitFor(a, b);
  hears.Say("From the second scene", 3);
  auto first = MakeScene({{b, 6, 3, stuck.list}});
  // The listener first: the signal is sent after it looked in that frame, so a wait left
  // over from the first scene would be the first to look in the next.
  auto second = MakeScene({{b, 6, 3, hears.list}, {a, 2, 3, sender.list}});
  playback::StoryPlayer::Show(MakeStory("S", {first, second}), nullptr);
  Step(STORY_SCENE_START + 2);
  ASSERT_FALSE(Player()->ActorsActive());  // the first scene has ended at once
  EXPECT_TRUE(TextBoxes().empty());
  std::string said;
  for (int frame = 0; frame < 60 * 8 && said.empty(); ++frame) {
    Step();
    for (engine::Element* box : TextBoxes())
      if (box->name == "SpeechBubble") said = box->GetComponentInChildren<engine::Text>(true)->text;
  }
  EXPECT_EQ(said, "From the second scene");
  EXPECT_EQ(Player()->Characters().size(), 2u);
  EXPECT_TRUE(Player()->Broadcasts().empty());
}

TEST_F(PlaybackScriptTest, BroadcastsArePendingForOneRunOnly) {
  Guid a = Character(0), b = Character(1);
  Program sender;
  sender.Broadcast(a, b);
  auto scene = MakeScene({{a, 1, 1, sender.list}});
  auto story = MakeStory("S", {scene});
  PlaySceneToStart(story, scene);
  Step(2);
  ASSERT_EQ(Player()->Broadcasts().size(), 1u);
  ASSERT_GT(StepUntilClosed(), 0);
  playback::StoryPlayer::Show(story, scene);
  EXPECT_TRUE(Player()->Broadcasts().empty());
}

}  // namespace
