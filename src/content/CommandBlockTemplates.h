#pragma once
// The command blocks of the code editor, one element template per kind a command list can
// hold, each an icon-first block coloured by its family with its argument displays inside a
// tap area; the ghost that marks where a dragged block will land.
#include "code/CommandNode.h"
#include "content/IconArt.h"
#include "data/DocumentModel.h"
#include "engine/Color.h"
#include "engine/Prefab.h"

namespace content {

// Every block template by resource name ("Prefabs/CommandBlocks/Move", ...): StartOnPlay to
// Broadcast, all but Null.
code::BlockTemplates CommandBlockTemplates();
engine::Prefab CommandBlockTemplate(data::CommandFunction kind);
engine::Prefab GhostTemplate();

// The colour of a kind's family (start, motion, looks, sound, control, messages), and its picture.
engine::Color32 BlockColor(data::CommandFunction kind);
IconId BlockIcon(data::CommandFunction kind);

}  // namespace content
