#pragma once
// The whole app with a documents folder of its own, and the ways a grown-up goes: through the
// check into the corner, a file dropped on the window, a task waited for on the fixed clock.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Text.h"
#include "grownups/GrownUpCheck.h"
#include "grownups/GrownUpsCorner.h"
#include "grownups/StoryFileMenu.h"
#include "storyfiles/StoryFile.h"
#include "support/AppTest.h"
#include "support/TempFolder.h"

namespace grownups_test {

class GrownUpsFixture : public testing_support::AppTest {
 protected:
  void SetUp() override {
    const char* before = std::getenv("XDG_DOCUMENTS_DIR");
    m_documentsBefore = before ? before : "";
    m_hadDocuments = before != nullptr;
    ::setenv("XDG_DOCUMENTS_DIR", m_documents.path().c_str(), 1);
    AppTest::SetUp();
    StepSeconds(1);  // the main menu's intro
  }
  void TearDown() override {
    AppTest::TearDown();
    if (m_hadDocuments) ::setenv("XDG_DOCUMENTS_DIR", m_documentsBefore.c_str(), 1);
    else ::unsetenv("XDG_DOCUMENTS_DIR");
  }

  std::string Documents() const { return m_documents.path(); }
  std::string ExportFolder() const { return m_documents / "Story Stage"; }

  // Taps the digits of `n` on the pad, then the check.
  void Answer(const std::string& digits) {
    for (char c : digits) Tap(std::string("Digit") + c);
    Tap("OkButton");
    Step();
  }
  void Answer(int n) { Answer(std::to_string(n)); }
  // From the main menu through the check into the corner.
  void EnterCorner() {
    Tap("GrownUpsButton");
    StepSeconds(0.5);
    ASSERT_NE(grownups::GrownUpCheck::Instance, nullptr);
    Answer(grownups::GrownUpCheck::Instance->First() + grownups::GrownUpCheck::Instance->Second());
    StepSeconds(0.3);
    ASSERT_EQ(TopScreen(), grownups::GrownUpsCorner::Instance);
  }
  // The file dropped on the window, as the platform reports it.
  void Drop(const std::string& path) { Drop(std::vector<std::string>{path}); }
  // Files dropped together, in one frame.
  void Drop(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
      SDL_Event ev{};
      ev.type = SDL_DROPFILE;
      ev.drop.file = SDL_strdup(path.c_str());
      app().engine().HandleEvent(ev);
    }
    Step();
  }
  // The story-file screen's sentence, and the names under the pictures of one of its rows.
  std::string CaptionText() {
    auto* caption = FindComponent<engine::Text>("Caption");
    return caption ? caption->text : "";
  }
  std::vector<std::string> RowNames(grownups::StoryFileMenu::Row row) {
    std::vector<std::string> out;
    for (const auto& e : grownups::StoryFileMenu::Instance->RowPictures(row))
      if (e) out.push_back(e->FindDeep("Name")->GetComponent<engine::Text>()->text);
    return out;
  }
  // Frames until the story-file screen's task ended (or a refusal replaced it).
  void WaitForTask(int frames = 3000) {
    for (int i = 0; i < frames && grownups::StoryFileMenu::Busy(); ++i) Step();
    Step();
  }

 private:
  testing_support::TempFolder m_documents{"storystage-documents"};
  std::string m_documentsBefore;
  bool m_hadDocuments = false;
};

// A task that takes `steps` slices, saying how far it is, and ends with `result`: the screen's
// side of a long export or import, whatever the file.
class SlowTask : public storyfiles::Task {
 public:
  SlowTask(int steps, storyfiles::Report result) : m_steps(steps), m_result(std::move(result)) {}
  bool Step(double) override {
    if (m_done < m_steps) ++m_done;
    return m_done >= m_steps || m_cancelled;
  }
  float Progress() const override { return float(m_done) / float(m_steps); }
  const storyfiles::Report& Result() const override { return m_result; }
  void Cancel() override { m_cancelled = true; }
  bool Cancelled() const { return m_cancelled; }
  int Done() const { return m_done; }

 private:
  int m_steps;
  int m_done = 0;
  bool m_cancelled = false;
  storyfiles::Report m_result;
};

}  // namespace grownups_test
