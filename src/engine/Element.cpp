/*
 * Keeps the element tree: each parent owns its children and components, and layout is computed on
 * demand from anchors, pivot and the parent's size. Changes to the tree raise a version number.
 * Changes that can make a subtree start or stop being active compare its state before and after,
 * then run the owed lifecycle calls over a snapshot of its components. Per-component flags keep
 * those calls from being repeated, even when a callback changes the tree again.
 */
#include "engine/Element.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/Engine.h"

namespace engine {

namespace {

// Components of the subtree in depth-first order (parent before children), optionally only
// those on elements that are active in the hierarchy below `e`.
void CollectComponents(Element* e, bool activeOnly, std::vector<Ref<Component>>& out) {
  if (activeOnly && !e->activeSelf()) return;
  // Weak references, because a callback run from this list may delete components further down it.
  for (auto& c : e->components()) out.emplace_back(c.get());
  for (auto& ch : e->children()) CollectComponents(ch.get(), activeOnly, out);
}

bool LiveAndActive(const Element* e) { return e->IsLive() && e->activeInHierarchy(); }

// Starts at 1, so a reader that begins with 0 sees a change the first time it compares.
uint64_t g_treeVersion = 1;

}  // namespace

uint64_t TreeVersion() { return g_treeVersion; }
void detail::TreeChanged() { ++g_treeVersion; }

// Wakes a subtree that just became active in the live tree: every Awake first, then every
// OnEnable, so components can find each other in Awake before any of them is enabled.
void Element::ActivateSubtree(Element* e) {
  std::vector<Ref<Component>> comps;
  CollectComponents(e, true, comps);
  for (auto& r : comps) {
    Component* c = r.get();
    // Tested again for each component, since an earlier Awake may have deactivated or moved its
    // element. Disabled components are awoken too; only OnEnable waits for the enabled flag.
    if (!c || c->m_awoken || !LiveAndActive(c->element())) continue;
    c->m_awoken = true;
    c->Awake();
  }
  for (auto& r : comps) {
    Component* c = r.get();
    if (!c || !c->m_enabled || c->m_enabledCalled || !LiveAndActive(c->element())) continue;
    c->m_enabledCalled = true;
    c->OnEnable();
  }
}

// A subtree stopped being active in the live tree: OnDisable for what was enabled, and every
// routine of its components stops.
void Element::DeactivateSubtree(Element* e) {
  std::vector<Ref<Component>> comps;
  // Takes inactive elements too: the subtree's top is usually inactive by now, and an active-only
  // walk would stop there and find nothing.
  CollectComponents(e, false, comps);
  for (auto& r : comps) {
    Component* c = r.get();
    if (!c || !c->m_enabledCalled || LiveAndActive(c->element())) continue;
    c->m_enabledCalled = false;
    c->OnDisable();
  }
  if (!Engine::Exists()) return;
  // Covers disabled components as well, because disabling alone leaves routines running. Anything
  // an OnDisable made active again keeps its routines.
  for (auto& r : comps)
    if (Component* c = r.get(); c && !LiveAndActive(c->element())) Engine::Instance().StopRoutines(c);
}

Element::Element(std::string name_) : name(std::move(name_)) {}

Element::~Element() {
  // Components go first: their destructors stop their routines while the tree is still whole.
  m_components.clear();
  m_children.clear();
}

// Fills the parent less the four margins. With left 10, right 30 and pivot 0.5, sizeDelta.x is -40
// and anchoredPosition.x is -10: in a parent 200 wide the element is 160 wide and starts 10 from
// the left edge.
void Element::Stretch(float left, float bottom, float right, float top) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {-(left + right), -(bottom + top)};
  anchoredPosition = {left * (1 - pivot.x) - right * pivot.x, bottom * (1 - pivot.y) - top * pivot.y};
}

Vec2 Element::size() const { return RectIn(m_parent ? m_parent->size() : Vec2{0, 0}).size(); }

