// Speech bubbles and emotes: placement, pushing off the speaker, the tail, drawing order,
// timing and the emote picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/EmoteArt.h"
#include "engine/Text.h"
#include "playback/EmoteToken.h"
#include "playback/PlaybackFixture.h"

namespace {

using namespace testing_playback;

// Plays short scenes on the frame clock and compares the bubbles' rectangles with the speakers' in
// stage units. StageRect moves an element's own rect by its anchored position, so bubbles and
// tokens can be compared directly while they sit on the stage with the same anchor corner; scale
// is not counted. SayAt covers the one-speaker case up to the frame the scene starts on, and the
// longer tests build their own scenes and step on from there. The log is checked too, because the
// player writes there how much room it found and which way it pushed. Tests that loop over cases
// press the back key after each one, so the next run opens the player afresh.
engine::Rect StageRect(const engine::Element* e) {
  engine::Rect r = e->rect();
  engine::Vec2 p = e->anchoredPosition;
  return {p.x + r.x, p.y + r.y, r.width, r.height};
}

class PlaybackBubblesTest : public PlaybackTest {
 protected:
  // One character at (x, y) saying something as the scene starts; returns its bubble.
  engine::Element* SayAt(int x, int y, const std::string& text = "Hello there!") {
    Program p;
    p.Say(text, 5);
    auto scene = MakeScene({{Character(0), x, y, p.list}});
    // Without this, a line logged for an earlier case, such as "pushed to left", could satisfy or
    // break the log checks of the next one.
    log().Clear();
    PlaySceneToStart(MakeStory("S", {scene}), scene);
    auto boxes = TextBoxes();
    // Null unless exactly one bubble is up, so callers must assert on the result before using it.
    return boxes.size() == 1 ? boxes[0] : nullptr;
  }
  // One thirteenth of the stage's width. The tests measure heights with it too, which works
  // because the stage is square. It needs an open player, so call it only after a scene has been
  // shown.
  float Cell() const { return Player()->tileSize.x; }
  float StageWidth() const { return StageElement()->size().x; }
};

TEST_F(PlaybackBubblesTest, NumbersAreLoggedInTheirShortestForm) {
  struct Case {
    float value;
    const char* text;
  };
  // Fewest characters is not the whole rule: 0.0001 stays plain although 1E-04 is shorter, and of
  // two eight-digit values 1e7 takes an exponent while 16777216 does not. A third needs all eight
  // digits, since 0.3333333 would read back as a different float.
  const Case cases[] = {{0.8f, "0.8"},   {123.45f, "123.45"}, {-12, "-12"},      {234, "234"},
                        {0, "0"},        {1e-5f, "1E-05"},    {0.0001f, "0.0001"}, {-0.5f, "-0.5"},
                        {1e15f, "1E+15"}, {16777216, "16777216"}, {1.0f / 3, "0.33333334"},
                        {1e7f, "1E+07"}, {1234567, "1234567"}, {-0.8f, "-0.8"}, {20.8f, "20.8"}};
  for (const Case& c : cases) EXPECT_EQ(playback::FormatNumber(c.value), c.text) << c.text;
}

TEST_F(PlaybackBubblesTest, TopRowBubblesArePushedDownThenSideways) {
  struct Case {
    int column;
    bool right;
  };
  // The bubble is five cells wide, so the room to its right is 13 - (column + 0.5 + 2.5) cells: 3
  // for column 7, which goes right, but 2 for column 8, which goes left. Column 12 gives -2, held
  // to 0, and column 0 gives 10, held to 8.
  for (const Case& c : {Case{7, true}, Case{8, false}, Case{12, false}, Case{0, true}}) {
    SCOPED_TRACE(c.column);
    engine::Element* bubble = SayAt(c.column, 12);
    ASSERT_NE(bubble, nullptr);
    const float cell = Cell();
    engine::Rect B = StageRect(bubble);
    engine::Rect C = StageRect(Token(0)->element());
    EXPECT_FLOAT_EQ(B.width, 5 * cell);
    EXPECT_FLOAT_EQ(B.height, 2 * cell);
    // Two cells above a speaker in row 12 the centre would be at 14.5. Held at 12, the bubble
    // spans heights 11 to 13 and covers the speaker's own row, which is why it must then go
    // sideways.
    EXPECT_FLOAT_EQ(B.yMax(), 13 * cell);  // pushed down into the stage
    // Measured from where ClampToWindow left the bubble, before the push.
    const float spaceRight = std::clamp(StageWidth() - (C.center().x + 2.5f * cell), 0.0f, StageWidth() - 5 * cell);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Info, "space on right side: " + playback::FormatNumber(spaceRight)));
    if (c.right) {
      EXPECT_TRUE(log().Contains(engine::LogLevel::Info, "pushed to right"));
      // Beside the speaker, as far as the stage's right edge lets it.
      EXPECT_NEAR(B.xMin(), std::min(C.xMax() + 0.2f * cell, StageWidth() - 5 * cell), 0.01f);
    } else {
      EXPECT_TRUE(log().Contains(engine::LogLevel::Info, "pushed to left"));
      EXPECT_NEAR(B.xMax(), C.xMin() - 0.2f * cell, 0.01f);
    }
    BackKey();
  }
}

