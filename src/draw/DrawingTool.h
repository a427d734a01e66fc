#pragma once
// The pixel editor's tools. Each is built once with its editor; the editor passes the input
// area's press, release and drag to the current tool and, every frame while the pointer is
// pressed over the area, asks it to act (OnTouchHeld).
#include "engine/Input.h"

namespace draw {

template <class Tool>
class DrawingSurface;

class DrawingTool {
 public:
  virtual ~DrawingTool() = default;
  virtual void OnTouchDown(const engine::PointerEventData&) {}
  virtual void OnTouchUp(const engine::PointerEventData&) {}
  virtual void OnTouchDrag(const engine::PointerEventData&) {}
  virtual void OnTouchHeld() {}
};

// Moves the picture with each drag; press, release and hold change nothing.
class PanTool : public DrawingTool {
 public:
  explicit PanTool(DrawingSurface<DrawingTool>* editor) : m_pixelEditor(editor) {}
  void OnTouchDrag(const engine::PointerEventData& e) override;

 private:
  DrawingSurface<DrawingTool>* m_pixelEditor;
};

}  // namespace draw