// Solves RectIn for sizeDelta and leaves the anchors alone, so an element with spread anchors
// still grows and shrinks with its parent afterwards.
void Element::SetSize(Vec2 s) {
  Vec2 parentSize = m_parent ? m_parent->size() : Vec2{0, 0};
  sizeDelta = s - parentSize * (anchorMax - anchorMin);
}

Rect Element::rect() const { return RectIn(m_parent ? m_parent->size() : Vec2{0, 0}); }

// The local origin is the pivot: a 100 wide element with pivot 0.25 spans x from -25 to 75.
Rect Element::RectIn(Vec2 parentSize) const {
  Vec2 s = parentSize * (anchorMax - anchorMin) + sizeDelta;
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

// Without a parent the parent rectangle is empty, which leaves the anchored position itself.
Vec2 Element::localPosition() const { return LocalPositionIn(m_parent ? m_parent->rect() : Rect{}); }

// Where the pivot lies in the parent's space: the pivot's share of the anchor rectangle, plus the
// anchored offset. With both anchors at 1 in a parent spanning -100 to 100, an offset of -20 gives
// 80.
Vec2 Element::LocalPositionIn(const Rect& pr) const {
  Vec2 ps = pr.size();
  Vec2 anchorRectMin = pr.min() + ps * anchorMin;
  Vec2 anchorRectSize = ps * (anchorMax - anchorMin);
  return anchorRectMin + anchorRectSize * pivot + anchoredPosition;
}

// The anchored offset enters the local position unscaled, so adding the difference is enough and
// the anchors stay as they are.
void Element::SetLocalPosition(Vec2 p) { anchoredPosition += p - localPosition(); }

Affine Element::LocalToParent() const { return LocalToParentIn(m_parent ? m_parent->rect() : Rect{}); }

Affine Element::LocalToParentIn(const Rect& parentRect) const {
  return Affine::TRS(LocalPositionIn(parentRect), localRotation, {localScale.x, localScale.y});
}

// Parents multiply from the left, so a point passes through the innermost transform first. Each
// step measures the parent's rectangle, which itself climbs to the top; walks over many elements
// should carry sizes down through the In variants, as DrawOrder does.
Affine Element::LocalToWorld() const {
  Affine m = LocalToParent();
  for (const Element* p = m_parent; p; p = p->m_parent) m = p->LocalToParent() * m;
  return m;
}

// Corner order is min-min, min-max, max-max, max-min, going round the rectangle.
void Element::GetWorldCorners(Vec2 out[4]) const {
  Affine m = LocalToWorld();
  Rect r = rect();
  out[0] = m.Apply({r.xMin(), r.yMin()});
  out[1] = m.Apply({r.xMin(), r.yMax()});
  out[2] = m.Apply({r.xMax(), r.yMax()});
  out[3] = m.Apply({r.xMax(), r.yMin()});
}

// Axis-aligned bounds of the turned corners: a 10 by 10 square turned an eighth of a circle gives
// about 14.1 by 14.1.
Rect Element::WorldRect() const {
  Vec2 c[4];
  GetWorldCorners(c);
  Vec2 mn = c[0], mx = c[0];
  for (int i = 1; i < 4; ++i) {
    mn = {std::min(mn.x, c[i].x), std::min(mn.y, c[i].y)};
    mx = {std::max(mx.x, c[i].x), std::max(mx.y, c[i].y)};
  }
  return Rect::MinMax(mn, mx);
}

Vec2 Element::ScreenToLocal(Vec2 canvasPoint) const { return LocalToWorld().Inverse().Apply(canvasPoint); }
Vec2 Element::LocalToScreen(Vec2 localPoint) const { return LocalToWorld().Apply(localPoint); }
bool Element::ContainsScreenPoint(Vec2 canvasPoint) const {
  Affine m = LocalToWorld();
  // A scale of zero leaves no inverse, so such an element contains no point.
  return m.Invertible() && rect().Contains(m.Inverse().Apply(canvasPoint));
}

// --- tree -------------------------------------------------------------------------------

Element* Element::CreateChild(std::string childName) {
  return AddChild(std::make_unique<Element>(std::move(childName)));
}

Element* Element::AddChild(std::unique_ptr<Element> child) {
  if (!child) return nullptr;
  Element* raw = child.get();
  bool wasActive = LiveAndActive(raw);
  raw->m_parent = this;
  m_children.push_back(std::move(child));
  detail::TreeChanged();
  // Runs after linking, so an Awake already sees its parent and siblings.
  if (!wasActive && LiveAndActive(raw)) ActivateSubtree(raw);
  return raw;
}

// Hands ownership to the caller; dropping the result deletes the element. No OnDisable runs here,
// so a caller that keeps the element alive must settle activity itself, as SetParent does.
std::unique_ptr<Element> Element::DetachFromParent() {
  if (!m_parent) return nullptr;
  detail::TreeChanged();
  auto& siblings = m_parent->m_children;
  for (auto it = siblings.begin(); it != siblings.end(); ++it) {
    if (it->get() == this) {
      std::unique_ptr<Element> self = std::move(*it);
      siblings.erase(it);
      m_parent = nullptr;
      return self;
    }
  }
  m_parent = nullptr;
  return nullptr;
}

void Element::SetParent(Element* newParent, bool keepWorldPosition) {
  if (m_isRoot) return;
  if (!newParent) {
    if (!Engine::Exists()) return;
    newParent = Engine::Instance().Root();
  }
  // IsChildOf counts the element itself, so this also refuses itself as parent, not just its
  // descendants. A parentless element is owned by its holder and enters a tree through AddChild.
  if (newParent == m_parent || newParent->IsChildOf(this) || !m_parent) return;

  // World pose of the pivot, assuming no skew along the chain.
  Vec2 worldPivot = LocalToWorld().Apply({0, 0});
  float worldRotation = 0;
  Vec2 worldScale{1, 1};
  for (const Element* e = this; e; e = e->m_parent) {
    worldRotation += e->localRotation;
    worldScale = worldScale * Vec2{e->localScale.x, e->localScale.y};
  }

  // Must be read before detaching, which cuts the link to the live root. A move between two active
  // parents then causes neither OnDisable nor OnEnable.
  bool wasActive = LiveAndActive(this);
  std::unique_ptr<Element> self = DetachFromParent();
  if (!self) return;
  m_parent = newParent;
  newParent->m_children.push_back(std::move(self));
  detail::TreeChanged();

  // Keeps the pivot's place, rotation and scale, not the size: with spread anchors the size
  // follows the new parent.
  if (keepWorldPosition) {
    float parentRotation = 0;
    Vec2 parentScale{1, 1};
    for (const Element* e = newParent; e; e = e->m_parent) {
      parentRotation += e->localRotation;
      parentScale = parentScale * Vec2{e->localScale.x, e->localScale.y};
    }
    localRotation = worldRotation - parentRotation;
    // World scale 2 under a parent scale of 0.5 needs a local scale of 4. A parent scale of 0
    // cannot be divided out, so the local scale stays.
    localScale.x = parentScale.x != 0 ? worldScale.x / parentScale.x : localScale.x;
    localScale.y = parentScale.y != 0 ? worldScale.y / parentScale.y : localScale.y;
    SetLocalPosition(newParent->LocalToWorld().Inverse().Apply(worldPivot));
  }

  bool isActive = LiveAndActive(this);
  if (wasActive && !isActive) DeactivateSubtree(this);
  else if (!wasActive && isActive) ActivateSubtree(this);
}

int Element::GetSiblingIndex() const {
  if (!m_parent) return 0;
  auto& s = m_parent->m_children;
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i].get() == this) return int(i);
  return 0;
}