// The push to the right tests the room with half the bubble's width, so in column 7 it would
// stand 0.2 cells past the stage's edge: it is kept on the stage, touching the speaker. Columns 8
// and 12 go to the left, 0.2 cells off the speaker.
TEST_F(PlaybackBubblesTest, TopRowBubblesStayOnTheStageAfterThePush) {
  struct Case {
    int column;
    const char* space;
    float xMin, xMax;  // in cells
  };
  // The logged spaces are in stage units, not cells: 234 is 3 cells and 156 is 2, so a cell is 78
  // units here. These texts depend on the size of the test's window and change with it.
  for (const Case& c : {Case{7, "234", 8, 13}, Case{8, "156", 2.8f, 7.8f}, Case{12, "0", 6.8f, 11.8f}}) {
    SCOPED_TRACE(c.column);
    engine::Element* bubble = SayAt(c.column, 12);
    ASSERT_NE(bubble, nullptr);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Info, std::string("space on right side: ") + c.space));
    EXPECT_NEAR(StageRect(bubble).xMin(), c.xMin * Cell(), 0.01f);
    EXPECT_NEAR(StageRect(bubble).xMax(), c.xMax * Cell(), 0.01f);
    // In column 7 the bubble starts at 8, exactly the speaker's right edge, so this relies on a
    // shared edge not counting as an overlap.
    EXPECT_FALSE(StageRect(bubble).Overlaps(StageRect(Token(0)->element())));
    BackKey();
  }
}

TEST_F(PlaybackBubblesTest, TailPointsBackAtTheSpeaker) {
  engine::Element* bubble = SayAt(7, 12);
  ASSERT_NE(bubble, nullptr);
  engine::Element* tail = bubble->Find("Tail");
  ASSERT_NE(tail, nullptr);
  engine::Rect B = StageRect(bubble);
  engine::Rect C = StageRect(Token(0)->element());
  // In cells the bubble's centre is (10.5, 12) and the speaker's (7.5, 12.5), so d is (-3, 0.5),
  // an angle of about 170.5 degrees.
  engine::Vec2 d = C.center() - B.center();
  EXPECT_NEAR(tail->localRotation, std::atan2(d.y, d.x) * 180 / 3.14159265f, 0.01f);
  EXPECT_GT(tail->localRotation, 90);  // the speaker is to the bubble's left, a little higher
  EXPECT_LT(tail->localRotation, 180);
  // The tail ends half a cell short of the speaker's centre: about 3.04 - 0.5 = 2.54 cells long.
  EXPECT_NEAR(tail->size().x, d.Length() - 0.5f * Cell(), 0.01f);
  // The tail starts at the bubble's centre and lies behind the box.
  EXPECT_EQ(tail->anchoredPosition, (engine::Vec2{0, 0}));
  // With the pivot in the middle of its left edge, the tail turns about the bubble's centre and
  // its length runs only towards the speaker.
  EXPECT_EQ(tail->pivot, (engine::Vec2{0, 0.5f}));
  engine::Element* box = bubble->Find("Box");
  ASSERT_NE(box, nullptr);
  EXPECT_LT(tail->GetSiblingIndex(), box->GetSiblingIndex());
}

