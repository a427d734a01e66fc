// The two small components of the shell.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Element.h"
#include "engine/Text.h"
#include "engine/TextInput.h"
#include "shell/ColorPalette.h"
#include "shell/CopyText.h"
#include "shell/HideOnAwake.h"
#include "support/EventLog.h"
#include "support/HeadlessApp.h"

namespace {

class ShellWidgets : public ::testing::Test {
 protected:
  testing_support::HeadlessApp app;
};

// The element is hidden as soon as AddChild() returns, with no frame run. It hides only once:
// after SetActive(true) a step leaves it showing.
TEST_F(ShellWidgets, HideOnAwakeStartsHiddenWhateverTheTemplateSays) {
  auto e = std::make_unique<engine::Element>("Hint");
  e->AddComponent<shell::HideOnAwake>();
  engine::Element* hint = app.root()->AddChild(std::move(e));
  EXPECT_FALSE(hint->activeSelf());
  hint->SetActive(true);  // showing it later is up to its screen
  app.Step();
  EXPECT_TRUE(hint->activeSelf());
}

// The copy follows the field's change notification. SetText() sends one, even for an empty text,
// while SetTextWithoutNotify() does not, so "Quiet" reaches the label only through a direct
// Copy().
TEST_F(ShellWidgets, CopyTextMirrorsTheFieldAsItChanges) {
  auto title = std::make_unique<engine::Element>("Title");
  auto* shown = title->AddComponent<engine::Text>();
  shown->text = "Old";
  auto field = std::make_unique<engine::Element>("Field");
  auto* input = field->AddComponent<engine::TextInput>();
  auto* copy = field->AddComponent<shell::CopyText>();
  copy->Target = shown;
  app.root()->AddChild(std::move(title));
  app.root()->AddChild(std::move(field));

  input->SetText("My Dragon");
  EXPECT_EQ(shown->text, "My Dragon");
  input->SetText("");
  EXPECT_EQ(shown->text, "");
  input->SetTextWithoutNotify("Quiet");
  EXPECT_EQ(shown->text, "");
  copy->Copy();
  EXPECT_EQ(shown->text, "Quiet");
}

TEST_F(ShellWidgets, PaletteStartsOnItsStartIndexAndShowsThatMark) {
  const std::vector<engine::Color32> colors = {engine::Color32(255, 0, 0, 255), engine::Color32(0, 255, 0, 255),
                                               engine::Color32(0, 0, 255, 0), engine::Color32(9, 9, 9, 255)};
  // With -1 StartSelectIndex is left untouched, and the palette then starts on index 1. The other
  // cases are the first and last of the four colours.
  struct Case {
    int start;  // -1: the default
    int selected;
  };
  for (const Case c : {Case{-1, 1}, Case{0, 0}, Case{3, 3}}) {
    SCOPED_TRACE(c.start);
    auto e = std::make_unique<engine::Element>("Palette");
    auto* palette = e->AddComponent<shell::ColorPalette>();
    palette->SetColors(colors);
    if (c.start >= 0) palette->StartSelectIndex = c.start;
    for (size_t i = 0; i < colors.size(); ++i) palette->selectionMarks.emplace_back(e->CreateChild("Mark"));
    testing_support::EventLog events;
    // Colours, start index, marks and this listener are all set before AddChild(), because
    // attaching applies the start selection. Listening this early means an event sent at that
    // moment would be caught.
    events.Watch(palette->OnSelect, "select");
    app.root()->AddChild(std::move(e));
    EXPECT_EQ(palette->SelectIndex(), c.selected);
    EXPECT_EQ(palette->SelectedColor(), colors[size_t(c.selected)]);
    for (size_t i = 0; i < colors.size(); ++i)
      EXPECT_EQ(palette->selectionMarks[i]->activeSelf(), int(i) == c.selected) << i;
    EXPECT_TRUE(events.Entries().empty());  // the start selection is not a choice

    // Selecting the current index again must not be swallowed as "no change": exactly one event is
    // expected.
    palette->SetColorIndex(c.selected);  // choosing the selected colour again still tells
    EXPECT_EQ(events.Calls(), testing_support::Lines{"select(Palette)"});
    // Destroyed and stepped within the round, so the palette is gone while the log that watches it
    // still exists, and the next round starts without it.
    palette->element()->Destroy();
    app.Step();
  }
}

}  // namespace
