#include "grownups/GrownUpsCorner.h"

#include <string>

#include "engine/Browser.h"
#include "engine/Engine.h"
#include "grownups/StoryFileMenu.h"
#include "shell/DialogParts.h"

namespace grownups {

void GrownUpsCorner::Bind(const Parts& parts) { m_dropHint = parts.dropHint; }

void GrownUpsCorner::Show() { Open(); }

void GrownUpsCorner::BackUpEverything() { StoryFileMenu::BackUpLibrary(); }

void GrownUpsCorner::RestoreBackup() { ChooseFile(); }

void GrownUpsCorner::OpenStoryFile() { ChooseFile(); }

void GrownUpsCorner::ChooseFile() {
  if (engine::Browser::PickFile()) return;  // the picked file comes back as a dropped one
  if (!m_dropHint) return;
  m_dropHint->SetActive(true);
  shell::dialog::Punch(m_dropHint.get());
}

void FileDrops::Awake() {
  m_dropped = engine::Engine::Instance().onFileDropped.Subscribe(
      [](const std::string& path) { StoryFileMenu::ImportFile(path); });
}

}  // namespace grownups
