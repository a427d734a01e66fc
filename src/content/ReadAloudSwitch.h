#pragma once
// The switch that reads the bubbles aloud, in the player and in the grown-ups' corner: a round
// button with a speaking face, a no-sign on it while it is off.
#include "engine/Element.h"
#include "engine/Toggle.h"

namespace content {

// `off` is the no-sign, which the screen shows while the switch is off.
engine::Toggle* ReadAloudSwitch(engine::Element* parent, const std::string& name, engine::Color32 color, float side,
                                engine::Element** off);

}  // namespace content
