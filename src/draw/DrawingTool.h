#pragma once
// The pixel editor's tools. Each is built once with its editor; the editor passes the input
// area's press, release and drag to the current tool and, every frame while the pointer is
// pressed over the area, asks it to act (OnTouchHeld).
#include <optional>
#include <vector>

#include "draw/PictureEdits.h"
#include "engine/Input.h"

namespace draw {

template <class Tool>
class DrawingSurface;
class PixelEditor;

class DrawingTool {
 public:
  virtual ~DrawingTool() = default;
  virtual void OnTouchDown(const engine::PointerEventData&) {}
  virtual void OnTouchUp(const engine::PointerEventData&) {}
  virtual void OnTouchDrag(const engine::PointerEventData&) {}
  virtual void OnTouchHeld() {}
  // A second finger turned the press into a gesture: what the press painted is taken back and
  // its release pushes nothing.
  virtual void OnTouchCancel() {}
};

// Paints the pixel under the pointer once per frame while held (and its mirror image across
// the middle column while the mirror brush is on); the release pushes the stroke as one edit,
// none when nothing changed. Nothing is drawn between the positions of successive frames.
class BrushTool : public DrawingTool {
 public:
  explicit BrushTool(PixelEditor* editor) : m_editor(editor) {}
  void OnTouchDown(const engine::PointerEventData&) override;
  void OnTouchUp(const engine::PointerEventData&) override;
  void OnTouchHeld() override;
  void OnTouchCancel() override;

 private:
  void Paint(int x, int y);

  std::optional<std::vector<StrokeData>> m_currentStroke;  // none until the first press
  PixelEditor* m_editor;
};

// A press fills the connected area of the colour under it with the brush colour.
class FillTool : public DrawingTool {
 public:
  explicit FillTool(PixelEditor* editor) : m_pixelEditor(editor) {}
  void OnTouchDown(const engine::PointerEventData&) override;

 private:
  PixelEditor* m_pixelEditor;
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
