#pragma once
// What both painting editors share of their drawing surface: the input area, a zoomable
// content element inside it that carries the picture (anchored at the area's top-left corner),
// the zoom sizes and level, the tools by kind and the current one. The pixel editor is a
// DrawingSurface<DrawingTool>, the background editor a DrawingSurface<DrawingToolBG>, so
// SetTool, ZoomIn, ZoomOut, Pan, GetCanvasBoundedPosition and GetTile are the editors' own.
//
// The editor builds its tools once (AddTool), wires the input area to them (WireInput) and,
// every frame after updating its buttons, lets the current tool act on a held pointer
// (ActOnHeldPointer). It follows its history (FollowHistory) to hear of each finished step.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "draw/CanvasInput.h"
#include "draw/CommandStack.h"
#include "draw/GridPosition.h"
#include "engine/Button.h"
#include "engine/Element.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Tween.h"

namespace draw {

template <class Tool>
class DrawingSurface {
 public:
  static constexpr float ZOOM_TIME = 0.2f;

  // What the element template hands in. `canvasSizes[0]` is the input area's size (the content
  // starts there without being resized) and every size covers the area. `toolButtons[kind]`
  // is lit while that tool is current.
  struct SurfaceParts {
    CanvasInput* canvasInput = nullptr;
    engine::Element* canvasContent = nullptr;
    std::vector<engine::Vec2> canvasSizes;
    engine::Button* zoomInButton = nullptr;
    engine::Button* zoomOutButton = nullptr;
    std::vector<engine::Button*> toolButtons;
  };

  virtual ~DrawingSurface() = default;

  // Makes the tool of that kind current; a kind with no tool logs "Tool does not exist".
  void SetTool(int kind);
  // One zoom size up or down, animated, keeping the picture point at the middle of the view
  // there (within bounds); a pan while the zoom runs is kept. Two fingers on the area zoom
  // around the point between them and pan as they move (within the smallest and largest zoom
  // size, settling on the nearest size when one lifts); the second finger takes back what the
  // first had begun to paint, and neither paints until both have lifted.
  void ZoomIn();
  void ZoomOut();
  // Moves the content by `delta` (input-area units) within bounds.
  void Pan(engine::Vec2 delta);
  // The position that keeps content of `size` covering the input area.
  engine::Vec2 GetCanvasBoundedPosition(engine::Vec2 pos, engine::Vec2 size) const;
  // The cell under `pointer` (a canvas point) when `rect`'s layout rectangle is divided into
  // `gridDimensions` cells. Left of or below the rectangle gives column or row 0; right of or
  // above it a column or row at or beyond the grid size, which the tools reject.
  static GridPosition GetTile(const engine::Element* rect, engine::Vec2 pointer, engine::Vec2 gridDimensions);

  CanvasInput* GetCanvasInput() const { return m_canvasInput.get(); }
  const std::vector<engine::Vec2>& CanvasSizes() const { return m_canvasSizes; }
  int ZoomLevel() const { return m_zoomLevel; }
  Tool* CurrentTool() const { return m_currentTool; }
  int CurrentToolKind() const { return m_currentKind; }
  // While off (no document open), no tool gets any input.
  void SetToolsEnabled(bool enabled) { m_toolsEnabled = enabled; }
  // A drag's movement in the input area's own units (what the pan tools hand to Pan).
  engine::Vec2 LocalDragDelta(const engine::PointerEventData& e) const;

 protected:
  void BindSurface(const SurfaceParts& parts);
  // Built once, with the editor; the first tool added is current.
  void AddTool(int kind, std::unique_ptr<Tool> tool);
  // Passes the input area's press, release and drag to the current tool.
  void WireInput();
  // The current tool's OnTouchHeld, when the pointer is pressed over the input area.
  void ActOnHeldPointer();
  // Listens to `history` (replacing the one followed before): each step it takes is finished
  // at once, or, when taken under a press on the input area (a fill), when the press ends; a
  // stroke is pushed at its release and so finishes then. StepFinished runs once for each,
  // while the surface is shown.
  void FollowHistory(CommandStack& history);
  virtual void StepFinished() {}

 private:
  // Zooms to `level` around `focus` (input-area units from its top-left corner, y up).
  void Zoom(int level, engine::Vec2 focus);
  // Starts, follows and ends a two-finger gesture on the area; run every frame.
  void FollowFingers();
  void EndPinch();
  // A canvas point in input-area units from its top-left corner, y up.
  engine::Vec2 AreaPoint(engine::Vec2 canvasPoint) const;
  engine::Vec2 AreaSize() const;
  // The content point under `focus` (input-area units from its top-left corner, y up), as
  // fractions of the content's size from its top-left corner.
  engine::Vec2 FractionUnder(engine::Vec2 focus) const;
  // Puts the zoom's content point back under its focus, within bounds, at the current size.
  void PlaceAroundFocus();
  void LightToolButtons();
  bool Shown() const;

  std::map<int, std::unique_ptr<Tool>> m_tools;
  Tool* m_currentTool = nullptr;
  int m_currentKind = 0;
  engine::Ref<CanvasInput> m_canvasInput;
  engine::Ref<engine::Element> m_canvasContent;
  std::vector<engine::Vec2> m_canvasSizes;
  int m_zoomLevel = 0;
  engine::TweenPtr m_zoomTween;
  engine::Vec2 m_zoomFocus;     // the input-area point the running zoom holds still
  engine::Vec2 m_zoomFraction;  // the content point kept under it
  bool m_twoFingers = false;    // the press became a gesture: no tool hears it until its release
  bool m_pinching = false;      // both fingers still down
  int64_t m_pinchFinger = 0;    // the second finger
  float m_pinchDistance = 0;    // between the fingers when the second came down
  engine::Vec2 m_pinchSize;     // the content's size then
  engine::Ref<engine::Button> m_zoomInButton;
  engine::Ref<engine::Button> m_zoomOutButton;
  std::vector<engine::Ref<engine::Button>> m_toolButtons;
  bool m_toolsEnabled = true;
  bool m_stepUnderPress = false;
  engine::Subscription m_touchDown, m_touchUp, m_touchDrag, m_historyStep;
};

class DrawingTool;
class DrawingToolBG;
extern template class DrawingSurface<DrawingTool>;
extern template class DrawingSurface<DrawingToolBG>;

}  // namespace draw
