#include "shell/SaveFailed.h"

#include "shell/MessageMenu.h"

namespace shell {

void ShowIfSaveFailed(bool saved, const std::string& message) {
  if (!saved && !MessageMenu::Instance) MessageMenu::Show(message, "OK");
}

}  // namespace shell