void Element::SetSiblingIndex(int index) {
  if (!m_parent) return;
  auto& s = m_parent->m_children;
  int from = GetSiblingIndex();
  // The index is the final place, counted with the element already taken out: moving A to 2 in A B
  // C D gives B C A D. Out-of-range values go to the nearest end.
  int to = std::clamp(index, 0, int(s.size()) - 1);
  if (from == to) return;
  std::unique_ptr<Element> self = std::move(s[from]);
  s.erase(s.begin() + from);
  s.insert(s.begin() + to, std::move(self));
  detail::TreeChanged();
}

void Element::SetAsLastSibling() { SetSiblingIndex(m_parent ? m_parent->childCount() - 1 : 0); }
void Element::SetAsFirstSibling() { SetSiblingIndex(0); }

Element* Element::Find(const std::string& childName) const {
  for (auto& c : m_children)
    if (c->name == childName) return c.get();
  return nullptr;
}

// Depth first: a match inside an earlier child wins over a later direct child. Inactive elements
// are found too.
Element* Element::FindDeep(const std::string& descendantName) const {
  for (auto& c : m_children) {
    if (c->name == descendantName) return c.get();
    if (Element* d = c->FindDeep(descendantName)) return d;
  }
  return nullptr;
}

bool Element::IsChildOf(const Element* ancestor) const {
  for (const Element* e = this; e; e = e->m_parent)
    if (e == ancestor) return true;
  return false;
}