TEST_F(PlaybackBubblesTest, LowerRowsStayAboveTheSpeakerInsideTheStage) {
  struct Case {
    int column, row;
    float centreX;  // in cells
    float centreY;
  };
  // The centre belongs two cells above the speaker's, so row 5 gives 5.5 + 2 = 7.5. Row 10 would
  // give 12.5, but a bubble two cells high fits only up to 12; its bottom edge is then at 11, the
  // speaker's top edge. Sideways the centre is held between 2.5 and 10.5, so columns 0, 1 and 2
  // all give 2.5.
  const Case cases[] = {
      {6, 10, 6.5f, 12}, {1, 10, 2.5f, 12}, {0, 10, 2.5f, 12}, {2, 10, 2.5f, 12},
      {11, 10, 10.5f, 12}, {12, 10, 10.5f, 12}, {10, 10, 10.5f, 12}, {6, 5, 6.5f, 7.5f}, {3, 0, 3.5f, 2.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.column) + "," + std::to_string(c.row));
    engine::Element* bubble = SayAt(c.column, c.row);
    ASSERT_NE(bubble, nullptr);
    engine::Rect B = StageRect(bubble);
    EXPECT_NEAR(B.center().x, c.centreX * Cell(), 0.01f);
    EXPECT_NEAR(B.center().y, c.centreY * Cell(), 0.01f);
    EXPECT_FALSE(log().ContainsSubstring("space on right side"));  // touching is not covering
    BackKey();
  }
}

TEST_F(PlaybackBubblesTest, LowerBubblesAreDrawnOverHigherOnesAndAllOverTheTokens) {
  Program say;
  say.Say("One", 3);
  auto scene = MakeScene({{Character(0), 5, 6, say.list}, {Character(1), 5, 3, say.list}, {Character(2), 9, 1, {}}});
  PlaySceneToStart(MakeStory("S", {scene}), scene);
  auto boxes = TextBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  // Sorted by height here, so the test does not depend on the order in which the player keeps its
  // boxes.
  engine::Element* upper = boxes[0]->anchoredPosition.y > boxes[1]->anchoredPosition.y ? boxes[0] : boxes[1];
  engine::Element* lower = upper == boxes[0] ? boxes[1] : boxes[0];
  // The canvas picture is child 0 and the three tokens are 1 to 3, so the bubbles start at 4.
  // Later children are drawn on top.
  EXPECT_EQ(upper->GetSiblingIndex(), 3 + 1);
  EXPECT_EQ(lower->GetSiblingIndex(), 3 + 2);
  for (int i = 0; i < 3; ++i) EXPECT_LT(Token(i)->element()->GetSiblingIndex(), upper->GetSiblingIndex());
  // The list is logged highest first, after its heading.
  const auto& lines = log().Lines();
  int heading = -1;
  // Keeps the last heading found, so if the list was logged more than once, the newest one is
  // compared.
  for (int i = 0; i < int(lines.size()); ++i)
    if (lines[size_t(i)].text == "Speech bubble list: ") heading = i;
  ASSERT_GE(heading, 0);
  ASSERT_GE(int(lines.size()), heading + 3);
  EXPECT_EQ(lines[size_t(heading + 1)].text, playback::FormatNumber(upper->anchoredPosition.y));
  EXPECT_EQ(lines[size_t(heading + 2)].text, playback::FormatNumber(lower->anchoredPosition.y));
}

