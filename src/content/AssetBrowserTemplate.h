#pragma once
// The character and background libraries: the back button, the header ("HeaderText") and the
// scrolled row ("Row") of document cards after the "+" card ("NewCard").
#include "engine/Prefab.h"

namespace content {

engine::Prefab AssetBrowserTemplate();

}  // namespace content
