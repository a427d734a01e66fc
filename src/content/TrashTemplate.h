#pragma once
// The trash of a library: a box over the dimmed screen with the "Trash" heading, a row of the
// deleted documents' cards, each with its big Undo ("SelectButton"), the note shown while it
// is empty ("EmptyNote") and the close button ("CloseButton"). A tap beside the box closes it.
#include "engine/Prefab.h"

namespace content {

engine::Prefab TrashMenuTemplate();

}  // namespace content
