#include "engine/DrawOrder.h"

#include <algorithm>
#include <cmath>

#include "engine/Component.h"
#include "engine/Element.h"
#include "engine/Graphic.h"

namespace engine::detail {

namespace {

Rect Bounds(const Affine& world, Rect r) {
  if (world.b == 0 && world.c == 0) {  // upright: the corners map straight across
    Vec2 p = world.Apply(r.min()), q = world.Apply(r.max());
    return Rect::MinMax({std::min(p.x, q.x), std::min(p.y, q.y)}, {std::max(p.x, q.x), std::max(p.y, q.y)});
  }
  Vec2 c[4] = {world.Apply({r.xMin(), r.yMin()}), world.Apply({r.xMin(), r.yMax()}),
               world.Apply({r.xMax(), r.yMax()}), world.Apply({r.xMax(), r.yMin()})};
  Vec2 mn = c[0], mx = c[0];
  for (int i = 1; i < 4; ++i) {
    mn = {std::min(mn.x, c[i].x), std::min(mn.y, c[i].y)};
    mx = {std::max(mx.x, c[i].x), std::max(mx.y, c[i].y)};
  }
  return Rect::MinMax(mn, mx);
}

// Rectangles that do not overlap give a size of zero, never a negative one: for x ranges 0..10 and
// 20..30 the minimum is 20, and the maximum of 10 is raised to 20.
Rect Intersect(const Rect& a, const Rect& b) {
  Vec2 mn{std::max(a.xMin(), b.xMin()), std::max(a.yMin(), b.yMin())};
  Vec2 mx{std::min(a.xMax(), b.xMax()), std::min(a.yMax(), b.yMax())};
  mx = {std::max(mn.x, mx.x), std::max(mn.y, mx.y)};
  return Rect::MinMax(mn, mx);
}

// Closed rectangles: a graphic of no size (a text that centres itself on a point) still shows
// when its point lies within the view.
bool Meets(const Rect& a, const Rect& b) {
  return a.xMin() <= b.xMax() && b.xMin() <= a.xMax() && a.yMin() <= b.yMax() && b.yMin() <= a.yMax();
}

constexpr uint8_t Bit(Component::Kind kind) { return uint8_t(1u << unsigned(kind)); }

// How far shadows and outlines reach beyond the rectangle.
Vec2 Reach(const Element* e) {
  Vec2 reach;
  if (!(e->enabledKinds() & Bit(Component::Kind::Effect))) return reach;
  for (auto& c : e->components())
    if (c->enabled() && c->kind() == Component::Kind::Effect) {
      Vec2 d = static_cast<const Effect*>(c.get())->effectDistance;
      reach = {std::max(reach.x, std::abs(d.x)), std::max(reach.y, std::abs(d.y))};
    }
  return reach;
}

// The canvas bounds of a graphic with what its effects reach.
Rect Reached(const Rect& bounds, Vec2 reach) {
  return {bounds.x - reach.x, bounds.y - reach.y, bounds.width + 2 * reach.x, bounds.height + 2 * reach.y};
}

// What a mask on `e` clips its descendants to, given the canvas bounds of its rectangle.
Rect ClipOf(const Element* e, const Rect& bounds) {
  float padding = 0;
  for (auto& c : e->components())
    if (c->enabled() && c->kind() == Component::Kind::Mask)
      padding = std::max(padding, static_cast<const Mask*>(c.get())->padding);
  return Reached(bounds, {padding, padding});
}

// A layer starts below `e` (layers are not clipped by what clips above them).
bool LayerBelow(const Element* e) {
  for (const Canvas* c : Canvas::Live())
    if (c->element() != e && c->element()->IsChildOf(e)) return true;
  return false;
}

// Leaves out bounds, which follows from world and rect, and hitsPassThrough, which does not change
// the picture. The clip of an unclipped graphic has no effect, so it is left out as well.
void AddOp(engine::Digest& sum, const DrawOp& op) {
  sum.Add(op.kind);
  sum.Add(op.element);
  sum.Add(op.world);
  sum.Add(op.rect);
  sum.Add(op.alpha);
  sum.Add(op.clipped);
  if (op.clipped || op.kind != DrawOp::Graphics) sum.Add(op.clip);
}

}  // namespace

int DrawOrder::NewLayer(Element* root, int sortingOrder) {
  // Layers of an earlier build are reused, and a new one is added only when they run out. Callers
  // keep the index, because growing m_layers can move the layers.
  if (m_used == int(m_layers.size())) m_layers.emplace_back();
  DrawLayer& l = m_layers[m_used];
  l.root = root;
  l.sortingOrder = sortingOrder;
  l.treeIndex = m_used;
  l.ops.clear();
  m_sum.Add(sortingOrder);
  return m_used++;
}

void DrawOrder::Build(Element* root) {
  m_used = 0;
  m_sorted.clear();
  m_sum = {};
  if (!root || !root->activeSelf()) return;
  int sorting = 0;
  if (auto* cv = root->GetComponent<Canvas>(); cv && cv->enabled()) sorting = cv->sortingOrder;
  int layer = NewLayer(root, sorting);
  // The root has no parent: an empty parent rectangle leaves its own placement as it is.
  m_canvas = Bounds(root->LocalToParent(), root->rect());
  Visit(root, State{Affine{}, Rect{}, 1.0f, false, false, Rect{}, m_canvas}, layer, true);
  // The pointers are taken only now that the walk has added its last layer, since growing m_layers
  // would leave earlier ones dangling. The stable sort keeps layers of equal sortingOrder in tree
  // order.
  for (int i = 0; i < m_used; ++i) m_sorted.push_back(&m_layers[i]);
  std::stable_sort(m_sorted.begin(), m_sorted.end(),
                   [](const DrawLayer* a, const DrawLayer* b) { return a->sortingOrder < b->sortingOrder; });
}

void DrawOrder::Visit(Element* e, const State& parent, int layer, bool layerRoot) {
  if (!e->activeSelf()) return;
  const uint8_t kinds = e->enabledKinds();
  Canvas* canvas = nullptr;
  CanvasGroup* group = nullptr;
  if (kinds & (Bit(Component::Kind::Canvas) | Bit(Component::Kind::CanvasGroup))) {
    for (auto& c : e->components()) {
      Component* comp = c.get();
      if (!comp->enabled()) continue;
      if (comp->kind() == Component::Kind::Canvas && !canvas) canvas = static_cast<Canvas*>(comp);
      if (comp->kind() == Component::Kind::CanvasGroup && !group) group = static_cast<CanvasGroup*>(comp);
    }
  }
  if (canvas && !layerRoot) {
    // A layer of its own; clipping does not carry over into it.
    State s = parent;
    s.clipped = false;
    s.view = m_canvas;
    Visit(e, s, NewLayer(e, canvas->sortingOrder), true);
    return;
  }
  State s;
  s.world = parent.world * e->LocalToParentIn(parent.rect);
  s.rect = e->RectIn(parent.rect.size());
  s.alpha = parent.alpha * (group ? Clamp(group->alpha, 0, 1) : 1.0f);
  s.hitsPassThrough = parent.hitsPassThrough || (group && !group->blocksRaycasts);
  s.clipped = parent.clipped;
  s.clip = parent.clip;
  s.view = parent.view;
  const Rect bounds = Bounds(s.world, s.rect);
  const bool graphics = kinds & Bit(Component::Kind::Graphic);
  const bool meets = Meets(graphics ? Reached(bounds, Reach(e)) : bounds, s.view);
  const bool clips = (kinds & Bit(Component::Kind::Mask)) && e->childCount() > 0;
  const Rect clip = clips ? ClipOf(e, bounds) : Rect{};
  // A mask out of sight clips all it holds away but for the layers below it (layers are not
  // clipped). Anything else out of sight is walked on: a child may stand outside its parent.
  if (!meets && !layerRoot && clips && !Meets(clip, s.view) && !LayerBelow(e)) return;
  std::vector<DrawOp>& ops = m_layers[layer].ops;
  if (graphics && meets) {
    ops.push_back({DrawOp::Graphics, s.hitsPassThrough, s.clipped, e, s.world, s.rect, bounds, s.alpha, s.clip});
    AddOp(m_sum, ops.back());
    for (auto& c : e->components()) {
      if (!c->enabled()) continue;
      if (c->kind() == Component::Kind::Graphic) {
        static_cast<const Graphic*>(c.get())->AddToDigest(m_sum);
      } else if (c->kind() == Component::Kind::Effect) {
        auto* effect = static_cast<const Effect*>(c.get());
        m_sum.Add(effect->effectColor);
        m_sum.Add(effect->effectDistance);
      }
    }
  }
  if (clips) {
    ops.push_back({DrawOp::PushClip, s.hitsPassThrough, s.clipped, e, s.world, s.rect, bounds, s.alpha, clip});
    AddOp(m_sum, ops.back());
    s.clip = s.clipped ? Intersect(s.clip, clip) : clip;
    s.clipped = true;
    s.view = Intersect(s.view, clip);
  }
  for (auto& ch : e->children()) Visit(ch.get(), s, layer, false);
  if (clips) {
    std::vector<DrawOp>& after = m_layers[layer].ops;  // children of a new layer may have grown the list
    after.push_back({DrawOp::PopClip, s.hitsPassThrough, s.clipped, e, s.world, s.rect, s.clip, s.alpha, s.clip});
    m_sum.Add(DrawOp::PopClip);
  }
}

}  // namespace engine::detail
