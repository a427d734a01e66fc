/*
 * Turns a failed save into a message, which is dropped, not queued, while a MessageMenu already
 * exists.
 */
#include "draw/SaveFailed.h"

#include "draw/PixelEditor.h"
#include "shell/MessageMenu.h"

namespace draw {

void ShowIfSaveFailed(bool saved) { ShowIfSaveFailed(saved, PixelEditor::SAVE_FAILED_MESSAGE); }

void ShowIfSaveFailed(bool saved, const std::string& message) {
  if (!saved && !shell::MessageMenu::Instance) shell::MessageMenu::Show(message, "OK");
}

}  // namespace draw
