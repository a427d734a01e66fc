// The five small components that give the editors' controls their feel, driven through the
// engine's real pointer routing on the fixed-step clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "code/TapHandler.h"
#include "code/TapOutsideHandler.h"
#include "code/ToggleAnimation.h"
#include "code/ToggleColor.h"
#include "code/UIDrawer.h"
#include "engine/Button.h"
#include "engine/DragHandler.h"
#include "engine/Element.h"
#include "engine/Image.h"
#include "engine/ScrollView.h"
#include "engine/Toggle.h"
#include "engine/Tween.h"
#include "support/EventLog.h"
#include "support/HeadlessApp.h"

namespace {

using engine::Color32;
using engine::Element;
using engine::Vec2;
using engine::Vec3;
using testing_support::EventLog;
using testing_support::HeadlessApp;
using testing_support::Lines;

// GoogleTest builds a new fixture for each test, so every test starts with its own app, clock and
// element tree, and no tween or pointer state carries over from one to the next.
class InterfaceHelpers : public ::testing::Test {
 protected:
  // A live element of `size` centred on `at`, with a tappable plain-colour picture.
  Element* Control(const std::string& name, Vec2 at = {960, 540}, Vec2 size = {200, 200}, Element* parent = nullptr,
                   Color32 color = {200, 100, 50, 128}) {
    // The element is set up in full before it joins the tree. AddChild then takes ownership, so
    // the pointer returned to the test owns nothing and must not be deleted.
    auto e = std::make_unique<Element>(name);
    // This sets the anchors and the pivot to the {0, 0} corner, so the pivot has to be moved to
    // the middle after it, not before. `at` is then the element's centre measured from its
    // parent's corner: a 300 x 300 child at {150, 150} exactly covers a 300 x 300 parent.
    e->SetAnchorsAndPivot({0, 0});
    e->pivot = {0.5f, 0.5f};
    e->anchoredPosition = at;
    e->sizeDelta = size;
    // An alpha of 0 means no Image at all, not an invisible one. Tests pass Color32::Clear() to
    // get an element that has no graphic of its own.
    if (color.a) e->AddComponent<engine::Image>()->color = color;
    return (parent ? parent : app.root())->AddChild(std::move(e));
  }
  void StepSeconds(double s) { app.StepSeconds(s); }

