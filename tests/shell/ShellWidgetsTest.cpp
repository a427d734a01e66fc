// The two small components of the shell.
#include <gtest/gtest.h>

#include <memory>

#include "engine/Element.h"
#include "engine/Text.h"
#include "engine/TextInput.h"
#include "shell/CopyText.h"
#include "shell/HideOnAwake.h"
#include "support/HeadlessApp.h"

namespace {

class ShellWidgets : public ::testing::Test {
 protected:
  testing_support::HeadlessApp app;
};

TEST_F(ShellWidgets, HideOnAwakeStartsHiddenWhateverTheTemplateSays) {
  auto e = std::make_unique<engine::Element>("Hint");
  e->AddComponent<shell::HideOnAwake>();
  engine::Element* hint = app.root()->AddChild(std::move(e));
  EXPECT_FALSE(hint->activeSelf());
  hint->SetActive(true);  // showing it later is up to its screen
  app.Step();
  EXPECT_TRUE(hint->activeSelf());
}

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

}  // namespace