// --- activity ---------------------------------------------------------------------------

bool Element::activeInHierarchy() const {
  for (const Element* e = this; e; e = e->m_parent)
    if (!e->m_activeSelf) return false;
  return true;
}

// A detached tree ends at a top that is not the engine's root, so nothing in it is live, however
// active its flags are.
bool Element::IsLive() const {
  const Element* e = this;
  while (e->m_parent) e = e->m_parent;
  return e->m_isRoot;
}

void Element::SetActive(bool active) {
  if (m_activeSelf == active) return;
  // Under an inactive ancestor this is false before and after, so only the flag changes.
  bool wasActive = LiveAndActive(this);
  m_activeSelf = active;
  detail::TreeChanged();
  PropagateActive(wasActive);
}

void Element::PropagateActive(bool wasActive) {
  bool isActive = LiveAndActive(this);
  if (wasActive && !isActive) DeactivateSubtree(this);
  else if (!wasActive && isActive) ActivateSubtree(this);
}

void Element::RunAwakeIfNeeded() {
  if (LiveAndActive(this)) ActivateSubtree(this);
}

// --- components -------------------------------------------------------------------------

void Element::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->m_element = this;
  m_components.push_back(std::move(component));
  CountKinds();
  detail::TreeChanged();
  if (!LiveAndActive(this)) return;
  Ref<Component> ref(c);
  c->m_awoken = true;
  c->Awake();
  // Awake may have switched the component off and on again, in which case SetEnabled has already
  // called OnEnable.
  if (!ref || !c->m_enabled || c->m_enabledCalled || !LiveAndActive(this)) return;
  c->m_enabledCalled = true;
  c->OnEnable();
}

// One bit per kind: an enabled Graphic (1) and Mask (4) give 2 + 16 = 18. It must be rerun
// whenever a component is added, removed, enabled or disabled, and eight bits leave room for kinds
// up to 7.
void Element::CountKinds() {
  uint8_t kinds = 0;
  for (auto& c : m_components)
    if (c->enabled()) kinds |= uint8_t(1u << unsigned(c->kind()));
  m_enabledKinds = kinds;
}

// --- destruction ------------------------------------------------------------------------

void Element::Destroy() {
  if (m_destroying || m_isRoot) return;
  m_destroying = true;
  detail::TreeChanged();
  if (Engine::Exists()) {
    Engine::Instance().ScheduleDestroy(this);
    return;
  }
  // No frame loop: nothing is live, so no lifecycle calls are owed. A parentless element
  // belongs to whoever holds it.
  if (m_parent) DetachFromParent().reset();
}

}  // namespace engine
