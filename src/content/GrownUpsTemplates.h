#pragma once
// The grown-ups' corner and the screens around it: the check ("Sum", "Answer", "Digit<0-9>",
// "DeleteButton", "OkButton", "CloseButton"), the corner ("BackUpButton", "RestoreButton",
// "OpenButton", "BackButton", "DropHint", "NoticesButton", "ReadAloudToggle" with its "Off" cross), the licences ("Page" with its
// "Viewport" and "Column" of "Heading" and "Paragraph" texts) and the story-file screen ("Bar" with "Fill",
// "CancelButton"; "Done" with the rows "CameIn", "Copied", "Skipped", each with its mark and
// "Pictures", the "Caption" and "OkButton").
#include "engine/Prefab.h"

namespace content {

engine::Prefab GrownUpCheckTemplate();
engine::Prefab GrownUpsCornerTemplate();
engine::Prefab NoticesMenuTemplate();
engine::Prefab StoryFileMenuTemplate();

}  // namespace content
