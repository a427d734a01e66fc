#include "engine/DrawOrder.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/Element.h"
#include "engine/Graphic.h"

namespace engine::detail {

namespace {

Rect Bounds(const Affine& world, Rect r) {
  Vec2 c[4] = {world.Apply({r.xMin(), r.yMin()}), world.Apply({r.xMin(), r.yMax()}),
               world.Apply({r.xMax(), r.yMax()}), world.Apply({r.xMax(), r.yMin()})};
  Vec2 mn = c[0], mx = c[0];
  for (int i = 1; i < 4; ++i) {
    mn = {std::min(mn.x, c[i].x), std::min(mn.y, c[i].y)};
    mx = {std::max(mx.x, c[i].x), std::max(mx.y, c[i].y)};
  }
  return Rect::MinMax(mn, mx);
}

Rect Intersect(const Rect& a, const Rect& b) {
  Vec2 mn{std::max(a.xMin(), b.xMin()), std::max(a.yMin(), b.yMin())};
  Vec2 mx{std::min(a.xMax(), b.xMax()), std::min(a.yMax(), b.yMax())};
  mx = {std::max(mn.x, mx.x), std::max(mn.y, mx.y)};
  return Rect::MinMax(mn, mx);
}

}  // namespace

int DrawOrder::NewLayer(Element* root, int sortingOrder) {
  if (m_used == int(m_layers.size())) m_layers.emplace_back();
  DrawLayer& l = m_layers[m_used];
  l.root = root;
  l.sortingOrder = sortingOrder;
  l.treeIndex = m_used;
  l.ops.clear();
  return m_used++;
}

void DrawOrder::Build(Element* root) {
  m_used = 0;
  m_sorted.clear();
  if (!root || !root->activeSelf()) return;
  int sorting = 0;
  if (auto* cv = root->GetComponent<Canvas>(); cv && cv->enabled()) sorting = cv->sortingOrder;
  int layer = NewLayer(root, sorting);
  Visit(root, State{Affine{}, 1.0f, false, false, Rect{}}, layer, true);
  for (int i = 0; i < m_used; ++i) m_sorted.push_back(&m_layers[i]);
  std::stable_sort(m_sorted.begin(), m_sorted.end(),
                   [](const DrawLayer* a, const DrawLayer* b) { return a->sortingOrder < b->sortingOrder; });
}

void DrawOrder::Visit(Element* e, const State& parent, int layer, bool layerRoot) {
  if (!e->activeSelf()) return;
  Canvas* canvas = nullptr;
  CanvasGroup* group = nullptr;
  bool mask = false, graphics = false;
  for (auto& c : e->components()) {
    Component* comp = c.get();
    if (!comp->enabled()) continue;
    if (dynamic_cast<Graphic*>(comp)) graphics = true;
    else if (auto* cv = dynamic_cast<Canvas*>(comp)) { if (!canvas) canvas = cv; }
    else if (auto* g = dynamic_cast<CanvasGroup*>(comp)) { if (!group) group = g; }
    else if (dynamic_cast<Mask*>(comp)) mask = true;
  }
  if (canvas && !layerRoot) {
    // A layer of its own; clipping does not carry over into it.
    State s = parent;
    s.clipped = false;
    Visit(e, s, NewLayer(e, canvas->sortingOrder), true);
    return;
  }
  State s;
  s.world = parent.world * e->LocalToParent();
  s.alpha = parent.alpha * (group ? Clamp(group->alpha, 0, 1) : 1.0f);
  s.hitsPassThrough = parent.hitsPassThrough || (group && !group->blocksRaycasts);
  s.clipped = parent.clipped;
  s.clip = parent.clip;
  if (graphics)
    m_layers[layer].ops.push_back({DrawOp::Graphics, e, s.world, s.alpha, s.hitsPassThrough, s.clipped, s.clip});
  bool clips = mask && e->childCount() > 0;
  if (clips) {
    Rect r = Bounds(s.world, e->rect());
    m_layers[layer].ops.push_back({DrawOp::PushClip, e, s.world, s.alpha, s.hitsPassThrough, s.clipped, r});
    s.clip = s.clipped ? Intersect(s.clip, r) : r;
    s.clipped = true;
  }
  for (auto& ch : e->children()) Visit(ch.get(), s, layer, false);
  if (clips) m_layers[layer].ops.push_back({DrawOp::PopClip, e, s.world, s.alpha, s.hitsPassThrough, s.clipped, s.clip});
}

}  // namespace engine::detail
