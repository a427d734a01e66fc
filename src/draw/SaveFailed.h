#pragma once
// A write that failed is shown to the child (the log is for developers); never twice over.
#include <string>

namespace draw {

// With the pixel editor's message.
void ShowIfSaveFailed(bool saved);
void ShowIfSaveFailed(bool saved, const std::string& message);

}  // namespace draw
