#pragma once
// The document card (shell::FileIcon), shared by the libraries, the story editor, the cast
// choice and the tile editor.
#include "engine/Prefab.h"

namespace content {

// A rounded card of Theme::CARD_WIDTH x CARD_HEIGHT: the picture large at the top on a soft
// checkerboard, the name below on one line, then a row of round buttons: edit (pencil),
// duplicate (copy), delete (trash). A hidden button leaves no gap in the row. In select mode a
// wide check button hangs across the card's lower edge, CARD_SELECT_BELOW units below it; the
// selected card wears a thick sun-yellow ring and a check badge. Elements: "PreviewImage",
// "NameText", "EditButton", "DuplicateButton", "DeleteButton", "SelectButton",
// "SelectedOverlay".
engine::Prefab FileIconTemplate();

}  // namespace content
