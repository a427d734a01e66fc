#include "draw/SaveFailed.h"

#include "draw/PixelEditor.h"
#include "shell/MessageMenu.h"

namespace draw {

void ShowIfSaveFailed(bool saved) {
  if (!saved && !shell::MessageMenu::Instance) shell::MessageMenu::Show(PixelEditor::SAVE_FAILED_MESSAGE, "OK");
}

}  // namespace draw
