/*
 * Runs the screen on which a story's film is made. Choose opens a fresh screen for the story,
 * Start picks the file and creates the FilmTask, and the WaitForFilm routine steps that task frame
 * by frame until it ends, then shows the result. Whether a film is under way is read from m_task
 * and m_finished together, so a cancelled film still counts as running until the routine has seen
 * it end.
 */
#include "films/FilmMenu.h"

#include <algorithm>
#include <utility>

#include "engine/Browser.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "grownups/GrownUpCheck.h"
#include "grownups/StoryFileMenu.h"
#include "shell/DialogParts.h"
#include "shell/MenuManager.h"

namespace films {

void FilmMenu::Bind(const Parts& parts) {
  m_box = parts.box;
  m_choosing = parts.choosing;
  m_working = parts.working;
  m_barFill = parts.barFill;
  m_cancelButton = parts.cancelButton;
  m_done = parts.done;
  m_noMark = parts.noMark;
  m_caption = parts.caption;
}

void FilmMenu::Offer(const data::StoryPtr& story) {
  if (!story) return;
  grownups::GrownUpCheck::Show([story] { Choose(story); });
}

void FilmMenu::Choose(const data::StoryPtr& story) {
  shell::MenuManager* manager = shell::MenuManager::Instance;
  if (!story || !manager) return;
  if (Instance && Instance->Running()) return;  // one film at a time
  if (Instance && manager->Owns(Instance)) Close();  // the last result gives way; a fresh screen comes
  Open();
  FilmMenu* menu = Instance;
  if (!menu) return;
  menu->m_story = story;
  menu->m_finished = false;
  menu->m_path.clear();
  menu->m_task.reset();
  shell::dialog::Punch(menu->m_box.get());
  if (menu->m_choosing) menu->m_choosing->SetActive(true);
  if (menu->m_working) menu->m_working->SetActive(false);
  if (menu->m_done) menu->m_done->SetActive(false);
}

// Choose leaves the screen alone while a film runs, so the story is compared before starting: a
// request for a second story is then dropped. If the same story's film is already running, Start
// itself returns.
void FilmMenu::Make(const data::StoryPtr& story, int width) {
  Choose(story);
  if (Instance && Instance->m_story == story) Instance->Start(width);
}

// Works once per showing: an existing task or a finished result makes it return, and only Choose
// clears both.
void FilmMenu::Start(int width) {
  shell::MenuManager* manager = shell::MenuManager::Instance;
  if (!m_story || !manager || m_task || m_finished) return;
  if (m_choosing) m_choosing->SetActive(false);
  const std::string folder = grownups::StoryFileMenu::WhereExportsGo();
  if (!folder.empty() && engine::Files::CreateDirectory(folder))
    m_path = grownups::StoryFileMenu::ExportPath(folder, m_story->name, FILE_ENDING);
  if (m_path.empty()) {
    // Nowhere to write to (no documents folder): said as a film that could not be made.
    m_finished = true;
    // With no task, Result() reports Failed, so the ordinary result page serves this case too.
    ShowResult();
    return;
  }
  m_task = std::make_unique<FilmTask>(manager->StoryPlayerTemplate, m_story, width, m_path);
  if (m_cancelButton) m_cancelButton->SetInteractable(true);
  ShowProgress(0);
  StartRoutine(WaitForFilm());
}

engine::Routine FilmMenu::WaitForFilm() {
  // SLICE is about 8.3 ms of the 16.7 ms that a frame has at 60 a second; the rest is left to the
  // screen.
  while (m_task && !m_task->Step(SLICE)) {
    ShowProgress(m_task->Progress());
    co_await engine::NextFrame{};
  }
  m_finished = true;
  ShowResult();
}

void FilmMenu::Cancel() {
  if (!Running()) return;
  // The task is ended but kept: WaitForFilm finds it done at its next step, and then sets
  // m_finished and shows the result.
  m_task->Cancel();
  if (m_cancelButton) m_cancelButton->SetInteractable(false);  // it stops once
}

void FilmMenu::OnBackPressed() {
  if (Running()) {
    Cancel();
    return;  // the routine shows that it stopped
  }
  Close();
}

void FilmMenu::ShowProgress(float progress) {
  m_progress = std::clamp(progress, 0.0f, 1.0f);
  if (m_working) m_working->SetActive(true);
  if (m_done) m_done->SetActive(false);
  if (m_barFill && m_barFill->anchorMax.x != m_progress) m_barFill->anchorMax.x = m_progress;
}

void FilmMenu::ShowResult() {
  if (m_working) m_working->SetActive(false);
  if (m_done) m_done->SetActive(true);
  std::string sentence;
  switch (Result()) {
    case FilmTask::Outcome::Made:
      if (grownups::StoryFileMenu::InTransferFolder(m_path)) {
        sentence = engine::Browser::OfferFile(m_path, engine::Files::NameOf(m_path)) ? "Saved: look in your downloads."
                                                                           : "The film could not be handed over.";
        // Deleted whether or not the browser took it, so a failed hand-over leaves no file here.
        engine::Files::Delete(m_path);
      } else {
        sentence = "Saved in " + engine::Files::ParentOf(m_path) + " as " + engine::Files::NameOf(m_path);
      }
      break;
    case FilmTask::Outcome::Cancelled: sentence = "Stopped. No film was made."; break;
    case FilmTask::Outcome::Working:
    case FilmTask::Outcome::Failed: sentence = "The film could not be made."; break;
  }
  const bool made = Result() == FilmTask::Outcome::Made;
  // The mark follows the making alone: a film that was made but not handed over goes without it.
  if (m_noMark) m_noMark->SetActive(!made);
  if (!made && !m_path.empty()) engine::Log::Warning("No film written to " + m_path);
  if (m_caption) m_caption->SetText(sentence);
}

}  // namespace films
