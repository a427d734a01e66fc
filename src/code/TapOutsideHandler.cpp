#include "code/TapOutsideHandler.h"

namespace code {

// A press always lies over some element (this one at least), so "over no element" never
// happens; what counts is whether anything else lies in front of it at the press point.
void TapOutsideHandler::OnPointerDown(engine::PointerEventData& data) {
  if (data.rawHit.get() == element()) OnTapOutside.Invoke();
}

}  // namespace code
