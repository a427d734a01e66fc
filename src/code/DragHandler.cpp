/*
 * Paints its element's graphic from the colour remembered at Awake, so repeated presses never
 * darken it further, and passes the start of a drag on to subscribers.
 */
#include "code/DragHandler.h"

#include <cstdint>

namespace code {

void DragHandler::Awake() {
  graphic = element()->GetComponent<engine::Graphic>();
  if (graphic) graphicColor = graphic->color;
}

void DragHandler::OnDisable() { Paint(graphicColor); }

void DragHandler::Paint(engine::Color32 color) {
  if (engine::Graphic* g = graphic.get()) g->color = color;
}

void DragHandler::OnPointerDown(engine::PointerEventData&) {
  // The cast drops the fraction: a channel of 255 becomes 204, one of 101 becomes 80.
  auto shade = [](uint8_t v) { return uint8_t(float(v) * PRESSED_SHADE); };
  Paint({shade(graphicColor.r), shade(graphicColor.g), shade(graphicColor.b), 255});
}

void DragHandler::OnPointerUp(engine::PointerEventData&) { Paint(graphicColor); }

void DragHandler::OnPointerExit(engine::PointerEventData&) { Paint(graphicColor); }

void DragHandler::OnBeginDrag(engine::PointerEventData&) { BeginDrag.Invoke(); }

}  // namespace code