  HeadlessApp app;
};

// Compares each axis separately, so a failure names the axis that is off. The tolerance is only a
// few float steps, so a tween has to have landed on its end value, not merely come near it.
void ExpectScale(const Element* e, Vec3 s) {
  EXPECT_FLOAT_EQ(e->localScale.x, s.x);
  EXPECT_FLOAT_EQ(e->localScale.y, s.y);
  EXPECT_FLOAT_EQ(e->localScale.z, s.z);
}

TEST_F(InterfaceHelpers, ToggleAnimationGrowsOnShrinksOffWithABounceAndShowsItsOutlineOnlyWhileOn) {
  Element* e = Control("Toggle");
  e->localScale = {0.8f, 0.8f, 0.8f};
  auto* outline = e->AddComponent<engine::Outline>();
  auto* anim = e->AddComponent<code::ToggleAnimation>();
  anim->Outline = outline;

  anim->PlayAnimation(true);
  EXPECT_TRUE(outline->enabled());
  // 0.1 s is about the middle of the grow, and the 0.15 s that follow carry the clock past its
  // end.
  StepSeconds(0.1);  // OutBack overshoots on the way
  EXPECT_GT(e->localScale.x, 1.0f);
  StepSeconds(0.15);
  ExpectScale(e, {1, 1, 1});

  anim->PlayAnimation(false);
  EXPECT_FALSE(outline->enabled());
  StepSeconds(0.1);
  // Halfway through the shrink from 1 to 0.8: the scale has lost the eased share of that 0.2. The
  // 0.02 leaves room for the clock being a step off the exact middle.
  EXPECT_NEAR(e->localScale.x, 1 - 0.2f * engine::Evaluate(engine::Ease::OutBounce, 0.5f), 0.02f);
  StepSeconds(0.15);
  ExpectScale(e, {0.8f, 0.8f, 0.8f});

  // Without an outline it still animates.
  anim->Outline = nullptr;
  anim->PlayAnimation(true);
  StepSeconds(0.25);
  ExpectScale(e, {1, 1, 1});
}

TEST_F(InterfaceHelpers, ToggleAnimationFlippedMidWayEndsOnTheLastState) {
  Element* e = Control("Toggle");
  auto* anim = e->AddComponent<code::ToggleAnimation>();
  anim->OffTime = 0.5f;  // a slow shrink, turned back on at once
  anim->PlayAnimation(false);
  StepSeconds(0.05);
  anim->PlayAnimation(true);  // the shrink must not go on under (and after) the grow
  // Runs to 0.55 s after the shrink began, past its own end at 0.5 s. A shrink still alive under
  // the grow would write its small scale last and fail the check below.
  StepSeconds(0.5);
  ExpectScale(e, {1, 1, 1});
}

TEST_F(InterfaceHelpers, ToggleColorFollowsItsToggleFromTheFirstChangeAndSurvivesItsTint) {
  // Three different colours, so each check tells an untouched picture from one written for on or
  // for off.
  const Color32 on{255, 200, 0}, off{90, 90, 120}, start{10, 20, 30};
  Element* e = Control("Toggle", {960, 540}, {200, 200}, nullptr, start);
  auto* toggle = e->AddComponent<engine::Toggle>();
  auto* color = e->AddComponent<code::ToggleColor>();
  color->onColor = on;
  color->offColor = off;
  auto* picture = e->GetComponent<engine::Image>();
  app.Step();
  EXPECT_EQ(picture->color, start);  // nothing before the first change

  app.Tap(960, 540);
  EXPECT_TRUE(toggle->isOn());
  EXPECT_EQ(picture->color, on);
  // The toggle's own refresh (switched off and on again) keeps the colour.
  toggle->SetInteractable(false);
  toggle->SetInteractable(true);
  EXPECT_EQ(picture->color, on);
  // Changed from code this time, with no pointer involved: the colour follows the toggle's state,
  // not the tap.
  toggle->SetIsOn(false);
  EXPECT_EQ(picture->color, off);
}

TEST_F(InterfaceHelpers, ToggleColorOnAnotherGraphicThanTheTogglesWritesItDirectly) {
  Element* e = Control("Toggle");
  auto* toggle = e->AddComponent<engine::Toggle>();
  // The mark is only there to be a second graphic. No pointer is used in this test, so it does not
  // matter that its position, counted from the corner of `e`, puts it outside the face.
  auto* mark = Control("Mark", {960, 540}, {50, 50}, e)->GetComponent<engine::Image>();
  toggle->targetGraphic = mark;  // the toggle tints the mark; the face is the ToggleColor's own
  auto* color = e->AddComponent<code::ToggleColor>();
  color->onColor = {1, 2, 3};
  toggle->SetIsOn(true);
  EXPECT_EQ(e->GetComponent<engine::Image>()->color, (Color32{1, 2, 3}));
}

TEST_F(InterfaceHelpers, UIDrawerStartsCollapsedAndSlidesItsHeightOnly) {
  Element* e = Control("Drawer", {960, 540}, {300, 120});
  // Whatever state it held before waking, it starts collapsed at its template height.
  auto* drawer = e->AddComponent<code::UIDrawer>(120.0f, 600.0f);
  EXPECT_EQ(drawer->State(), code::UIDrawerState::Collapsed);
  EXPECT_EQ(e->size(), (Vec2{300, 120}));

  drawer->ToggleState();
  // The state flips at the call, before the clock moves; only the height takes time to follow.
  EXPECT_EQ(drawer->State(), code::UIDrawerState::Expanded);
  StepSeconds(0.1);
  // 480 is the way from 120 to 600. InOutQuad is at one half in the middle, so the height expected
  // here is 360, give or take a unit.
  EXPECT_NEAR(e->size().y, 120 + 480 * engine::Evaluate(engine::Ease::InOutQuad, 0.5f), 1.0f);
  StepSeconds(0.15);
  EXPECT_EQ(e->size(), (Vec2{300, 600}));

  drawer->ToggleState();
  StepSeconds(0.25);
  EXPECT_EQ(drawer->State(), code::UIDrawerState::Collapsed);
  EXPECT_EQ(e->size(), (Vec2{300, 120}));

  // Flipped again mid-slide: it turns round and ends collapsed, not at the expanded height.
  drawer->ToggleState();
  // Stops near the middle of the slide, so the second flip starts from a height that is neither
  // end. The 0.3 s after it would also let a leftover expanding slide finish and show up in the
  // final size.
  StepSeconds(0.1);
  drawer->ToggleState();
  StepSeconds(0.3);
  EXPECT_EQ(e->size(), (Vec2{300, 120}));
}

TEST_F(InterfaceHelpers, DragHandlerDarkensWhilePressedAndStartsADragPastTheThreshold) {
  Element* e = Control("Slot");
  auto* handler = e->AddComponent<engine::DragHandler>();
  EventLog events;
  events.Watch(handler->BeginDrag, "begin");
  auto* face = e->GetComponent<engine::Image>();
  // Kept with its alpha of 128. The pressed face is opaque, so restoring it has to bring back the
  // alpha as well as the channels.
  const Color32 start = face->color;

  app.Press(960, 540);
  app.Step();
  EXPECT_EQ(face->color, (Color32{160, 80, 40, 255}));  // 0.8 of each channel, opaque
  app.MoveTo(960 + 20, 540);  // a wobble stays a press
  app.Step();
  EXPECT_TRUE(events.Entries().empty());
  // 80 is past the drag threshold but still on the element, which reaches 100 to each side of its
  // centre. The face restored further down is therefore due to the release, not to the pointer
  // leaving.
  app.MoveTo(960 + 80, 540);
  app.Step();
  app.MoveTo(960 + 90, 540);  // drag movement raises nothing more
  app.Step();
  EXPECT_EQ(events.Calls(), Lines{"begin()"});
  app.Release();
  app.Step();
  EXPECT_EQ(face->color, start);

  // Leaving it restores the face too.
  app.Press(960, 540);
  app.Step();
  // Well outside the element with the button still down. The colour is checked before the release,
  // so leaving alone has to restore it.
  app.MoveTo(1500, 540);
  app.Step();
  EXPECT_EQ(face->color, start);
  app.Release();
  app.Step();
}

TEST_F(InterfaceHelpers, DragHandlerWithoutAGraphicStillStartsItsDrag) {
  // The handler's element draws nothing; the press lands on the picture inside it.
  Element* slot = Control("Slot", {960, 540}, {300, 300}, nullptr, Color32::Clear());
  // Covers the slot exactly, so the press hits this child and has to reach the handler on its
  // parent. It exists before the handler is added, and the handler still must not take it as its
  // own graphic.
  Control("Picture", {150, 150}, {300, 300}, slot);
  auto* handler = slot->AddComponent<engine::DragHandler>();
  EXPECT_FALSE(handler->graphic);
  EventLog events;
  events.Watch(handler->BeginDrag, "begin");
  app.Drag({960, 540}, {1300, 540}, 4);
  EXPECT_EQ(events.Calls(), Lines{"begin()"});
}

TEST_F(InterfaceHelpers, DragHandlerInsideAScrollViewTakesTheDragFromIt) {
  Element* view = Control("View", {960, 540}, {800, 800});
  auto* scroll = view->AddComponent<engine::ScrollView>();
  // Twice as tall as the view, so there is room to scroll. Without that, content that stays put
  // would prove nothing about who took the drag.
  Element* content = Control("Content", {400, 400}, {800, 1600}, view, Color32::Clear());
  scroll->content = content;
  // {400, 800} is the middle of the content, which is itself centred in the view, so the item sits
  // at the centre of the view where the pointer can reach it.
  Element* item = Control("PaletteItem", {400, 800}, {200, 200}, content);
  auto* handler = item->AddComponent<engine::DragHandler>();
  EventLog events;
  events.Watch(handler->BeginDrag, "begin");
  const Vec2 before = content->anchoredPosition;
  // Taken from the laid-out rectangle, because the item's own position is relative to the content
  // and not to the screen. The drag runs vertically, the way the tall content would scroll.
  const Vec2 at = item->WorldRect().center();
  app.Drag(at, at + Vec2{0, 300}, 6);
  EXPECT_EQ(events.Calls(), Lines{"begin()"});
  EXPECT_EQ(content->anchoredPosition, before);
}

TEST_F(InterfaceHelpers, TapHandlerBesideADragHandlerIsTappedOnlyWhenNoDragBegan) {
  Element* e = Control("PaletteItem");
  auto* drag = e->AddComponent<engine::DragHandler>();
  auto* tap = e->AddComponent<code::TapHandler>();
  EventLog events;
  events.Watch(drag->BeginDrag, "begin");
  events.Watch(tap->Tapped, "tap");
  struct Case {
    const char* what;
    Vec2 to;  // where the finger is let go, from a press in the middle
    Lines expected;
  };
  // Both handlers write to one log, so each expected list also says that the other one stayed
  // silent. The wobble of 20 by 10 is short of the drag threshold and still counts as a tap.
  const Case cases[] = {
      {"let go where it went down", {960, 540}, {"tap()"}},
      {"a wobble", {960 + 20, 540 - 10}, {"tap()"}},
      {"a drag", {960 + 300, 540}, {"begin()"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app.Drag({960, 540}, c.to, 4);
    EXPECT_EQ(events.Calls(), c.expected);
    // The log gathers calls until it is cleared; without this the next case would also see the
    // calls of this one.
    events.Clear();
  }
}

TEST_F(InterfaceHelpers, TapOutsideFiresOnlyForAPressOnItsOwnElement) {
  Element* tint = Control("Tint", {960, 540}, {1920, 1080}, nullptr, {0, 0, 0, 150});
  auto* outside = tint->AddComponent<code::TapOutsideHandler>();
  // The popup is a child of the tint, so a press on it is also inside the tint's area. The handler
  // has to tell a hit on its own element from a hit on something below it in the tree.
  Element* popup = Control("Popup", {960, 540}, {600, 400}, tint, Color32::White());
  Element* check = Control("Check", {300, 200}, {128, 128}, popup, {0, 200, 0});
  auto* checkButton = check->AddComponent<engine::Button>();
  Element* label = Control("Label", {300, 300}, {300, 60}, popup, {0, 0, 0, 255});
  label->GetComponent<engine::Image>()->raycastTarget = false;  // decoration: taps go through
  EventLog events;
  events.Watch(outside->OnTapOutside, "outside");
  events.Watch(checkButton->onClick, "check");

  struct Case {
    const char* where;
    Vec2 at;
    Lines expected;
  };
  // The popup spans 660 to 1260 across and 340 to 740 up. {100, 100} therefore meets only the
  // tint, and {710, 540} meets the box to the left of the check and the label. The label and the
  // check do not overlap, so a tap passing through the label lands on the box and raises nothing.
  const Case cases[] = {
      {"beside the popup", {100, 100}, {"outside()"}},
      {"on the popup's box", {960 - 250, 540}, {}},
      {"on a button in the popup", check->WorldRect().center(), {"check()"}},
      {"on a label that takes no taps, over the box", label->WorldRect().center(), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    app.Tap(c.at.x, c.at.y);
    EXPECT_EQ(events.Calls(), c.expected);
    events.Clear();
  }
}

}  // namespace
