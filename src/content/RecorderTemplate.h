#pragma once
// The recorder: a box over the dimmed screen with the microphone heading, the big round
// "RecordButton" (a dot to start, a square to stop), the "Level" meter beside it, the
// "TimeUsed" bar of the ten seconds beneath, the take's "Waveform", and "PlayButton",
// "TryAgainButton" and "KeepButton" once there is a take; "Problem" shows the crossed-out
// microphone with its caption and "OkButton" when the microphone fails. "CloseButton" and a
// tap beside the box close it, keeping nothing.
#include "engine/Prefab.h"

namespace content {

engine::Prefab RecorderMenuTemplate();

}  // namespace content
