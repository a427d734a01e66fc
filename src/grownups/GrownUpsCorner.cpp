/*
 * Runs the settings and file actions of the grown-ups' corner and brings in files dropped on the
 * window. Both restoring and opening go through ChooseFile, which tries the browser's picker and
 * otherwise shows the drop hint with buttons for the newest story files. Picked, dropped and
 * listed files end in StoryFileMenu::ImportFile.
 */
#include "grownups/GrownUpsCorner.h"

#include <algorithm>
#include <string>
#include <vector>

#include "data/Settings.h"
#include "engine/Browser.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "grownups/StoryFileMenu.h"
#include "shell/DialogParts.h"

namespace grownups {

void GrownUpsCorner::Bind(const Parts& parts) {
  m_dropHint = parts.dropHint;
  m_fileRow = parts.fileRow;
  m_fileTemplate = parts.fileTemplate;
  m_readAloud = parts.readAloud;
  m_readAloudOff = parts.readAloudOff;
}

void GrownUpsCorner::Awake() { ShowReadAloud(data::Settings::ReadAloudDefault()); }

void GrownUpsCorner::SetReadAloud(bool on) {
  data::Settings::SetReadAloudDefault(on);
  ShowReadAloud(on);
}

void GrownUpsCorner::ShowReadAloud(bool on) {
  // Set without notifying, so showing the stored value does not come back as a change by the user.
  if (m_readAloud) m_readAloud->SetIsOnWithoutNotify(on);
  if (m_readAloudOff) m_readAloudOff->SetActive(!on);
}

void GrownUpsCorner::Show() { Open(); }

void GrownUpsCorner::BackUpEverything() { StoryFileMenu::BackUpLibrary(); }

void GrownUpsCorner::RestoreBackup() { ChooseFile(); }

void GrownUpsCorner::OpenStoryFile() { ChooseFile(); }

void GrownUpsCorner::ChooseFile() {
  if (engine::Browser::PickFile()) return;  // the picked file comes back as a dropped one
  ShowFiles();
  if (!m_dropHint) return;
  m_dropHint->SetActive(true);
  shell::dialog::Punch(m_dropHint.get());
}

void GrownUpsCorner::ShowFiles() {
  // The template's button sits inside a root, so the parent is destroyed, not the button alone;
  // otherwise empty roots would pile up in the row.
  for (auto& button : m_fileButtons)
    if (button && button->element()->parent()) button->element()->parent()->Destroy();
  m_fileButtons.clear();
  const std::string folder = StoryFileMenu::ExportFolder();
  if (!m_fileRow || folder.empty()) return;
  const std::string ending = storyfiles::FILE_ENDING;
  std::vector<engine::Files::Entry> files = engine::Files::List(folder, "*" + ending);
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
    // Newest first; files created at the same moment go by name, which keeps their order steady.
    return a.createdNs != b.createdNs ? a.createdNs > b.createdNs : a.name < b.name;
  });
  for (size_t i = 0; i < files.size() && i < FILES_SHOWN; ++i) {
    engine::Element* file = m_fileTemplate.Instantiate(m_fileRow.get());
    auto* button = file ? file->GetComponentInChildren<engine::Button>(true) : nullptr;
    if (!button) continue;
    // The pattern given to List ends in the same ending, so cutting its length off leaves the bare
    // name.
    shell::dialog::SetButtonLabel(button, files[i].name.substr(0, files[i].name.size() - ending.size()));
    // The listener outlives the local list, so it holds its own copy of the path.
    const std::string path = files[i].path;
    button->onClick.AddListener([path] { StoryFileMenu::ImportFile(path); });
    m_fileButtons.emplace_back(button);
  }
}

void FileDrops::Awake() {
  m_dropped = engine::Engine::Instance().onFileDropped.Subscribe(
      [](const std::string& path) { StoryFileMenu::ImportFile(path); });
}

}  // namespace grownups
