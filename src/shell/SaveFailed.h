#pragma once
// A write that failed is shown to the child (the log is for developers); never twice over.
#include <string>

namespace shell {

// Shows `message` in the message dialog when `saved` is false and no message is up yet, and
// again when a save handed to the background writer since the last call fails later.
void ShowIfSaveFailed(bool saved, const std::string& message);

// A delete that could not be done (the disk full, the trash unable to take it).
inline const std::string DELETE_FAILED_MESSAGE = "This could not be deleted. Please try again.";

}  // namespace shell
