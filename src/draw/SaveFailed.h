#pragma once
// A write that failed is shown to the child with the pixel editor's message (the log is for
// developers); never twice over.

namespace draw {

void ShowIfSaveFailed(bool saved);

}  // namespace draw
