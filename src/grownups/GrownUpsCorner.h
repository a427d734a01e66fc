#pragma once
// The grown-ups' corner, behind its check: the whole library backed up in one file, a backup
// restored, a shared story opened. A file comes in through the browser's file picker; natively
// it is dropped on the window (the corner says so), or chosen among the newest files of the
// folder exports go to. Also the settings: whether the player starts reading bubbles aloud.
#include <vector>

#include "engine/Component.h"
#include "engine/Element.h"
#include "engine/Event.h"
#include "engine/Button.h"
#include "engine/Object.h"
#include "engine/Prefab.h"
#include "engine/Toggle.h"
#include "shell/Menu.h"

namespace grownups {

class GrownUpsCorner : public shell::Menu<GrownUpsCorner> {
 public:
  static constexpr const char* TYPE_NAME = "GrownUpsCorner";

  static constexpr size_t FILES_SHOWN = 3;

  struct Parts {
    engine::Element* dropHint = nullptr;  // a file going into the window, with its caption; hidden
    engine::Element* fileRow = nullptr;   // in the hint: a button for each file of the export folder
    engine::Prefab fileTemplate;          // a button inside its root; its label is its first text
    engine::Toggle* readAloud = nullptr;  // whether the player opens reading bubbles aloud
    engine::Element* readAloudOff = nullptr;  // the cross over it while it does not
  };
  void Bind(const Parts& parts);

  static void Show();
  void BackUpEverything();
  void RestoreBackup();
  void OpenStoryFile();
  void SetReadAloud(bool on);
  void Awake() override;

  const engine::Element* DropHint() const { return m_dropHint.get(); }
  const std::vector<engine::Ref<engine::Button>>& FileButtons() const { return m_fileButtons; }

 private:
  // The browser's file picker; natively the hint that a file is dropped on the window, with
  // the newest story files of the export folder to choose from.
  void ChooseFile();
  void ShowFiles();

  engine::Ref<engine::Element> m_dropHint;
  engine::Ref<engine::Element> m_fileRow;
  engine::Prefab m_fileTemplate;
  std::vector<engine::Ref<engine::Button>> m_fileButtons;
  engine::Ref<engine::Toggle> m_readAloud;
  engine::Ref<engine::Element> m_readAloudOff;
  void ShowReadAloud(bool on);
};

// Brings in a file dropped on the window, whichever screen shows: it lives on the main menu,
// which stays for the whole run.
class FileDrops : public engine::Component {
 public:
  void Awake() override;

 private:
  engine::Subscription m_dropped;
};

}  // namespace grownups
