#pragma once
// The screen of a film being made: "Choosing" ("SmallButton", "BigButton"), then "Working"
// (the film's picture, "Bar" with "Fill", "CancelButton"), then "Done" (the picture, "NoMark"
// over it when no film was made, "Caption", "OkButton").
#include "engine/Prefab.h"

namespace content {

engine::Prefab FilmMenuTemplate();

}  // namespace content
