/*
 * Shows a failed save as a message, now or when a later write fails.
 */
#include "shell/SaveFailed.h"

#include "data/DataManager.h"
#include "shell/MessageMenu.h"

namespace shell {

void ShowIfSaveFailed(bool saved, const std::string& message) {
  // Registered even when `saved` is true.
  if (data::DataManager* store = data::DataManager::Instance)
    store->WhenSavesFail([message] { ShowIfSaveFailed(false, message); });
  if (!saved && !MessageMenu::Instance) MessageMenu::Show(message, "OK");
}

}  // namespace shell
