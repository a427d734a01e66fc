/*
 * Passes a click on its element on to Tapped's listeners.
 */
#include "code/TapHandler.h"

namespace code {

void TapHandler::OnPointerClick(engine::PointerEventData&) { Tapped.Invoke(); }

}  // namespace code
