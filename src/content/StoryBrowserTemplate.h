#pragma once
// The story list: the back button and the "My Stories" header over two overlapping folders,
// "StarredFolder" and "AllFolder", each with its tab ("TopTab") and a scrolled row of story
// cards ("Row"); the all-stories row starts with the "+" card ("NewStoryCard"), the starred
// folder shows the hint ("StarHint") while it is empty.
#include "engine/Prefab.h"

namespace content {

engine::Prefab StoryBrowserTemplate();
// A story card ("StoryCard"): the title ("Title"), four character pictures ("Character0" to
// "Character3"), "PlayButton", "EditButton", "DeleteButton".
engine::Prefab StoryCardTemplate();

}  // namespace content
