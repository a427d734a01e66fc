#pragma once
// The character editor: the back button, the name field as the header ("NameEntry"), the four
// frames in a 2 x 2 block ("Frame0" to "Frame3", labelled "Standing 1" ... "Walking 2") and the
// large animated preview standing on the stage floor ("Preview").
#include "engine/Prefab.h"

namespace content {

engine::Prefab CharacterEditorTemplate();

}  // namespace content
