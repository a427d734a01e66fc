#pragma once
// The grown-ups' corner, behind its check: the whole library backed up in one file, a backup
// restored, a shared story opened. A file comes in through the browser's file picker, or
// natively dropped on the window (the corner says so when there is no picker).
#include "engine/Component.h"
#include "engine/Element.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "shell/Menu.h"

namespace grownups {

class GrownUpsCorner : public shell::Menu<GrownUpsCorner> {
 public:
  static constexpr const char* TYPE_NAME = "GrownUpsCorner";

  struct Parts {
    engine::Element* dropHint = nullptr;  // a file going into the window, with its caption; hidden
  };
  void Bind(const Parts& parts);

  static void Show();
  void BackUpEverything();
  void RestoreBackup();
  void OpenStoryFile();

  const engine::Element* DropHint() const { return m_dropHint.get(); }

 private:
  // The browser's file picker; natively the hint that a file is dropped on the window.
  void ChooseFile();

  engine::Ref<engine::Element> m_dropHint;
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
