#pragma once
// The argument popups of the code editor: a tint over the whole screen that closes the popup
// when tapped beside it, and one popup per kind with arguments, each a box in the kind's
// colour with its choices as big pictures and a big Check that closes it.
#include "code/ArgumentPopupManager.h"
#include "engine/Element.h"
#include "engine/Prefab.h"

namespace content {

// The popup manager on a new child of `screen` stretched over it (the tint and the nine
// popups); its element should stay the screen's last child, over everything else.
code::ArgumentPopupManager* ArgumentPopups(engine::Element* screen);

engine::Prefab MovementPopupTemplate();
engine::Prefab SayPopupTemplate();
engine::Prefab WaitForTimePopupTemplate();
engine::Prefab SoundPopupTemplate();
engine::Prefab RepeatPopupTemplate();
engine::Prefab VisiblePopupTemplate();
engine::Prefab EmotePopupTemplate();
engine::Prefab BroadcastPopupTemplate();
engine::Prefab WaitForBroadcastPopupTemplate();

}  // namespace content
