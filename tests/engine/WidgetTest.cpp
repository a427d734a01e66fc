// Widgets driven as a user would: taps, drags and typing through the headless fixture, in
// canvas units.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/Button.h"
#include "engine/Element.h"
#include "engine/Image.h"
#include "engine/ScrollView.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "engine/TextInput.h"
#include "engine/Toggle.h"
#include "support/EventLog.h"
#include "support/HeadlessApp.h"

using namespace engine;
using testing_support::EventLog;
using testing_support::HeadlessApp;
using testing_support::Lines;

namespace {

// An element placed by its lower-left corner in the parent's space, with a plain image so that
// it takes hits.
Element* Panel(Element* parent, const std::string& name, Rect r, Color32 color = Color32::White()) {
  Element* e = parent->CreateChild(name);
  // With anchors and pivot all at the parent's lower-left corner, the position is the corner
  // itself and sizeDelta is the full size. Anchors that stretch would make sizeDelta an addition
  // to the parent's size instead.
  e->SetAnchorsAndPivot({0, 0});
  e->anchoredPosition = r.min();
  e->sizeDelta = r.size();
  e->AddComponent<Image>()->color = color;
  return e;
}

// In canvas units, the same space that Press and MoveTo take, so the result can be handed to them
// directly.
Vec2 Centre(const Element* e) { return e->WorldRect().center(); }

// --- Button -------------------------------------------------------------------

class EngineWidgetButton : public ::testing::Test {
 protected:
  void SetUp() override {
    // The image has BASE before the button joins it, and the tests expect the tints to be
    // multiplied with that colour.
    Element* e = Panel(app.root(), "button", {800, 500, 300, 120}, BASE);
    button = e->AddComponent<Button>();
    button->onClick.AddListener([this] { ++clicks; });
  }
  static constexpr Color32 BASE{100, 150, 200, 255};
  int clicks = 0;
  HeadlessApp app;
  Button* button = nullptr;
};

TEST_F(EngineWidgetButton, TapClicksOnce) {
  app.Tap(button->element());
  app.Step(3);
  EXPECT_EQ(clicks, 1);
  app.Tap(button->element());
  // No extra step is needed, because Tap runs the frames of both the press and the release.
  EXPECT_EQ(clicks, 2);
}

TEST_F(EngineWidgetButton, PressTintsAndShrinksUntilRelease) {
  Image* img = button->element()->GetComponent<Image>();
  Vec2 c = Centre(button->element());
  app.Press(c.x, c.y);
  app.Step();
  EXPECT_FLOAT_EQ(button->element()->localScale.x, button->pressedScale);
  EXPECT_FLOAT_EQ(button->element()->localScale.y, button->pressedScale);
  // The tint multiplies the base colour rather than replacing it.
  EXPECT_EQ(img->color, Multiply(BASE, button->pressedColor));
  // The click belongs to the release: while the finger is down, nothing has been reported.
  EXPECT_EQ(clicks, 0);
  app.Release();
  app.Step();
  EXPECT_EQ(button->element()->localScale, Vec3(1, 1, 1));
  EXPECT_EQ(img->color, BASE);  // the graphic's own colour survives the tint
  EXPECT_EQ(clicks, 1);
}

TEST_F(EngineWidgetButton, PressDragAwayAndReleaseDoesNotClick) {
  Vec2 c = Centre(button->element());
  app.Press(c.x, c.y);
  app.Step();
  // The button spans 800 to 1100 across and 500 to 620 up. From its centre (950, 560) this goes to
  // (1550, 860), well outside, so the release finds no button under it.
  app.MoveTo(c.x + 600, c.y + 300);
  app.Step();
  app.Release();
  app.Step();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(button->element()->localScale, Vec3(1, 1, 1));
  EXPECT_EQ(button->element()->GetComponent<Image>()->color, BASE);
}

TEST_F(EngineWidgetButton, NotInteractableShowsDisabledAndIgnoresTaps) {
  Image* img = button->element()->GetComponent<Image>();
  button->SetInteractable(false);
  // Checked without a step: the setter applies the tint itself and does not wait for the next
  // frame.
  EXPECT_EQ(img->color, Multiply(BASE, button->disabledColor));
  Vec2 c = Centre(button->element());
  app.Press(c.x, c.y);
  app.Step();
  // A press on a disabled button gives no feedback either, so it never shrinks.
  EXPECT_EQ(button->element()->localScale, Vec3(1, 1, 1));
  app.Release();
  app.Step();
  EXPECT_EQ(clicks, 0);

  button->SetInteractable(true);
  EXPECT_EQ(img->color, BASE);
  app.Tap(button->element());
  EXPECT_EQ(clicks, 1);
}

// Editors set their buttons' state every frame: a setter that changes nothing does nothing,
// so only the first of two equal calls refreshes (a colour written in between survives).
TEST_F(EngineWidgetButton, EqualStateSetTwiceRefreshesOnce) {
  Image* img = button->element()->GetComponent<Image>();
  button->SetInteractable(false);
  ASSERT_EQ(img->color, Multiply(BASE, button->disabledColor));
  // A colour the button would not produce here. If it is still there after a setter call, that
  // call did not refresh the image.
  const Color32 probe{1, 2, 3, 255};
  img->color = probe;
  button->SetInteractable(false);
  EXPECT_EQ(img->color, probe);
  button->SetInteractable(true);
  // A real change of state paints over the probe, and the result is BASE, not the probe: the
  // button works from the base colour it keeps, not from what the image holds at the moment.
  EXPECT_EQ(img->color, BASE);

  button->selectedColor = Color32(255, 230, 120, 255);
  Element* mark = Panel(button->element(), "mark", {0, 0, 20, 20});
  // The mark follows the selection by being switched on and off, in the same call that tints the
  // image.
  button->selectedMark = mark;
  button->SetSelected(true);
  EXPECT_EQ(img->color, Multiply(BASE, button->selectedColor));
  EXPECT_TRUE(mark->activeSelf());
  img->color = probe;
  button->SetSelected(true);
  EXPECT_EQ(img->color, probe);
  button->SetSelected(false);
  EXPECT_EQ(img->color, BASE);
  EXPECT_FALSE(mark->activeSelf());

  // The face colour changes through the base colour, which the tints multiply.
  button->SetBaseColor(Color32(10, 200, 10, 255));
  EXPECT_EQ(img->color, Color32(10, 200, 10, 255));
  button->SetInteractable(false);
  // The tint now multiplies the new base colour, so both ways of changing the look work together
  // in either order.
  EXPECT_EQ(img->color, Multiply(Color32(10, 200, 10, 255), button->disabledColor));
}

TEST_F(EngineWidgetButton, SwitchedOffMidPressRestoresTheScaleAndDoesNotClick) {
  Vec2 c = Centre(button->element());
  app.Press(c.x, c.y);
  app.Step();
  ASSERT_FLOAT_EQ(button->element()->localScale.x, button->pressedScale);
  // Must undo the press at once. The later release is ignored by a disabled button and so could
  // not restore the scale.
  button->SetInteractable(false);
  EXPECT_EQ(button->element()->localScale, Vec3(1, 1, 1));
  app.Release();
  app.Step();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(button->element()->localScale, Vec3(1, 1, 1));
}

// A control switched off still covers what lies beneath: its tap reaches no button behind.
TEST_F(EngineWidgetButton, SwitchedOffButtonOverAnotherTakesTheTapForNothing) {
  // Raised by the front button's listener. The button beneath counts in the fixture's clicks, so
  // the two checks at the end cover both.
  int behind = 0;
  // The cover's centre is at 800 + 150 and 500 + 60, the same point as the centre of the button
  // beneath, so the tap hits both areas. Being a child, the cover lies on top.
  Element* cover = Panel(button->element(), "cover", {100, 30, 100, 60});
  Button* front = cover->AddComponent<Button>();
  front->onClick.AddListener([&] { ++behind; });
  front->SetInteractable(false);
  app.Tap(cover);
  EXPECT_EQ(behind, 0);
  EXPECT_EQ(clicks, 0);
}

TEST_F(EngineWidgetButton, TapOnTheLabelClicksTheButton) {
  Element* label = button->element()->CreateChild("label");
  // Stretched over the whole button, so the tap meets the label first. The label has no click
  // handler of its own and the click goes to the button above it in the tree.
  label->Stretch();
  label->AddComponent<Text>()->text = "Play";
  app.Tap(label);
  EXPECT_EQ(clicks, 1);
}

TEST_F(EngineWidgetButton, DisablingMidPressRestoresTheScale) {
  Vec2 c = Centre(button->element());
  app.Press(c.x, c.y);
  app.Step();
  ASSERT_FLOAT_EQ(button->element()->localScale.x, button->pressedScale);
  // Switching off the element, not just the button's interactable state, also has to end the
  // press. Otherwise the button would come back still shrunk when it is switched on again.
  button->element()->SetActive(false);
  EXPECT_EQ(button->element()->localScale, Vec3(1, 1, 1));
  app.Release();
  app.Step();
  EXPECT_EQ(clicks, 0);
}

// --- Toggle and ToggleGroup -----------------------------------------------------

class EngineWidgetToggle : public ::testing::Test {
 protected:
  void SetUp() override {
    Element* g = app.root()->CreateChild("group");
    group = g->AddComponent<ToggleGroup>();
    for (int i = 0; i < 3; ++i) {
      Element* e = Panel(g, "toggle" + std::to_string(i), {200.0f + 300 * i, 400, 200, 200});
      Element* check = Panel(e, "check", {50, 50, 100, 100}, Color32::Black());
      Toggle* t = e->AddComponent<Toggle>();
      t->graphic = check;
      t->SetGroup(group);
      // Listening starts before the first toggle is switched on below, so the empty log at the
      // start of a test proves that the quiet setter is quiet.
      events.Watch(t->onValueChanged, "toggle" + std::to_string(i));
      toggles.push_back(t);
    }
    // Gives the group its one active toggle to begin with.
    toggles[0]->SetIsOnWithoutNotify(true);
  }
  std::vector<bool> States() const {
    std::vector<bool> s;
    for (Toggle* t : toggles) s.push_back(t->isOn());
    return s;
  }
  // Declared before the app, so it is destroyed after it: listeners on the app's elements refer to
  // this log and must not outlive it.
  EventLog events;
  HeadlessApp app;
  ToggleGroup* group = nullptr;
  std::vector<Toggle*> toggles;
};

TEST_F(EngineWidgetToggle, GroupKeepsOneOfManyOn) {
  EXPECT_TRUE(events.Entries().empty());
  EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(group->ActiveToggle(), toggles[0]);

  app.Tap(toggles[2]->element());
  EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
  // Both in the frame of the release (the second of the tap), the one going off first.
  EXPECT_EQ(events.Take(), (Lines{"toggle0(false)@2", "toggle2(true)@2"}));
  EXPECT_FALSE(toggles[0]->graphic->activeSelf());
  EXPECT_TRUE(toggles[2]->graphic->activeSelf());
  // The group's answer, the toggles' own states and their check graphics have to agree after each
  // change.
  EXPECT_EQ(group->ActiveToggle(), toggles[2]);

  // Tapping the one that is on changes nothing.
  app.Tap(toggles[2]->element());
  EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
  EXPECT_TRUE(events.Entries().empty());

  // Turned on by code: the others still go off, quietly.
  toggles[1]->SetIsOnWithoutNotify(true);
  EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
  EXPECT_TRUE(toggles[1]->graphic->activeSelf());
  EXPECT_FALSE(toggles[2]->graphic->activeSelf());
  EXPECT_TRUE(events.Entries().empty());
}

TEST_F(EngineWidgetToggle, AllowSwitchOffLetsTheLastOneGoOff) {
  group->allowSwitchOff = true;
  // The same tap on the active toggle does nothing while allowSwitchOff is false. Here it leaves
  // the group with no active toggle, which ActiveToggle reports as null.
  app.Tap(toggles[0]->element());
  EXPECT_EQ(States(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(group->ActiveToggle(), nullptr);
  EXPECT_EQ(events.Calls(), (Lines{"toggle0(false)"}));
}

TEST_F(EngineWidgetToggle, WithoutGroupEachTapFlipsAndDestroyedTogglesLeaveTheGroup) {
  // Outside a group no rule holds the toggle: it can go off by a tap, and going on does not switch
  // off the others.
  toggles[1]->SetGroup(nullptr);
  app.Tap(toggles[1]->element());
  app.Tap(toggles[1]->element());
  app.Tap(toggles[1]->element());
  // A tap takes two frames and the change comes with the release, hence frames 2, 4 and 6.
  EXPECT_EQ(events.Take(), (Lines{"toggle1(true)@2", "toggle1(false)@4", "toggle1(true)@6"}));
  EXPECT_TRUE(toggles[0]->isOn());  // not in the group any more

  toggles[0]->element()->Destroy();
  app.Step();
  // Of the three, one left the group and one was destroyed. The group must have dropped the
  // destroyed one, since the next tap makes it go through its members. The fixture's own
  // toggles[0] is stale from here on and must not be used.
  EXPECT_EQ(group->toggles().size(), 1u);
  app.Tap(toggles[2]->element());
  // Only one event: the toggle that was on has been destroyed, so nothing has to go off first.
  EXPECT_EQ(events.Calls(), (Lines{"toggle2(true)"}));
}

// --- Slider -------------------------------------------------------------------

class EngineWidgetSlider : public ::testing::Test {
 protected:
  void SetUp() override {
    // The track runs from x = 560 to 1360, so a value v between 0 and 1 lies at 560 + 800 * v. The
    // tests below compute their pointer positions from this.
    Element* e = Panel(app.root(), "slider", {560, 500, 800, 60});
    Element* fill = Panel(e, "fill", {0, 0, 0, 0}, Color32(80, 180, 80));
    Element* handle = Panel(e, "handle", {0, 0, 40, 0}, Color32(40, 40, 40));
    // Without a size of its own, the fill's width comes from its anchors alone, and those are what
    // the slider moves.
    fill->sizeDelta = {0, 0};
    handle->sizeDelta = {40, 20};
    // Centred on its anchor, so the handle's middle marks the value.
    handle->pivot = {0.5f, 0.5f};
    slider = e->AddComponent<Slider>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    slider->onValueChanged.AddListener([this](float v) { values.push_back(v); });
  }
  std::vector<float> values;
  HeadlessApp app;
  Slider* slider = nullptr;
};

TEST_F(EngineWidgetSlider, DragToTheMiddleGivesTheMiddleValue) {
  app.Drag({580, 530}, {960, 530});
  // (960 - 560) / 800 = 0.5. The value comes from where the pointer is, not from how far it moved.
  EXPECT_NEAR(slider->value(), 0.5f, 0.01f);
  EXPECT_FALSE(values.empty());
  EXPECT_FLOAT_EQ(values.back(), slider->value());
  app.Step();
  // The value shows as anchors: the fill reaches from 0 to the value, and the handle sits at it.
  EXPECT_NEAR(slider->fillRect->anchorMax.x, 0.5f, 0.01f);
  EXPECT_FLOAT_EQ(slider->fillRect->anchorMin.x, 0);
  EXPECT_NEAR(slider->handleRect->anchorMin.x, 0.5f, 0.01f);
  // Dragging past the end clamps.
  app.Drag({960, 530}, {1800, 530});
  EXPECT_FLOAT_EQ(slider->value(), 1);
}

TEST_F(EngineWidgetSlider, WholeNumbersAndChangeEventsOnlyOnChange) {
  slider->minValue = 0;
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  // 0.53 of a range of 10 is 5.3, which rounds to 5.
  app.Tap(560 + 800 * 0.53f, 530);
  EXPECT_FLOAT_EQ(slider->value(), 5);
  EXPECT_EQ(values, (std::vector<float>{5}));
  app.Tap(560 + 800 * 0.51f, 530);  // still rounds to 5: no event
  EXPECT_EQ(values, (std::vector<float>{5}));
  app.Drag({560 + 800 * 0.5f, 530}, {560 + 800 * 0.8f, 530});
  for (float v : values) EXPECT_FLOAT_EQ(v, std::round(v));
  // Dragging passes many pointer positions for each whole number, so without the check for a
  // change the same value would be reported several times in a row.
  for (size_t i = 1; i < values.size(); ++i) EXPECT_NE(values[i], values[i - 1]);
  EXPECT_FLOAT_EQ(slider->value(), 8);

  values.clear();
  slider->SetValueWithoutNotify(3);
  EXPECT_TRUE(values.empty());
  // The listener gets the value after clamping, 10, and not the 42 that was asked for.
  slider->SetValue(42);
  EXPECT_FLOAT_EQ(slider->value(), 10);
  EXPECT_EQ(values, (std::vector<float>{10}));
  // Already at 10, so setting it again reports nothing.
  slider->SetValue(10);
  EXPECT_EQ(values.size(), 1u);
}

// A knob in a slide area inset by half its width stays inside the slider at both ends, and the
// value is picked over the knob's travel: the finger on the knob's centre keeps the value there.
TEST_F(EngineWidgetSlider, AKnobInAnInsetSlideAreaFollowsTheFinger) {
  Element* e = slider->element();
  Element* area = e->CreateChild("area");
  area->Stretch(20, 0, 20, 0);
  Element* handle = Panel(area, "knob", {0, 0, 40, 0});
  handle->sizeDelta = {40, 0};
  handle->pivot = {0.5f, 0.5f};
  slider->handleRect = handle;
  slider->minValue = 1;
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  const Rect whole = e->WorldRect();
  struct Case {
    float x;  // from the slider's left end
    float value;
  };
  for (const Case& c : {Case{0, 1}, Case{20, 1}, Case{20 + 760 * 4 / 9.0f, 5}, Case{780, 10}, Case{800, 10}}) {
    app.Tap(whole.xMin() + c.x, whole.center().y);
    app.Step();
    EXPECT_FLOAT_EQ(slider->value(), c.value) << "at " << c.x;
    const Rect knob = handle->WorldRect();
    EXPECT_GE(knob.xMin(), whole.xMin() - 0.01f) << "at " << c.x;
    EXPECT_LE(knob.xMax(), whole.xMax() + 0.01f) << "at " << c.x;
    if (c.value > 1 && c.value < 10) {
      EXPECT_NEAR(knob.center().x, whole.xMin() + c.x, 1) << "at " << c.x;
    }
  }
}

// Whole numbers stay inside the range when its ends are not whole; a range without a whole
// number in it keeps the plain clamped value.
TEST_F(EngineWidgetSlider, WholeNumbersStayInsideARangeWithUnevenEnds) {
  struct Case {
    float min, max, set, expected;
  };
  // Rounding alone could leave the range: 3.5 would round to 4, past the maximum, so the result is
  // 3, and -3 ends at -2 because -2.5 is the minimum. The fifth row has its ends swapped and must
  // give the same 3. Between 0.2 and 0.8 there is no whole number, so 0.7 stays and 5 is only
  // clamped.
  const Case cases[] = {
      {0.5f, 3.5f, 3.5f, 3},   {0.5f, 3.5f, 9, 3},        {0.5f, 3.5f, 0.5f, 1},  {0.5f, 3.5f, 2.4f, 2},
      {3.5f, 0.5f, 3.5f, 3},   {-2.5f, -0.5f, -3, -2},    {-2.5f, -0.5f, 0, -1},  {0, 10, 4.5f, 5},
      {0.2f, 0.8f, 0.7f, 0.7f}, {0.2f, 0.8f, 5, 0.8f},
  };
  slider->wholeNumbers = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.min << ".." << c.max << " set " << c.set);
    slider->SetRange(c.min, c.max);
    slider->SetValue(c.set);
    EXPECT_FLOAT_EQ(slider->value(), c.expected);
    // A frame must not move the value: what the slider does on each frame has to agree with what
    // the setter did.
    app.Step();
    EXPECT_FLOAT_EQ(slider->value(), c.expected);
  }
  // A new range takes the value inside it, quietly.
  slider->SetRange(0, 10);
  slider->SetValue(9);
  values.clear();
  // 9 lies outside the new range and becomes 4. The handle moves within the same call, to anchor
  // 1, because 4 is now the maximum.
  slider->SetRange(0, 4);
  EXPECT_FLOAT_EQ(slider->value(), 4);
  EXPECT_TRUE(values.empty());
  EXPECT_FLOAT_EQ(slider->handleRect->anchorMin.x, 1);
  // Pressing at either end picks the last whole number inside.
  slider->minValue = 0.5f;
  slider->maxValue = 3.5f;
  // 799 / 800 of the way gives 0.5 + 3 * 0.99875, about 3.496, which becomes 3. One unit from the
  // left end gives about 0.504, which becomes 1.
  app.Tap(560 + 799, 530);
  EXPECT_FLOAT_EQ(slider->value(), 3);
  app.Tap(561, 530);
  EXPECT_FLOAT_EQ(slider->value(), 1);
}

TEST_F(EngineWidgetSlider, NotInteractableIgnoresThePointer) {
  slider->SetInteractable(false);
  app.Drag({580, 530}, {1300, 530});
  // The drag ends at 0.925 of the track, so a slider that listened would show it clearly.
  EXPECT_FLOAT_EQ(slider->value(), 0);
  EXPECT_TRUE(values.empty());
}

// --- TextInput ----------------------------------------------------------------

class EngineWidgetTextInput : public ::testing::Test {
 protected:
  // Builds a panel with two stretched children, one for the typed text and one for the
  // placeholder, and logs both events under the field's name so that tests with two fields can
  // tell them apart.
  TextInput* MakeField(const std::string& name, Rect r) {
    Element* e = Panel(app.root(), name, r);
    Element* label = e->CreateChild("text");
    label->Stretch(10, 0, 10, 0);
    Element* hint = e->CreateChild("placeholder");
    hint->Stretch(10, 0, 10, 0);
    TextInput* field = e->AddComponent<TextInput>();
    field->textComponent = label->AddComponent<Text>();
    field->placeholder = hint->AddComponent<Text>();
    field->placeholder->text = "Name";
    events.Watch(field->onValueChanged, name + ".changed");
    events.Watch(field->onEndEdit, name + ".end");
    return field;
  }
  void SetUp() override {
    field = MakeField("field", {600, 500, 700, 120});
    // Uses up frame 1, so the frame numbers expected in the log start at 2 with the first action
    // of a test.
    app.Step();
  }
  // What is on screen, which includes the caret while the field is focused. The typed text without
  // a caret is field->text().
  std::string Shown() const { return field->textComponent->text; }
  bool PlaceholderShown() const { return field->placeholder->element()->activeSelf(); }
  Input& input() { return app.engine().input(); }