// Characters speaking (or emoting, or listening) at the same time: no bubble covers another,
// and every one stays on the stage, whoever began first.
TEST_F(PlaybackBubblesTest, BubblesShownTogetherNeverOverlapAndStayOnTheStage) {
  enum Does { Says, SaysLater, Emotes, Listens };
  // An entry's place in the list is also its character's number. The fixture guarantees only four
  // built-in characters, so a case can have at most four entries.
  struct Who {
    int x, y;
    Does does;
  };
  struct Case {
    const char* name;
    std::vector<Who> who;
  };
  const Case cases[] = {
      {"two neighbours", {{5, 5, Says}, {6, 5, Says}}},
      {"two neighbours, one after the other", {{5, 5, Says}, {6, 5, SaysLater}}},
      {"three in a row", {{5, 5, Says}, {6, 5, Says}, {7, 5, Says}}},
      {"four in a row", {{4, 5, Says}, {5, 5, Says}, {6, 5, Says}, {7, 5, Says}}},
      {"one at each edge", {{0, 6, Says}, {12, 6, Says}, {6, 0, Says}, {6, 12, Says}}},
      {"neighbours at the left edge", {{0, 3, Says}, {1, 3, Says}}},
      {"neighbours at the right edge", {{11, 8, Says}, {12, 8, Says}}},
      {"neighbours in the top row", {{6, 12, Says}, {7, 12, Says}}},
      {"one above the other", {{3, 4, Says}, {3, 5, Says}}},
      {"four in a corner", {{0, 0, Says}, {1, 0, Says}, {0, 1, Says}, {1, 1, Says}}},
      {"an emote beside a bubble", {{5, 5, Emotes}, {6, 5, SaysLater}}},
      {"a listener beside two speakers", {{5, 9, Listens}, {4, 9, SaysLater}, {6, 9, SaysLater}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::vector<Actor> actors;
    for (size_t i = 0; i < k.who.size(); ++i) {
      Program p;
      switch (k.who[i].does) {
        case Says: p.Say("Look at me, I can talk!", 5); break;
        case SaysLater: p.Wait(1); p.Say("Me too, me too!", 5); break;
        case Emotes: p.Emote(0, 5); break;
        case Listens: p.WaitFor(Character(3), Character(int(i))); break;  // never sent
      }
      actors.push_back({Character(int(i)), k.who[i].x, k.who[i].y, p.list});
    }
    auto scene = MakeScene(actors);
    PlaySceneToStart(MakeStory("S", {scene}), scene);
    // Frame 70 is past the one-second wait of 60 frames and well before the first five-second
    // bubbles end at 300, so early and late boxes are up together.
    Step(70);  // the later ones have joined
    const auto boxes = TextBoxes();
    // Emotes and waiting listeners have a box of their own, so there must be one for each
    // character before the overlap check means anything.
    ASSERT_EQ(boxes.size(), k.who.size());
    const engine::Rect stage{0, 0, StageElement()->size().x, StageElement()->size().y};
    constexpr float E = 0.01f;
    for (size_t i = 0; i < boxes.size(); ++i) {
      engine::Rect r = StageRect(boxes[i]);
      EXPECT_TRUE(r.xMin() >= stage.xMin() - E && r.xMax() <= stage.xMax() + E && r.yMin() >= stage.yMin() - E &&
                  r.yMax() <= stage.yMax() + E)
          << boxes[i]->name << " " << i << " leaves the stage";
      for (size_t j = i + 1; j < boxes.size(); ++j) {
        engine::Rect o = StageRect(boxes[j]);
        // Shrunk by a hundredth of a unit on each side, so that boxes placed edge to edge do not
        // fail through rounding.
        engine::Rect shrunk{o.x + E, o.y + E, o.width - 2 * E, o.height - 2 * E};
        EXPECT_FALSE(r.Overlaps(shrunk)) << i << " covers " << j;
      }
    }
    BackKey();
  }
}

TEST_F(PlaybackBubblesTest, BubbleShowsItsTextPunchesAndGoes) {
  Program p;
  p.Say("What a lovely day!", 2);
  auto scene = MakeScene({{Character(0), 4, 4, p.list}});
  PlaySceneToStart(MakeStory("S", {scene}), scene);
  auto boxes = TextBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  // The Ref turns false once the element is destroyed, which lets the test ask about the bubble
  // after it has gone; a plain pointer would dangle.
  engine::Ref<engine::Element> bubble = boxes[0];
  auto* text = bubble->GetComponentInChildren<engine::Text>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "What a lovely day!");
  Step(5);
  EXPECT_NE(bubble->localScale.x, 1);  // the punch
  Step(20);
  EXPECT_FLOAT_EQ(bubble->localScale.x, 1);
  // 5 + 20 + 94 makes frame 119, the last one with the bubble up; the next step reaches 120, which
  // is 2 s.
  Step(2 * 60 - 26);
  EXPECT_TRUE(bubble);
  Step(1);  // gone after its 2 s
  EXPECT_TRUE(TextBoxes().empty());
  EXPECT_FALSE(bubble);
  EXPECT_TRUE(Token(0)->performing);
  Step(1);  // and one frame later the action ends
  EXPECT_FALSE(Token(0)->performing);
}

TEST_F(PlaybackBubblesTest, SayForZeroSecondsFlashesForAFrame) {
  Program p;
  p.Say("Hi", 0);
  auto scene = MakeScene({{Character(0), 4, 4, p.list}});
  PlaySceneToStart(MakeStory("S", {scene}), scene);
  EXPECT_EQ(TextBoxes().size(), 1u);
  // Even with no time to wait, the bubble lasts through the frame it appeared in and goes on the
  // next step. The action again ends one frame after that.
  Step(1);
  EXPECT_TRUE(TextBoxes().empty());
  Step(1);
  EXPECT_FALSE(Token(0)->performing);
}

TEST_F(PlaybackBubblesTest, EmoteFloatsClearOfTheSpeakerAndShrinksAway) {
  Program p;
  p.Emote(4, 1);
  auto scene = MakeScene({{Character(0), 6, 6, p.list}});
  log().Clear();
  PlaySceneToStart(MakeStory("S", {scene}), scene);
  auto boxes = TextBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  engine::Ref<engine::Element> emote = boxes[0];
  const float cell = Cell();
  engine::Rect E = StageRect(emote.get());
  engine::Rect C = StageRect(Token(0)->element());
  EXPECT_NEAR(E.width, 0.9f * cell, 0.01f);
  // The speaker's top edge is half a cell above its centre, so 0.175 cells stay free beneath the
  // emote.
  EXPECT_NEAR(E.yMin() - C.center().y, 0.675f * cell, 0.01f);
  EXPECT_NEAR(E.center().x, C.center().x, 0.01f);
  EXPECT_FALSE(log().ContainsSubstring("space on right side"));
  auto* token = emote->GetComponent<playback::EmoteToken>();
  ASSERT_NE(token, nullptr);
  EXPECT_EQ(token->emojiImage->texture, content::EmotePictures()[4]);
  EXPECT_TRUE(emote->activeSelf());
  EXPECT_EQ(emote->GetSiblingIndex(), 2);

  Step(60);  // shown for 1 s, then shrinking
  ASSERT_TRUE(emote);
  Step(6);
  EXPECT_LT(emote->localScale.x, 0.9f);
  // Counts the 60 + 6 steps already taken. The limit of 200 makes an emote that never goes fail
  // the test instead of hanging it.
  int frames = 66;
  while (emote && frames < 200) {
    Step();
    ++frames;
  }
  EXPECT_FALSE(emote);
  // One second shown plus 0.2 s of shrinking, 12 frames, with two frames of leeway.
  EXPECT_NEAR(frames, 60 + 12, 2);
}

TEST_F(PlaybackBubblesTest, EmoteOutsideTheListShowsNothingAndKeepsTime) {
  Program p;
  p.Emote(99, 1);
  p.Emote(-1, 1);
  p.Say("Done", 1);
  auto scene = MakeScene({{Character(0), 6, 6, p.list}});
  PlaySceneToStart(MakeStory("S", {scene}), scene);
  auto boxes = TextBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  // A number outside the list still gets a box, but an inactive one, so the emote takes its usual
  // time with nothing to see.
  EXPECT_FALSE(boxes[0]->activeSelf());
  // Emote boxes are in TextBoxes as well, so the Say is recognised by the Text inside its box.
  auto speaking = [&] {
    for (engine::Element* box : TextBoxes())
      if (box->GetComponentInChildren<engine::Text>()) return true;
    return false;
  };
  int frames = 0;
  while (!speaking() && frames < 400) {
    Step();
    ++frames;
  }
  // Two emotes of 1 s + 0.2 s + a frame each before the Say.
  EXPECT_NEAR(frames, 2 * (60 + 12 + 1), 4);
  EXPECT_EQ(log().Count(engine::LogLevel::Error), 0);
}

}  // namespace
