#pragma once
// One export or import under way, over the screen that started it: a bar that fills and a
// Cancel while the task runs (a slice of it each frame, so the screen stays alive), then the
// result as pictures: what came in, what came in as a copy, what was skipped and why; a file
// written says where it went. A refused file closes this and shows why, picture first.
#include <memory>
#include <string>
#include <vector>

#include "data/DocumentModel.h"
#include "engine/Button.h"
#include "engine/Element.h"
#include "engine/Object.h"
#include "engine/Prefab.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "engine/Texture.h"
#include "shell/DialogPictures.h"
#include "shell/Menu.h"
#include "storyfiles/StoryFile.h"

namespace grownups {

class StoryFileMenu : public shell::Menu<StoryFileMenu> {
 public:
  static constexpr const char* TYPE_NAME = "StoryFileMenu";
  // The work done in a frame, in seconds: the frame keeps its pace at 60 a second.
  static constexpr double SLICE = 1.0 / 120;
  // Where a browser page puts a file it shares or brings in, under the data folder, until the
  // page took it or the import read it.
  static constexpr const char* TRANSFER_FOLDER = "transfer";

  // The result's rows, in order.
  enum Row { CameIn, Copied, Skipped, ROWS };

  struct Parts {
    engine::Element* box = nullptr;
    engine::Element* working = nullptr;      // the bar and Cancel, while the task runs
    engine::Element* barFill = nullptr;      // stretched from the left by the progress
    engine::Button* cancelButton = nullptr;
    engine::Element* done = nullptr;         // the result and OK, once it ended
    std::vector<engine::Element*> rows;      // one per Row, hidden while empty; pictures go in its child "Pictures"
    engine::Prefab pictureTemplate;          // children "Picture" (Image) and "Name" (Text)
    int fitting = 5;                         // pictures in a row, the last a "+N" when more
    engine::Text* caption = nullptr;         // the sentence under the pictures
    engine::TexturePtr filePicture;          // a story file, for the file written and for refusals
  };
  void Bind(const Parts& parts);

  // Shares `story`: natively the file goes to the documents folder's "Story Stage", in a
  // browser to its share sheet or its downloads.
  static void ShareStory(const data::StoryData& story);
  // The whole library in one file, the same ways.
  static void BackUpLibrary();
  // Brings in what `path` holds; a file the page put in TRANSFER_FOLDER is removed after. One
  // brought in while this screen shows waits, and comes in when it is closed.
  static void ImportFile(const std::string& path);
  // True while a task runs (a share or a backup asked for meanwhile is not started).
  static bool Busy();

  enum class Kind { Export, Import };
  // Runs `task` (none: there was nowhere to write) that writes or reads `path`.
  static void Run(std::unique_ptr<storyfiles::Task> task, Kind kind, std::string path);

  void Cancel();
  void OnBackPressed() override;  // Cancel while it runs, then leave

  float Progress() const { return m_progress; }
  bool Running() const { return bool(m_task) && !m_finished; }
  const storyfiles::Report& Result() const;
  // The pictures of a row as shown, in order.
  const std::vector<engine::Ref<engine::Element>>& RowPictures(Row row) const { return m_shown[row]; }
  // Where a shared story or a backup goes, natively: the folder and a file name made from
  // `name` (letters, digits, spaces, '-' and '_') and `ending`, one not taken yet.
  static std::string ExportFolder();
  static std::string ExportPath(const std::string& folder, const std::string& name,
                                const std::string& ending = storyfiles::FILE_ENDING);
  // Where an export is written: natively ExportFolder(), in a browser page the transfer
  // folder, from which the page takes the file (empty: nowhere).
  static std::string WhereExportsGo();
  static bool InTransferFolder(const std::string& path);

 private:
  engine::Routine WaitForTask();
  void ShowProgress(float progress);
  void ShowResult();
  void ShowRefusal();
  void Fill(Row row, const std::vector<shell::DialogPicture>& pictures);
  void Clear();

  engine::Ref<engine::Element> m_box;
  engine::Ref<engine::Element> m_working;
  engine::Ref<engine::Element> m_barFill;
  engine::Ref<engine::Button> m_cancelButton;
  engine::Ref<engine::Element> m_done;
  std::vector<engine::Ref<engine::Element>> m_rows;
  engine::Prefab m_pictureTemplate;
  int m_fitting = 5;
  engine::Ref<engine::Text> m_caption;
  engine::TexturePtr m_filePicture;

  // Per showing: the task, what it is, the file it writes or reads.
  std::unique_ptr<storyfiles::Task> m_task;
  Kind m_kind = Kind::Export;
  std::string m_path;
  bool m_finished = false;
  bool m_cancelled = false;
  float m_progress = 0;
  std::vector<engine::Ref<engine::Element>> m_shown[ROWS];
};

}  // namespace grownups
