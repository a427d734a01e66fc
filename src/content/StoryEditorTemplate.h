#pragma once
// The story editor: the back button, the title field as the header ("Title") with the star
// ("StarToggle") beside it, the cast strip with the four character pictures ("Character0" to
// "Character3") and the cast button ("CastButton"), the big "PlayButton", and the scrolled row
// of scene cards ending in the "+" card ("NewSceneCard").
#include "engine/Prefab.h"

namespace content {

engine::Prefab StoryEditorTemplate();

}  // namespace content