  EventLog events;
  HeadlessApp app;
  TextInput* field = nullptr;
};

TEST_F(EngineWidgetTextInput, TapFocusesTypingAppendsReturnEndsOnce) {
  EXPECT_TRUE(PlaceholderShown());
  EXPECT_FALSE(field->isFocused());
  app.Tap(field->element());
  ASSERT_TRUE(field->isFocused());
  EXPECT_EQ(TextInput::Focused(), field);
  // Focus alone hides the placeholder, before anything is typed.
  EXPECT_FALSE(PlaceholderShown());

  input().TypeText("Sam");
  app.Step();
  input().TypeText("my");
  app.Step();
  // Typed text is taken in when a frame runs, and each piece is appended to what is there.
  EXPECT_EQ(field->text(), "Sammy");

  input().Return();
  app.Step();
  EXPECT_FALSE(field->isFocused());
  // The focused field is shared by all fields, so ending an edit must clear it as well as the
  // field's own state.
  EXPECT_EQ(TextInput::Focused(), nullptr);
  EXPECT_EQ(Shown(), "Sammy");
  // Set up on frame 1, tapped on 2 and 3: one change per frame of typing, one end.
  EXPECT_EQ(events.Take(), (Lines{"field.changed(Sam)@4", "field.changed(Sammy)@5", "field.end(Sammy)@6"}));

  // Unfocused: typing and Return do nothing.
  input().TypeText("x");
  input().Return();
  app.Step(2);
  EXPECT_EQ(field->text(), "Sammy");
  EXPECT_TRUE(events.Entries().empty());
}

TEST_F(EngineWidgetTextInput, CharacterLimitAndBackspaceCountCodePoints) {
  field->characterLimit = 4;
  events.Watch(field->onFull, "field.full");
  app.Tap(field->element());
  input().TypeText("h\xC3\xA9llo");  // "héllo": é is two bytes
  app.Step();
  EXPECT_EQ(field->text(), "h\xC3\xA9ll");
  input().TypeText("!");
  app.Step();
  EXPECT_EQ(field->text(), "h\xC3\xA9ll");
  input().Backspace();
  app.Step();
  input().Backspace();
  app.Step();
  EXPECT_EQ(field->text(), "h\xC3\xA9");
  input().Backspace();
  app.Step();
  EXPECT_EQ(field->text(), "h");  // the whole of é went at once
  // Typing that met the limit says so, once a key.
  EXPECT_EQ(events.Calls(), (Lines{"field.changed(h\xC3\xA9ll)", "field.full()", "field.full()", "field.changed(h\xC3\xA9l)",
                                   "field.changed(h\xC3\xA9)", "field.changed(h)"}));

  input().TypeText("\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80");  // four emoji
  app.Step();
  EXPECT_EQ(field->text(), "h\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80");
  // The limit stops typing only: a longer text set by code stays whole.
  field->SetTextWithoutNotify("abcdefg");
  EXPECT_EQ(field->text(), "abcdefg");
  input().TypeText("x");
  app.Step();
  EXPECT_EQ(field->text(), "abcdefg");
  for (int i = 0; i < 4; ++i) {
    input().Backspace();
    app.Step();
  }
  input().TypeText("xyz");
  app.Step();
  EXPECT_EQ(field->text(), "abcx");
}

// Keys that arrive within one frame, as an on-screen keyboard sends them: each one applied in
// its order. In `keys`, '<' stands for Backspace, '\n' for Return and '^' for the back key; a
// run of other letters is one piece of typed text.
TEST_F(EngineWidgetTextInput, KeysWithinOneFrameAreAppliedInTheirOrder) {
  struct Case {
    const char* what;
    std::string before;
    std::string keys;
    int limit;
    std::string after;
    bool stillEditing;
  };
  const Case cases[] = {
      {"letters, Backspace, a letter", "", "ab<c", 0, "ac", true},
      {"four Backspaces take four letters", "Kitty", "<<<<", 0, "K", true},
      {"a name rubbed out and a new one typed", "Kitty", "<<<<<Tom", 0, "Tom", true},
      {"more Backspaces than letters", "ab", "<<<<x", 0, "x", true},
      {"a Backspace takes a whole two-byte letter", "h\xC3\xA9", "<<e", 0, "e", true},
      {"the limit is counted after each key", "ab", "cde<f<<g", 4, "abg", true},
      {"Return ends the edit; what follows goes nowhere", "", "Sam\nx<", 0, "Sam", false},
      {"the back key ends the edit after what came before it", "", "ab^c", 0, "ab", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    field->characterLimit = c.limit;
    field->SetTextWithoutNotify(c.before);
    app.Tap(field->element());
    ASSERT_TRUE(field->isFocused());
    std::string run;
    auto typeRun = [&] {
      if (!run.empty()) input().TypeText(run);
      run.clear();
    };
    for (char key : c.keys) {
      if (key != '<' && key != '\n' && key != '^') {
        run.push_back(key);
        continue;
      }
      typeRun();
      if (key == '<') input().Backspace();
      if (key == '\n') input().Return();
      if (key == '^') input().BackKeyDown();
    }
    typeRun();
    app.Step();
    EXPECT_EQ(field->text(), c.after);
    EXPECT_EQ(field->isFocused(), c.stillEditing);
    EXPECT_FALSE(input().backDown());  // a back key the field took goes no further
    input().BackKeyUp();
    field->DeactivateInputField();
    app.Step();
  }
}

// A keyboard that composes words sends each word as it grows (SDL_TEXTEDITING, or
// SDL_TEXTEDITING_EXT for a long one) and commits it as typed text. In `steps`, "=x" is the
// composition "x" (a bare "=" cancels it), "~x" the same sent as a long composition, "+x" x
// committed, "<" Backspace and "\n" Return. The field shows the composition at the caret,
// underlined; the text, and so what is saved, never holds what was not committed.
TEST_F(EngineWidgetTextInput, CompositionShowsAtTheCaretAndOnlyCommittedTextIsKept) {
  struct Case {
    const char* what;
    std::string before;
    std::vector<std::string> steps;
    int limit;
    std::string shown;  // without the caret
    std::string text;
    Lines saved;        // onValueChanged, in order
  };
  const std::string longWord = "\xE3\x81\x8A\xE3\x81\xAF\xE3\x82\x88\xE3\x81\x86\xE3\x81\x94\xE3\x81\x96\xE3\x81"
                               "\x84\xE3\x81\xBE\xE3\x81\x99\xE3\x81\xAD";  // ten kana, 30 bytes and more
  const Case cases[] = {
      {"the composition shows after the text", "Sam", {"=m", "=my"}, 0, "Sammy", "Sam", {}},
      {"commit replaces it, once", "", {"=h", "=he", "=hel", "+hello"}, 0, "hello", "hello", {"field.changed(hello)"}},
      {"a word committed, the next one composed", "", {"=hi", "+hi", "+ ", "=th"}, 0, "hi th", "hi ",
       {"field.changed(hi)", "field.changed(hi )"}},
      {"a cancelled composition goes", "ab", {"=cd", "="}, 0, "ab", "ab", {}},
      {"Backspace takes from the composition first", "ab", {"=cat", "<"}, 0, "abca", "ab", {}},
      {"Backspace past the composition takes from the text", "ab", {"=c", "<", "<"}, 0, "a", "a", {"field.changed(a)"}},
      {"a long composition comes whole", "", {"~" + longWord + longWord}, 0, longWord + longWord, "", {}},
      {"the limit cuts the commit, not the composition", "ab", {"=cdef"}, 4, "abcdef", "ab", {}},
      {"a commit over the limit is cut", "ab", {"=cdef", "+cdef"}, 4, "abcd", "abcd", {"field.changed(abcd)", "field.full()"}},
      {"ending the edit keeps the composition as typed", "Sam", {"=my", "\n"}, 0, "Sammy", "Sammy",
       {"field.changed(Sammy)", "field.end(Sammy)"}},
  };
  events.Watch(field->onFull, "field.full");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    field->characterLimit = c.limit;
    field->SetTextWithoutNotify(c.before);
    app.Tap(field->element());
    ASSERT_TRUE(field->isFocused());
    events.Take();
    for (const std::string& step : c.steps) {
      SDL_Event ev{};
      const std::string arg = step.substr(1);
      if (step[0] == '=') {
        ev.type = SDL_TEXTEDITING;
        SDL_strlcpy(ev.edit.text, arg.c_str(), sizeof(ev.edit.text));
      } else if (step[0] == '~') {
        ev.type = SDL_TEXTEDITING_EXT;
        ev.editExt.text = SDL_strdup(arg.c_str());
      } else if (step[0] == '+') {
        ev.type = SDL_TEXTINPUT;
        SDL_strlcpy(ev.text.text, arg.c_str(), sizeof(ev.text.text));
      } else {
        ev.type = SDL_KEYDOWN;
        ev.key.keysym.sym = step == "<" ? SDLK_BACKSPACE : SDLK_RETURN;
      }
      app.engine().HandleEvent(ev);
      app.Step();
    }
    std::string shown = Shown();
    if (!shown.empty() && shown.back() == '|') shown.pop_back();
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(field->text(), c.text);
    EXPECT_EQ(events.Calls(), c.saved);
    // Underlined: exactly the composition, right after the text.
    EXPECT_EQ(field->textComponent->underlineFrom, field->text().size());
    EXPECT_EQ(field->textComponent->underlineTo - field->textComponent->underlineFrom,
              field->isFocused() ? shown.size() - field->text().size() : 0u);
    field->DeactivateInputField();
    app.Step();
    events.Take();
  }
}

// The fields a tap would start editing: enabled, interactable and not under something else.
TEST_F(EngineWidgetTextInput, EditableRectsAreTheFieldsATapWouldEdit) {
  TextInput* other = MakeField("other", {600, 200, 700, 120});
  app.Step();
  auto rects = [] {
    std::vector<std::pair<float, float>> out;
    for (const Rect& r : TextInput::EditableRects()) out.push_back({r.xMin(), r.yMin()});
    return out;
  };
  using Corners = std::vector<std::pair<float, float>>;
  EXPECT_EQ(rects(), (Corners{{600, 500}, {600, 200}}));
  other->SetInteractable(false);
  EXPECT_EQ(rects(), (Corners{{600, 500}}));
  other->SetInteractable(true);
  field->element()->SetActive(false);
  EXPECT_EQ(rects(), (Corners{{600, 200}}));
  field->element()->SetActive(true);
  // A panel drawn over a field takes its taps.
  Panel(app.root(), "cover", {500, 150, 900, 200});
  app.Step();
  EXPECT_EQ(rects(), (Corners{{600, 500}}));
}

TEST_F(EngineWidgetTextInput, RoomMarksShowTheRoomLeftWhileTheTextIsEdited) {
  Element* room = field->element()->CreateChild("room");
  std::vector<Element*> marks;
  for (int i = 0; i < 4; ++i) {
    marks.push_back(room->CreateChild("mark" + std::to_string(i)));
    field->roomMarks.emplace_back(marks.back());
  }
  field->room = room;
  field->characterLimit = 10;  // a mark for each two and a half letters
  auto shownMarks = [&] {
    int n = 0;
    for (Element* m : marks) n += m->activeSelf() ? 1 : 0;
    return n;
  };
  field->SetTextWithoutNotify("abc");
  EXPECT_FALSE(room->activeSelf());  // not edited
  app.Tap(field->element());
  EXPECT_TRUE(room->activeSelf());

  struct Case {
    std::string text;
    int marks;
  };
  const Case cases[] = {
      {"", 4},
      {"a", 4},                            // nine free: a mark partly free still shows
      {"abc", 3},
      {"\xC3\xA9\xC3\xA9\xC3\xA9", 3},  // letters, not bytes
      {"abcdefghi", 1},                    // the last letter's room shows
      {"abcdefghij", 0},
      {"a longer name set by code", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    field->SetTextWithoutNotify(c.text);
    EXPECT_EQ(shownMarks(), c.marks);
  }
  // Typed and rubbed out: the marks follow each key.
  field->SetTextWithoutNotify("abcdefgh");
  input().TypeText("ij");
  app.Step();
  EXPECT_EQ(shownMarks(), 0);
  input().Backspace();
  input().Backspace();
  input().Backspace();
  app.Step();
  EXPECT_EQ(shownMarks(), 2);

  field->DeactivateInputField();
  EXPECT_FALSE(room->activeSelf());
  field->characterLimit = 0;  // no limit: nothing to show
  app.Tap(field->element());
  EXPECT_FALSE(room->activeSelf());
}

TEST_F(EngineWidgetTextInput, TapElsewhereEndsTheEditAndOnlyOneIsFocused) {
  TextInput* other = MakeField("other", {600, 200, 700, 120});
  Element* elsewhere = Panel(app.root(), "elsewhere", {100, 900, 200, 100});
  app.Tap(field->element());
  input().TypeText("A");
  app.Step();
  app.Tap(elsewhere);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(events.Take(), (Lines{"field.changed(A)@4", "field.end(A)@5"}));  // ends as the finger lands

  app.Tap(field->element());
  // Focus passes straight from one field to the other. The first must end its edit, because only
  // one field can receive the typing.
  app.Tap(other->element());
  EXPECT_FALSE(field->isFocused());
  EXPECT_TRUE(other->isFocused());
  EXPECT_EQ(TextInput::Focused(), other);
  EXPECT_EQ(events.Calls(), (Lines{"field.end(A)"}));

  // A tap on the empty canvas ends it too.
  app.Tap(1800, 100);
  EXPECT_FALSE(other->isFocused());
  // Calls leaves the log as it is, so the earlier end is listed again before the new one. The
  // other field never had text, hence its empty argument.
  EXPECT_EQ(events.Calls(), (Lines{"field.end(A)", "other.end()"}));
  // Tapping inside the focused field keeps it focused.
  app.Tap(field->element());
  // The tap that ends an edit is one outside the field. Here no end may come, or the keyboard
  // input would be lost on a second tap.
  app.Tap(field->element());
  EXPECT_TRUE(field->isFocused());
}

TEST_F(EngineWidgetTextInput, CaretBlinksWhileFocusedAndPlaceholderReturnsWhenEmpty) {
  app.Tap(field->element());
  input().TypeText("Hi");
  app.Step();
  // The caret is a character appended to the shown text only, and typing makes it visible at once.
  EXPECT_EQ(Shown(), "Hi|");
  app.StepSeconds(0.25);
  EXPECT_EQ(Shown(), "Hi|");
  app.StepSeconds(0.5);  // 0.75 s after the last change
  // The caret is on for half a second and off for half a second, counted from the last change: on
  // at 0.25, off at 0.75 and on again at 1.25.
  EXPECT_EQ(Shown(), "Hi");
  app.StepSeconds(0.5);
  EXPECT_EQ(Shown(), "Hi|");
  EXPECT_FALSE(PlaceholderShown());

  input().Backspace();
  app.Step();
  input().Backspace();
  app.Step();
  EXPECT_FALSE(PlaceholderShown());  // empty but focused
  // Works without a frame: the caret goes, the placeholder comes back and the end is reported
  // within the call.
  field->DeactivateInputField();
  EXPECT_EQ(Shown(), "");
  EXPECT_TRUE(PlaceholderShown());
  EXPECT_EQ(events.Calls(), (Lines{"field.changed(Hi)", "field.changed(H)", "field.changed()", "field.end()"}));
}

TEST_F(EngineWidgetTextInput, DisablingTheFieldEndsTheEdit) {
  app.Tap(field->element());
  input().TypeText("Tom");
  app.Step();
  field->element()->SetActive(false);
  // No frame has passed. A hidden field that kept the focus would go on receiving what is typed.
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(TextInput::Focused(), nullptr);
  EXPECT_EQ(events.Calls(), (Lines{"field.changed(Tom)", "field.end(Tom)"}));
}

// --- ScrollView ---------------------------------------------------------------

class EngineWidgetScrollView : public ::testing::Test {
 protected:
  void SetUp() override {
    // Viewport 400 x 400 at (760, 340); content 1200 tall, its top at the viewport's top.
    Element* view = Panel(app.root(), "scroll", {760, 340, 400, 400}, Color32(230, 230, 230));
    view->AddComponent<Mask>();
    content = view->CreateChild("content");
    // Anchored along the viewport's top edge with the pivot at its own top, so the content is as
    // wide as the viewport and an offset of 0 shows its beginning.
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    // The width adds nothing to the anchors' span. With 1200 of content in a viewport of 400, the
    // offset can run from 0 to 800.
    content->sizeDelta = {0, 1200};
    for (int i = 0; i < 6; ++i) {
      // Rows of 200 counted from the top, each item with a margin of 20. Panel measures from the
      // bottom, so item0 starts at 1200 - 200 + 20 = 1020 and item5 at 20.
      Element* item = Panel(content, "item" + std::to_string(i), {20, 1200 - 200.0f * (i + 1) + 20, 360, 160},
                            Color32(100, 100, 250));
      Button* b = item->AddComponent<Button>();
      // Takes i by value, since the loop's variable is gone when the button is clicked.
      b->onClick.AddListener([this, i] { clicked.push_back(i); });
    }
    scroll = view->AddComponent<ScrollView>();
    scroll->content = content;
    app.Step();
  }
  // How far the content has moved up: 0 at the top, 800 at the end.
  float Offset() const { return content->anchoredPosition.y; }

  std::vector<int> clicked;
  HeadlessApp app;
  Element* content = nullptr;
  ScrollView* scroll = nullptr;
};

TEST_F(EngineWidgetScrollView, DragScrollsAndStaysWithinBounds) {
  // The normalized position runs the other way from the offset: 1 at the top and 0 at the end.
  EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 1);
  app.Drag({960, 400}, {960, 700}, 30);
  EXPECT_GT(Offset(), 250);
  // The content follows the finger's 300 units and no more. The lower bound leaves room for
  // movement used up before the drag is recognised.
  EXPECT_LE(Offset(), 300.5f);
  app.StepSeconds(3);
  // After the release the content may coast on, but not back and not past the end at 800.
  EXPECT_GE(Offset(), 250);
  EXPECT_LE(Offset(), 800);
  float y = scroll->normalizedPosition().y;
  EXPECT_GT(y, 0);
  EXPECT_LT(y, 1);

  // Far past the end: the content's bottom meets the viewport's bottom.
  app.Drag({960, 360}, {960, 1060}, 10);
  // Two drags of 700 ask for more than the 800 there is. The two seconds after them let the
  // content settle at its limit.
  app.Drag({960, 360}, {960, 1060}, 10);
  app.StepSeconds(2);
  EXPECT_NEAR(Offset(), 800, 0.5f);
  EXPECT_NEAR(scroll->normalizedPosition().y, 0, 1e-3f);

  // And back past the start.
  app.Drag({960, 720}, {960, 20}, 10);
  app.Drag({960, 720}, {960, 20}, 10);
  app.StepSeconds(2);
  EXPECT_NEAR(Offset(), 0, 0.5f);
  EXPECT_NEAR(scroll->normalizedPosition().y, 1, 1e-3f);
  // The drags start over the items' buttons, so a scroll that did not take the press away from
  // them would show up here as clicks.
  EXPECT_TRUE(clicked.empty());  // drags are not taps
}

TEST_F(EngineWidgetScrollView, ReleaseKeepsMovingThenStops) {
  // Four steps for 200 units make a quick flick, so the content has speed left when the finger
  // lifts.
  app.Drag({960, 400}, {960, 600}, 4);
  float atRelease = Offset();
  app.Step(5);
  float later = Offset();
  EXPECT_GT(later, atRelease);
  app.StepSeconds(4);
  float settled = Offset();
  app.Step(10);
  // Exact equality: the motion has to stop altogether, not creep on by ever smaller amounts.
  EXPECT_FLOAT_EQ(Offset(), settled);
  EXPECT_LE(settled, 800);
}

TEST_F(EngineWidgetScrollView, NormalizedPositionSetsTheOffset) {
  scroll->SetNormalizedPosition({0, 0.5f});
  // Half of the 800 units of travel, set at once and without an event from the pointer.
  EXPECT_NEAR(Offset(), 400, 0.01f);
  EXPECT_NEAR(scroll->normalizedPosition().y, 0.5f, 1e-4f);
  scroll->SetNormalizedPosition({0, 0});
  EXPECT_NEAR(Offset(), 800, 0.01f);
  scroll->SetNormalizedPosition({0, 1});
  EXPECT_NEAR(Offset(), 0, 0.01f);
}

TEST_F(EngineWidgetScrollView, ButtonInsideStillGetsATap) {
  app.Tap(content->Find("item1"));
  EXPECT_EQ(clicked, (std::vector<int>{1}));
  // At offset 0 only the top 400 units show, and item5 lies at the bottom of the content. It has
  // to be scrolled into the viewport before a tap can reach it.
  scroll->SetNormalizedPosition({0, 0});
  app.Step();
  app.Tap(content->Find("item5"));
  EXPECT_EQ(clicked, (std::vector<int>{1, 5}));
}

// A press on a list still gliding fast after a flick only stops it (and the finger may drag on
// from there); on a list that has slowed down it stops it and is a tap as well. Either way the
// list stands still under the finger until the release, and the next tap acts.
TEST_F(EngineWidgetScrollView, APressStopsAFastGlideAndTapsThroughASlowOne) {
  constexpr int ITEMS = 40;
  content->sizeDelta = {0, 200.0f * ITEMS};
  for (int i = 0; i < ITEMS; ++i) {
    Element* item = content->Find("item" + std::to_string(i));
    if (!item) {
      item = Panel(content, "item" + std::to_string(i), {20, 0, 360, 160}, Color32(100, 100, 250));
      item->AddComponent<Button>()->onClick.AddListener([this, i] { clicked.push_back(i); });
    }
    item->anchoredPosition.y = 200.0f * (ITEMS - i - 1) + 20;
  }
  // The item that stands nearest the middle of the view.
  auto middleItem = [this]() -> std::pair<int, Element*> {
    for (int i = 0; i < ITEMS; ++i) {
      Element* item = content->Find("item" + std::to_string(i));
      if (std::abs(Centre(item).y - 540) <= 100) return {i, item};
    }
    return {-1, nullptr};
  };
  struct Case {
    const char* when;
    double glide;  // seconds after the flick
    bool firstTapActs;
  };
  for (const Case& k : {Case{"at once", 0, false}, Case{"fast still", 0.4, false}, Case{"slowed down", 2, true}}) {
    SCOPED_TRACE(k.when);
    scroll->SetNormalizedPosition({0, 1});
    app.Step();
    clicked.clear();
    app.Drag({960, 400}, {960, 700}, 4);  // a flick
    app.StepSeconds(k.glide);
    float before = Offset();
    app.Step();
    ASSERT_NE(Offset(), before);  // still gliding
    auto [index, item] = middleItem();
    ASSERT_NE(item, nullptr);
    app.Tap(item);
    before = Offset();
    app.Step(10);
    EXPECT_EQ(Offset(), before);  // stopped by the press
    EXPECT_EQ(clicked, k.firstTapActs ? std::vector<int>{index} : std::vector<int>{});
    clicked.clear();
    app.Tap(item);
    EXPECT_EQ(clicked, std::vector<int>{index});
  }

  // The finger that stopped a fast glide drags the list on, and that is no tap either.
  scroll->SetNormalizedPosition({0, 1});
  app.Step();
  clicked.clear();
  app.Drag({960, 400}, {960, 700}, 4);
  auto [index, item] = middleItem();
  ASSERT_NE(item, nullptr);
  const Vec2 at = Centre(item);
  app.Press(at.x, at.y);
  app.Step();
  const float pressed = Offset();
  app.MoveTo(at.x, at.y + 100);
  app.Step();
  app.MoveTo(at.x, at.y + 150);
  app.Step();
  app.Release();
  app.Step();
  EXPECT_GT(Offset(), pressed + 40);  // the 50 units moved after the drag began, and a glide
  EXPECT_TRUE(clicked.empty());
}

TEST_F(EngineWidgetScrollView, ShortContentStaysAtTheTop) {
  // 300 units of content in a viewport of 400 leave nothing to scroll, so the drag must end where
  // it began, after a second to settle.
  content->sizeDelta = {0, 300};
  app.Drag({960, 400}, {960, 700}, 10);
  app.StepSeconds(1);
  EXPECT_NEAR(Offset(), 0, 0.5f);
}

}  // namespace
