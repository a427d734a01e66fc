/*
 * Passes presses, releases and drags on the input area to the current tool, and sizes and moves
 * the content inside that area. Held presses are polled each frame, after a check for a second
 * finger, which takes the press away from the tool. Button zooms and pinches share two values, a
 * focus point in the area and the fraction of the content kept under it; the position is worked
 * out from them at each size and then clamped, as it is for a pan. History steps taken under a
 * press wait for its release before they are reported.
 */
#include "draw/DrawingSurface.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "draw/DrawingTool.h"
#include "draw/DrawingToolBG.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Tween.h"

namespace draw {

using engine::Vec2;

template <class Tool>
void DrawingSurface<Tool>::BindSurface(const SurfaceParts& parts) {
  m_canvasInput = parts.canvasInput;
  m_canvasContent = parts.canvasContent;
  m_canvasSizes = parts.canvasSizes;
  m_zoomInButton = parts.zoomInButton;
  m_zoomOutButton = parts.zoomOutButton;
  m_toolButtons.assign(parts.toolButtons.begin(), parts.toolButtons.end());
  // Done here as well as in AddTool, so the right button is lit whether the parts or the tools
  // come first.
  LightToolButtons();
}

template <class Tool>
void DrawingSurface<Tool>::AddTool(int kind, std::unique_ptr<Tool> tool) {
  // Taken before the move empties `tool`; the map owns the tool and m_currentTool only points at
  // it.
  Tool* added = tool.get();
  m_tools[kind] = std::move(tool);
  if (!m_currentTool) {
    m_currentTool = added;
    m_currentKind = kind;
    LightToolButtons();
  }
}

template <class Tool>
void DrawingSurface<Tool>::SetTool(int kind) {
  auto it = m_tools.find(kind);
  if (it == m_tools.end()) {
    engine::Log::Warning("Tool does not exist");
    return;
  }
  m_currentTool = it->second.get();
  m_currentKind = kind;
  LightToolButtons();
}

template <class Tool>
void DrawingSurface<Tool>::LightToolButtons() {
  // The kind is 0 before a tool is added, so without the m_currentTool test button 0 would light
  // with no tool behind it.
  for (size_t kind = 0; kind < m_toolButtons.size(); ++kind)
    if (engine::Button* button = m_toolButtons[kind].get()) button->SetSelected(m_currentTool && int(kind) == m_currentKind);
}

template <class Tool>
void DrawingSurface<Tool>::WireInput() {
  CanvasInput* input = m_canvasInput.get();
  if (!input) return;
  m_touchDown = input->OnTouchDown.Subscribe([this](CanvasInput*, const engine::PointerEventData& e) {
    if (m_toolsEnabled && m_currentTool) m_currentTool->OnTouchDown(e);
  });
  m_touchUp = input->OnTouchUp.Subscribe([this](CanvasInput*, const engine::PointerEventData& e) {
    if (m_pinching) EndPinch();
    const bool gesture = std::exchange(m_twoFingers, false);
    if (!gesture && m_toolsEnabled && m_currentTool) m_currentTool->OnTouchUp(e);
    // Read after the tool has had its release, because a stroke pushed there may set the flag and
    // must be reported with this same release.
    if (std::exchange(m_stepUnderPress, false) && Shown()) StepFinished();
  });
  m_touchDrag = input->OnTouchDrag.Subscribe([this](CanvasInput*, const engine::PointerEventData& e) {
    if (!m_twoFingers && m_toolsEnabled && m_currentTool) m_currentTool->OnTouchDrag(e);
  });
}

template <class Tool>
void DrawingSurface<Tool>::FollowHistory(CommandStack& history) {
  m_historyStep = history.OnStep.Subscribe([this] {
    const CanvasInput* input = m_canvasInput.get();
    // A flag, not a count: several steps under one press are reported by a single call.
    if (input && input->PointerDown())
      m_stepUnderPress = true;
    else if (Shown())
      StepFinished();
  });
}

template <class Tool>
bool DrawingSurface<Tool>::Shown() const {
  // A screen closing mid-stroke ends its press too (CanvasInput::OnDisable), after its back has
  // saved: a step finished on the way out is not reported.
  const CanvasInput* input = m_canvasInput.get();
  return !input || input->isActiveAndEnabled();
}

template <class Tool>
void DrawingSurface<Tool>::ActOnHeldPointer() {
  // Runs first, so a second finger that lands in this frame cancels the stroke before the tool can
  // paint again.
  FollowFingers();
  CanvasInput* input = m_canvasInput.get();
  if (m_twoFingers || !m_toolsEnabled || !m_currentTool || !input) return;
  if (input->PointerOverCanvas() && input->PointerDown()) m_currentTool->OnTouchHeld();
}

template <class Tool>
void DrawingSurface<Tool>::FollowFingers() {
  CanvasInput* input = m_canvasInput.get();
  engine::Element* content = m_canvasContent.get();
  if (!input || !content || m_canvasSizes.empty() || !engine::Engine::Exists()) return;
  const engine::Input& in = engine::Engine::Instance().input();
  const std::vector<engine::Input::Finger>& others = in.otherFingers();
  if (!m_pinching) {
    // A second finger on the area while the first presses it.
    if (!input->PointerDown() || others.empty()) return;
    const engine::Input::Finger& second = others.front();
    if (!input->element()->WorldRect().Contains(second.position)) return;
    // m_twoFingers is still set when the second finger lifts and returns under the same press; the
    // tool was cancelled the first time and is not told again.
    if (!m_twoFingers && m_toolsEnabled && m_currentTool) m_currentTool->OnTouchCancel();
    m_twoFingers = m_pinching = true;
    m_pinchFinger = second.id;
    // A zoom still running would keep resizing the content against the fingers; it has to stop
    // before the starting size is read below.
    engine::Tweens::KillAll(content);
    const Vec2 a = AreaPoint(in.pointerPosition()), b = AreaPoint(second.position);
    // At least 1, because the later spread is divided by it and the fingers may meet at one point.
    m_pinchDistance = std::max((b - a).Length(), 1.0f);
    m_pinchSize = content->size();
    m_zoomFocus = (a + b) * 0.5f;
    m_zoomFraction = FractionUnder(m_zoomFocus);
    return;
  }
  auto second = std::find_if(others.begin(), others.end(), [this](const auto& f) { return f.id == m_pinchFinger; });
  if (second == others.end()) {
    // Only the pinch ends here; m_twoFingers stays set until the first finger's release, so the
    // tool does not resume painting.
    EndPinch();
    return;
  }
  const Vec2 a = AreaPoint(in.pointerPosition()), b = AreaPoint(second->position);
  // The picture point that was between the fingers stays between them, at the size they
  // spread it to.
  const float smallest = m_canvasSizes.front().x, largest = m_canvasSizes.back().x;
  // The width is clamped and turned back into a factor, so the height keeps its proportion. With
  // sizes from 500 to 1000 wide, a start width of 600 and fingers going from 100 to 150 apart, the
  // width becomes 900 and the factor 1.5; at 200 apart, 1200 is cut to 1000. The sizes must
  // therefore be listed from smallest to largest.
  const float scale = m_pinchSize.x > 0 ? std::clamp(m_pinchSize.x * (b - a).Length() / m_pinchDistance, smallest, largest) / m_pinchSize.x : 1;
  content->SetSize(m_pinchSize * scale);
  // The focus follows the fingers while the fraction stays as it was at the start, so moving both
  // fingers together pans.
  m_zoomFocus = (a + b) * 0.5f;
  PlaceAroundFocus();
}

template <class Tool>
void DrawingSurface<Tool>::EndPinch() {
  m_pinching = false;
  const engine::Element* content = m_canvasContent.get();
  if (!content || m_canvasSizes.empty()) return;
  // Settles on the nearest zoom size, so the buttons step on from there.
  int nearest = 0;
  // Compares widths only, and a tie keeps the lower level: with 500, 1000 and 1500, a width of
  // 1200 settles on 1000, and so does 1250.
  for (int i = 1; i < int(m_canvasSizes.size()); ++i)
    if (std::abs(m_canvasSizes[size_t(i)].x - content->size().x) < std::abs(m_canvasSizes[size_t(nearest)].x - content->size().x))
      nearest = i;
  Zoom(nearest, m_zoomFocus);
}

template <class Tool>
Vec2 DrawingSurface<Tool>::AreaPoint(Vec2 canvasPoint) const {
  const CanvasInput* input = m_canvasInput.get();
  if (!input) return canvasPoint;
  const engine::Element* area = input->element();
  const Vec2 local = area->ScreenToLocal(canvasPoint);
  const engine::Rect r = area->rect();
  // Points inside the area have x from 0 upward and y from 0 downward: 100 right of and 50 below
  // the corner is (100, -50).
  return {local.x - r.xMin(), local.y - r.yMax()};
}

template <class Tool>
void DrawingSurface<Tool>::ZoomIn() {
  if (m_canvasSizes.empty() || m_zoomLevel >= int(m_canvasSizes.size()) - 1) return;
  const Vec2 area = AreaSize();
  Zoom(std::min(m_zoomLevel + 1, int(m_canvasSizes.size()) - 1), {area.x * 0.5f, -area.y * 0.5f});
}

template <class Tool>
void DrawingSurface<Tool>::ZoomOut() {
  if (m_canvasSizes.empty() || m_zoomLevel <= 0) return;
  const Vec2 area = AreaSize();
  Zoom(std::max(m_zoomLevel - 1, 0), {area.x * 0.5f, -area.y * 0.5f});
}

template <class Tool>
void DrawingSurface<Tool>::Zoom(int level, Vec2 focus) {
  // Set at once, not when the animation ends, so a second tap steps on from the new level and the
  // buttons already show its limits.
  m_zoomLevel = level;
  const Vec2 size = m_canvasSizes[size_t(level)];
  if (engine::Button* in = m_zoomInButton.get()) in->SetInteractable(level < int(m_canvasSizes.size()) - 1);
  if (engine::Button* out = m_zoomOutButton.get()) out->SetInteractable(level > 0);
  engine::Element* content = m_canvasContent.get();
  if (!content) return;
  // Around what the child looks at: the middle of the view for the buttons, the point between
  // the fingers for a pinch.
  m_zoomFocus = focus;
  m_zoomFraction = FractionUnder(m_zoomFocus);
  // A quick second tap starts from where the first zoom has got to.
  engine::Tweens::KillAll(content);
  const Vec2 from = content->size();
  engine::Ref<engine::Element> target = content;
  // Each step sets the size before the position, since PlaceAroundFocus computes from the
  // content's current size.
  auto tween = std::make_shared<engine::Tween>(content, ZOOM_TIME, [this, target, from, size](float t) {
    engine::Element* e = target.get();
    if (!e) return;
    e->SetSize(engine::Lerp(from, size, t));
    PlaceAroundFocus();
  });
  tween->SetEase(engine::Ease::InOutQuad);
  m_zoomTween = tween;
  if (engine::Engine::Exists()) engine::Engine::Instance().AddTween(tween);
}

template <class Tool>
Vec2 DrawingSurface<Tool>::AreaSize() const {
  const CanvasInput* input = m_canvasInput.get();
  const engine::Element* content = m_canvasContent.get();
  return input ? input->element()->size() : content ? content->size() : Vec2{};
}

template <class Tool>
Vec2 DrawingSurface<Tool>::FractionUnder(Vec2 focus) const {
  const engine::Element* content = m_canvasContent.get();
  if (!content) return {0, 0};
  const Vec2 size = content->size(), pos = content->anchoredPosition;
  // The y difference is reversed because the content hangs down from its position. For content of
  // 800 x 600 at (-100, 50), the focus (300, -250) gives (400 / 800, 300 / 600), or (0.5, 0.5).
  return {size.x > 0 ? (focus.x - pos.x) / size.x : 0, size.y > 0 ? (pos.y - focus.y) / size.y : 0};
}

template <class Tool>
void DrawingSurface<Tool>::PlaceAroundFocus() {
  engine::Element* content = m_canvasContent.get();
  if (!content) return;
  const Vec2 size = content->size();
  // The inverse of FractionUnder: if the content there grows to 1200 x 900, the same focus and
  // fraction put it at (300 - 600, -250 + 450), or (-300, 200).
  const Vec2 pos{m_zoomFocus.x - m_zoomFraction.x * size.x, m_zoomFocus.y + m_zoomFraction.y * size.y};
  content->anchoredPosition = GetCanvasBoundedPosition(pos, size);
}

template <class Tool>
void DrawingSurface<Tool>::Pan(Vec2 delta) {
  engine::Element* content = m_canvasContent.get();
  if (!content) return;
  content->anchoredPosition = GetCanvasBoundedPosition(content->anchoredPosition + delta, content->size());
  // Mid-zoom, the pan moves what the zoom holds still, so the rest of the zoom keeps it.
  if (m_zoomTween && m_zoomTween->IsAlive()) m_zoomFraction = FractionUnder(m_zoomFocus);
}

namespace {
// The lowest bound is tested first, so content smaller than the area sits at the lowest bound.
float ClampLowFirst(float v, float lowest, float highest) {
  if (v < lowest) return lowest;
  if (v > highest) return highest;
  return v;
}
}  // namespace

template <class Tool>
Vec2 DrawingSurface<Tool>::GetCanvasBoundedPosition(Vec2 pos, Vec2 size) const {
  const CanvasInput* input = m_canvasInput.get();
  const Vec2 area = input ? input->element()->size() : size;
  // Content of 800 x 600 in an area of 600 x 500 may lie from -200 to 0 across and from 0 to 100
  // up, so no gap opens at an edge. With no input area the only position left is (0, 0).
  return {ClampLowFirst(pos.x, -(size.x - area.x), 0), ClampLowFirst(pos.y, 0, size.y - area.y)};
}

template <class Tool>
GridPosition DrawingSurface<Tool>::GetTile(const engine::Element* rect, Vec2 pointer, Vec2 gridDimensions) {
  const int columns = int(gridDimensions.x), rows = int(gridDimensions.y);
  if (!rect) return {columns, rows};
  const engine::Rect r = rect->rect();
  // A rectangle with no area holds no cell: give one beyond the grid, which every tool rejects.
  if (!(r.width > 0) || !(r.height > 0)) return {columns, rows};
  const Vec2 local = rect->ScreenToLocal(pointer);
  // Truncated toward zero; negatives become 0, and no upper limit beyond keeping the number
  // representable (the tools test validity).
  auto cell = [](float count, float offset, float extent) {
    // With 13 columns over a width of 260, an offset of 130 gives 6.5 and so column 6; an offset
    // of 300 gives 15, cut to 14, which is still beyond the grid.
    const float v = std::trunc(count * offset / extent);
    // Negated so that a value that is not a number also gives 0 and never reaches the conversion
    // to int.
    if (!(v > 0)) return 0;
    return int(std::min(v, count + 1));
  };
  return {cell(float(columns), local.x - r.xMin(), r.width), cell(float(rows), local.y - r.yMin(), r.height)};
}

template <class Tool>
Vec2 DrawingSurface<Tool>::LocalDragDelta(const engine::PointerEventData& e) const {
  const CanvasInput* input = m_canvasInput.get();
  if (!input) return {0, 0};
  const engine::Element* area = input->element();
  // Two converted points are subtracted so the area's own offset cancels out; converting the delta
  // alone would include it.
  return area->ScreenToLocal(e.position + e.delta) - area->ScreenToLocal(e.position);
}

// The member bodies are visible only here, so another tool type needs its own line here and in the
// header, and its full definition included above.
template class DrawingSurface<DrawingTool>;
template class DrawingSurface<DrawingToolBG>;

}  // namespace draw
