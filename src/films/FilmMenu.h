#pragma once
// A film being made, over the screen that asked for it: first the choice of a small or a big
// film; then the film's picture, a bar that fills and Cancel while the film is made (a slice of it each frame, so the screen stays alive), then
// where it went and OK. Natively the film goes to the documents folder's "Story Stage", as
// story files do; in a browser to its share sheet, or its downloads.
#include <memory>
#include <string>

#include "data/DocumentModel.h"
#include "engine/Button.h"
#include "engine/Element.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "films/FilmTask.h"
#include "shell/Menu.h"

namespace films {

class FilmMenu : public shell::Menu<FilmMenu> {
 public:
  static constexpr const char* TYPE_NAME = "FilmMenu";
  // The work done in a frame, in seconds: the frame keeps its pace at 60 a second.
  static constexpr double SLICE = 1.0 / 120;

  struct Parts {
    engine::Element* box = nullptr;
    engine::Element* choosing = nullptr;  // a small film or a big one
    engine::Element* working = nullptr;  // the bar and Cancel, while the film is made
    engine::Element* barFill = nullptr;  // stretched from the left by the progress
    engine::Button* cancelButton = nullptr;
    engine::Element* done = nullptr;     // where it went, and OK
    engine::Element* noMark = nullptr;   // over the film's picture when none was made
    engine::Text* caption = nullptr;     // the sentence saying so
  };
  void Bind(const Parts& parts);

  // "Make a film" of `story`: behind the grown-ups' check, then the choice of its size.
  static void Offer(const data::StoryPtr& story);
  // The screen on `story`, with the choice of the film's size.
  static void Choose(const data::StoryPtr& story);
  // Makes the film of `story` at once, `width` pixels across.
  static void Make(const data::StoryPtr& story, int width = SMALL_WIDTH);
  // Makes the film of the story chosen, `width` pixels across (the choice's buttons).
  void Start(int width);

  void Cancel();
  void OnBackPressed() override;  // Cancel while it runs, then leave

  float Progress() const { return m_progress; }
  bool Running() const { return bool(m_task) && !m_finished; }
  const std::string& Path() const { return m_path; }
  FilmTask::Outcome Result() const { return m_task ? m_task->Result() : FilmTask::Outcome::Failed; }

 private:
  engine::Routine WaitForFilm();
  void ShowProgress(float progress);
  void ShowResult();

  engine::Ref<engine::Element> m_box;
  engine::Ref<engine::Element> m_choosing;
  engine::Ref<engine::Element> m_working;
  engine::Ref<engine::Element> m_barFill;
  engine::Ref<engine::Button> m_cancelButton;
  engine::Ref<engine::Element> m_done;
  engine::Ref<engine::Element> m_noMark;
  engine::Ref<engine::Text> m_caption;

  // Per showing: the story, the film under way and the file it writes.
  data::StoryPtr m_story;
  std::unique_ptr<FilmTask> m_task;
  std::string m_path;
  bool m_finished = false;
  float m_progress = 0;
};

}  // namespace films
