/*
 * Exports stories or the whole library, imports story files, and shows the progress and outcome.
 * ShareStory, BackUpLibrary and ImportFile build a task and give it to Run, which opens the menu,
 * resets its state and starts WaitForTask. That routine advances the task a slice per frame until
 * it ends or m_cancelled is set, then leaves to ShowResult or ShowRefusal. An import that arrives
 * while the screen is still open goes into the Waiting queue, and OnBackPressed starts the next
 * one after closing a result.
 */
#include "grownups/StoryFileMenu.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <deque>
#include <utility>

#include "data/DataManager.h"
#include "engine/Browser.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "shell/DialogParts.h"
#include "shell/MessageMenu.h"

namespace grownups {

namespace {

constexpr size_t NAME_LIMIT = 60;

// Files brought in while a task ran: each comes in once the result before it is closed.
std::deque<std::string>& Waiting() {
  static std::deque<std::string> waiting;
  // A static initialiser runs once, so the clearing of the queue is registered on the first call
  // only, however often Waiting is called.
  static const bool resettable = (engine::OnResetAppState([] { waiting.clear(); }), true);
  (void)resettable;
  return waiting;
}

constexpr const char* EXPORT_FOLDER = "Story Stage";

// A name typed by a child as a file name on any system: what could be a path or a device goes.
std::string SafeName(const std::string& name) {
  // Letters, digits, "-" and "_" stay; a space or dot becomes one space, never at the start or
  // doubled; the rest is dropped. So "../a.b" gives "a b", and a name with nothing left gives
  // "Story". The characters are read as unsigned because isalnum is undefined for negative values.
  std::string out;
  for (unsigned char c : name) {
    if (out.size() >= NAME_LIMIT) break;
    if (std::isalnum(c) || c == '-' || c == '_') out += char(c);
    else if ((c == ' ' || c == '.') && !out.empty() && out.back() != ' ') out += ' ';
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out.empty() ? "Story" : out;
}

}  // namespace

bool StoryFileMenu::InTransferFolder(const std::string& path) {
  const std::string folder = engine::Files::Join(engine::Files::DataPath(), StoryFileMenu::TRANSFER_FOLDER);
  // The character after the prefix must be a separator, so a neighbouring folder whose name merely
  // begins the same does not match; nor does the folder itself.
  return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
         (path[folder.size()] == '/' || path[folder.size()] == '\\');
}

std::string StoryFileMenu::WhereExportsGo() {
  // Where the browser can offer files, an export is only staged in the transfer folder: ShowResult
  // hands it over and deletes it. Elsewhere it stays in the export folder, and the result is empty
  // when there is no documents folder.
  if (engine::Browser::CanOfferFiles())
    return engine::Files::Join(engine::Files::DataPath(), StoryFileMenu::TRANSFER_FOLDER);
  return StoryFileMenu::ExportFolder();
}

namespace {

// What a refusal says, under the file's picture.
std::string RefusalText(storyfiles::Refusal refusal, bool exporting) {
  using storyfiles::Refusal;
  switch (refusal) {
    case Refusal::NotAStoryFile: return "This is not a story file.";
    case Refusal::Unsafe: return "This file is not safe to open. Nothing was taken from it.";
    case Refusal::TooBig: return "This file is too big to open.";
    case Refusal::Damaged: return "This file is damaged. Nothing was taken from it.";
    case Refusal::Newer: return "This file comes from a newer Story Stage. Update the app to open it.";
    case Refusal::CannotWrite:
      // The same refusal means two things: the exported file could not be written, or the import
      // found no room.
      return exporting ? "The file could not be saved." : "There was no room to bring this in. Nothing was changed.";
    case Refusal::None: break;
  }
  return "";
}

// The picture of a document now in the store, as its card shows it (none: an empty frame).
engine::TexturePtr PictureOf(const storyfiles::Item& item) {
  data::DataManager* store = data::DataManager::Instance;
  if (!store) return nullptr;
  switch (item.kind) {
    case data::DocumentKind::Character: return store->GetCharacterFrame(item.id, 0);
    case data::DocumentKind::Background:
      if (auto bg = store->GetBackground(item.id)) return data::DataManager::CreateBackgroundTexture(*bg);
      return nullptr;
    // A story is pictured by the first of its characters that has a frame, failing that by the
    // first scene found in the store.
    case data::DocumentKind::Story: {
      auto it = data::DataManager::storyTable.find(item.id);
      if (it == data::DataManager::storyTable.end() || !it->second) return nullptr;
      for (const data::Guid& c : it->second->characters)
        if (auto frame = store->GetCharacterFrame(c, 0)) return frame;
      for (const data::Guid& s : it->second->scenes)
        if (auto scene = store->GetScene(s)) return store->CreateSceneTexture(*scene);
      return nullptr;
    }
    case data::DocumentKind::Scene:
      if (auto scene = store->GetScene(item.id)) return store->CreateSceneTexture(*scene);
      return nullptr;
    case data::DocumentKind::Tile: {
      auto it = store->tileTable.find(item.id);
      // A tile may be listed without data or without frames, and frames[0] needs at least one.
      if (it == store->tileTable.end() || !it->second || it->second->frames.empty()) return nullptr;
      return store->GetTexture(it->second->frames[0]);
    }
    case data::DocumentKind::Sound: return store->CreateSoundPicture(item.id);
  }
  return nullptr;
}

// What a child knows of a story file: its stories, characters, backgrounds and sounds. Scenes
// and tiles come with them; one shows only when it failed.
bool ShownKind(data::DocumentKind kind) {
  return kind == data::DocumentKind::Story || kind == data::DocumentKind::Character ||
         kind == data::DocumentKind::Background || kind == data::DocumentKind::Sound;
}

std::string Count(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

void StoryFileMenu::Bind(const Parts& parts) {
  m_box = parts.box;
  m_working = parts.working;
  m_barFill = parts.barFill;
  m_cancelButton = parts.cancelButton;
  m_done = parts.done;
  m_rows.assign(parts.rows.begin(), parts.rows.end());
  m_pictureTemplate = parts.pictureTemplate;
  // At least two, because Fill gives up one place for the "+n" entry when pictures overflow and
  // should still show one picture.
  m_fitting = std::max(2, parts.fitting);
  m_caption = parts.caption;
  m_filePicture = parts.filePicture;
}

std::string StoryFileMenu::ExportFolder() {
  const std::string documents = engine::Files::DocumentsPath();
  // An empty result means there is no documents folder; callers test for it before they join or
  // list anything.
  return documents.empty() ? std::string() : engine::Files::Join(documents, EXPORT_FOLDER);
}

std::string StoryFileMenu::ExportPath(const std::string& folder, const std::string& name, const std::string& ending) {
  // Only the name is cleaned, as SafeName would turn the dot of an ending into a space. A taken
  // name counts up from 2: "Rain", "Rain 2", "Rain 3".
  const std::string base = SafeName(name);
  std::string path = engine::Files::Join(folder, base + ending);
  for (int n = 2; engine::Files::Exists(path); ++n)
    path = engine::Files::Join(folder, base + " " + std::to_string(n) + ending);
  return path;
}

bool StoryFileMenu::Busy() { return Instance && Instance->Running(); }

void StoryFileMenu::ShareStory(const data::StoryData& story) {
  data::DataManager* store = data::DataManager::Instance;
  // An export asked for during a running task is dropped, unlike an import, which waits its turn.
  if (!store || Busy()) return;
  const std::string folder = WhereExportsGo();
  std::string path;
  // The path stays empty when there is no folder or it cannot be made; Run then gets no task and
  // reports that the file could not be saved.
  if (!folder.empty() && engine::Files::CreateDirectory(folder)) path = ExportPath(folder, story.name);
  Run(path.empty() ? nullptr : storyfiles::ExportStory(*store, story, path), Kind::Export, path);
}

void StoryFileMenu::BackUpLibrary() {
  data::DataManager* store = data::DataManager::Instance;
  if (!store || Busy()) return;
  const std::time_t now = std::time(nullptr);
  char day[16] = "";
  // The hyphens of the day pass through SafeName unchanged; a second backup on the same day gets a
  // number from ExportPath.
  std::strftime(day, sizeof day, "%Y-%m-%d", std::localtime(&now));
  const std::string folder = WhereExportsGo();
  std::string path;
  if (!folder.empty() && engine::Files::CreateDirectory(folder))
    path = ExportPath(folder, std::string("Story Stage backup ") + day);
  Run(path.empty() ? nullptr : storyfiles::ExportLibrary(*store, path), Kind::Export, path);
}

void StoryFileMenu::ImportFile(const std::string& path) {
  data::DataManager* store = data::DataManager::Instance;
  if (!store) return;
  // Each result is seen: a file that comes while this screen shows waits for it to close.
  if (Instance && shell::MenuManager::Instance && shell::MenuManager::Instance->Owns(Instance)) {
    engine::Log::Info("A story file is still being read, written or shown; " + path + " waits");
    Waiting().push_back(path);
    return;
  }
  engine::Log::Info("Importing " + path);
  Run(storyfiles::Import(*store, path), Kind::Import, path);
}

void StoryFileMenu::Run(std::unique_ptr<storyfiles::Task> task, Kind kind, std::string path) {
  if (Instance && !Instance->Running() && shell::MenuManager::Instance &&
      shell::MenuManager::Instance->Owns(Instance))
    Close();  // the last result gives way; a fresh screen comes
  Open();
  StoryFileMenu* menu = Instance;
  if (!menu) return;
  // The menu owns the task from here on. It, the kind, the path and the flags must be in place
  // before the routine starts, since WaitForTask reads them; a leftover m_cancelled would end the
  // new task before its first step.
  menu->m_task = std::move(task);
  menu->m_kind = kind;
  menu->m_path = std::move(path);
  menu->m_finished = false;
  menu->m_cancelled = false;
  menu->Clear();
  shell::dialog::Punch(menu->m_box.get());
  if (!menu->m_task) {
    // Nowhere to write to (no documents folder): said as the file that could not be saved.
    menu->m_finished = true;
    menu->ShowRefusal();
    return;
  }
  // Cancel switches this button off, so a new task has to switch it on again.
  if (menu->m_cancelButton) menu->m_cancelButton->SetInteractable(true);
  menu->ShowProgress(0);
  menu->StartRoutine(menu->WaitForTask());
}

const storyfiles::Report& StoryFileMenu::Result() const {
  // With no task the caller gets one shared empty report, so the reference is valid either way;
  // otherwise it points into m_task and must not be kept past it.
  static const storyfiles::Report none;
  return m_task ? m_task->Result() : none;
}

engine::Routine StoryFileMenu::WaitForTask() {
  while (m_task && !m_cancelled) {
    // Step gives true when the task has ended, so a small file can finish without waiting for a
    // frame.
    if (m_task->Step(SLICE)) break;
    ShowProgress(m_task->Progress());
    co_await engine::NextFrame{};
  }
  m_finished = true;
  // An imported file in the transfer folder is deleted however the import ended, cancelled and
  // refused included; a file from anywhere else is left alone.
  if (InTransferFolder(m_path) && m_kind == Kind::Import) engine::Files::Delete(m_path);
  // After a cancel the refusal is passed over, and ShowResult tells what had come in by then.
  if (Result().refusal != storyfiles::Refusal::None && !m_cancelled) {
    ShowRefusal();
    // ShowRefusal has closed this menu, so the routine must do nothing more with it.
    co_return;
  }
  ShowResult();
}

void StoryFileMenu::Cancel() {
  if (!Running()) return;
  // The flag ends the loop of WaitForTask when it next resumes; the screen stays open until that
  // routine has shown the result.
  m_cancelled = true;
  m_task->Cancel();
  if (m_cancelButton) m_cancelButton->SetInteractable(false);  // it stops once
}

void StoryFileMenu::OnBackPressed() {
  if (Running()) {
    Cancel();
    return;  // the routine shows what came in before it stopped
  }
  Close();
  if (Waiting().empty()) return;
  // Copied, as pop_front destroys the stored string. It leaves the queue before ImportFile, which
  // may append to the same queue; one file is started for each closed result.
  const std::string next = Waiting().front();
  Waiting().pop_front();
  ImportFile(next);
}

void StoryFileMenu::ShowProgress(float progress) {
  m_progress = std::clamp(progress, 0.0f, 1.0f);
  if (m_working) m_working->SetActive(true);
  if (m_done) m_done->SetActive(false);
  // The fill's right anchor is the progress itself, so 0.25 puts it at a quarter of the parent's
  // width; it is written only when it changes.
  if (m_barFill && m_barFill->anchorMax.x != m_progress) m_barFill->anchorMax.x = m_progress;
}

void StoryFileMenu::Clear() {
  for (auto& shown : m_shown) {
    for (auto& picture : shown)
      if (picture) picture->Destroy();
    shown.clear();
  }
  // Rows start hidden, and Fill shows only those that get pictures, so an empty outcome leaves no
  // bare row.
  for (auto& row : m_rows)
    if (row) row->SetActive(false);
  m_progress = 0;
}

void StoryFileMenu::Fill(Row row, const std::vector<shell::DialogPicture>& pictures) {
  if (size_t(row) >= m_rows.size() || !m_rows[size_t(row)] || pictures.empty()) return;
  engine::Element* line = m_rows[size_t(row)].get();
  line->SetActive(true);
  engine::Element* holder = line->FindDeep("Pictures");
  if (!holder) return;
  const size_t fitting = size_t(m_fitting);
  // When the pictures do not fit, the last place goes to a count of the rest: with room for 5,
  // five pictures all show, while eight give four and "+4".
  const size_t shown = pictures.size() > fitting ? fitting - 1 : pictures.size();
  auto add = [&](const engine::TexturePtr& texture, const std::string& name) {
    engine::Element* e = m_pictureTemplate.Instantiate(holder);
    if (!e) return;
    if (engine::Element* p = e->FindDeep("Picture"))
      if (auto* image = p->GetComponent<engine::Image>()) image->texture = texture ? texture : engine::EmptyPicture();
    if (engine::Element* n = e->FindDeep("Name"))
      if (auto* text = n->GetComponent<engine::Text>()) text->SetText(name);
    // Kept by row so that Clear can destroy them before the next result.
    m_shown[row].emplace_back(e);
  };
  for (size_t i = 0; i < shown; ++i) add(pictures[i].picture, pictures[i].name);
  if (shown < pictures.size()) add(nullptr, "+" + std::to_string(pictures.size() - shown));
}

void StoryFileMenu::ShowResult() {
  if (m_working) m_working->SetActive(false);
  if (m_done) m_done->SetActive(true);
  const storyfiles::Report& report = Result();
  std::string sentence;
  if (m_kind == Kind::Export) {
    if (m_cancelled) {
      sentence = "Stopped. No file was made.";
    } else {
      Fill(CameIn, {{m_filePicture, engine::Files::NameOf(report.path.empty() ? m_path : report.path)}});
      // The path in the report wins over the one asked for; m_path serves when the report has
      // none.
      const std::string written = report.path.empty() ? m_path : report.path;
      if (InTransferFolder(written)) {
        sentence = engine::Browser::OfferFile(written, engine::Files::NameOf(written)) ? "Saved: look in your downloads."
                                                                            : "The file could not be handed over.";
        // The staged file goes whether or not the browser took it, and only after the offer has
        // been made.
        engine::Files::Delete(written);
      } else {
        sentence = "Saved in " + engine::Files::ParentOf(written);
      }
    }
  } else {
    std::vector<shell::DialogPicture> rows[ROWS];
    std::vector<std::string> reasons;
    for (const storyfiles::Item& item : report.items) {
      const bool failed = item.outcome == storyfiles::Item::Outcome::Failed;
      // Scenes and tiles that came in are left out of the rows, and so out of the counts in the
      // sentence, which are taken from the rows.
      if (!failed && !ShownKind(item.kind)) continue;
      // Whatever was neither added nor copied lands in Skipped, failures included.
      const Row row = item.outcome == storyfiles::Item::Outcome::Added    ? CameIn
                      : item.outcome == storyfiles::Item::Outcome::Copied ? Copied
                                                                           : Skipped;
      rows[row].push_back({failed ? nullptr : PictureOf(item), item.name});
      // A reason shared by several items is named once, in the order first met.
      if (row == Skipped && !item.reason.empty() &&
          std::find(reasons.begin(), reasons.end(), item.reason) == reasons.end())
        reasons.push_back(item.reason);
    }
    for (int row = 0; row < ROWS; ++row) Fill(Row(row), rows[row]);
    // Copies count as having come in: three added, one copied and two skipped as "damaged" read "4
    // came in, 1 as a copy, 2 skipped: damaged."
    sentence = Count(rows[CameIn].size() + rows[Copied].size(), "came in", "came in");
    if (!rows[Copied].empty()) sentence += ", " + Count(rows[Copied].size(), "as a copy", "as copies");
    if (!rows[Skipped].empty()) {
      sentence += ", " + Count(rows[Skipped].size(), "skipped", "skipped");
      if (!reasons.empty()) {
        sentence += ": ";
        for (size_t i = 0; i < reasons.size(); ++i) sentence += (i ? ", " : "") + reasons[i];
      }
    }
    sentence += ".";
    if (m_cancelled) sentence = "Stopped. " + sentence;
  }
  if (m_caption) m_caption->SetText(sentence);
}

void StoryFileMenu::ShowRefusal() {
  const storyfiles::Report& report = Result();
  const bool exporting = m_kind == Kind::Export;
  // Without a task there was nowhere to write, and the empty report would not say so; the refusal
  // is therefore set here.
  const storyfiles::Refusal refusal = m_task ? report.refusal : storyfiles::Refusal::CannotWrite;
  // The detail goes to the log only; the player sees the plain sentence of RefusalText.
  if (!report.detail.empty()) engine::Log::Warning("Story file " + m_path + " refused: " + report.detail);
  const std::string name = m_path.empty() ? std::string("Story Stage") : engine::Files::NameOf(m_path);
  // Picture, name and refusal are copied to locals because Close comes before the message, which
  // then needs nothing from this menu.
  const engine::TexturePtr picture = m_filePicture;
  Close();
  shell::MessageMenu::Show(RefusalText(refusal, exporting), "OK", {{picture, name}});
}

}  // namespace grownups
