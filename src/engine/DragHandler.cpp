/*
 * Repaints the element's graphic on press and restores the colour remembered in Awake on release,
 * exit or disable, while a drag start is passed on as an event.
 */
#include "engine/DragHandler.h"

#include <cstdint>

namespace engine {

void DragHandler::Awake() {
  graphic = element()->GetComponent<Graphic>();
  if (graphic) graphicColor = graphic->color;
}

void DragHandler::OnDisable() { Paint(graphicColor); }

void DragHandler::Paint(Color32 color) {
  if (Graphic* g = graphic.get()) g->color = color;
}

void DragHandler::OnPointerDown(PointerEventData&) {
  // A channel of 200 becomes 160; alpha is 255 while pressed, whatever the resting alpha.
  auto shade = [](uint8_t v) { return uint8_t(float(v) * PRESSED_SHADE); };
  Paint({shade(graphicColor.r), shade(graphicColor.g), shade(graphicColor.b), 255});
}

void DragHandler::OnPointerUp(PointerEventData&) { Paint(graphicColor); }

void DragHandler::OnPointerExit(PointerEventData&) { Paint(graphicColor); }

void DragHandler::OnBeginDrag(PointerEventData&) { BeginDrag.Invoke(); }

}  // namespace engine
