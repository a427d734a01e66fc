#pragma once
// The element tree. Every element has a layout rectangle in its parent's space:
//
//   anchor rectangle = parent rect min + parent size * [anchorMin, anchorMax]
//   size             = parent size * (anchorMax - anchorMin) + sizeDelta
//   pivot position   = anchor rectangle min + anchor rectangle size * pivot + anchoredPosition
//   rect()           = (-pivot * size, size)          local rectangle, relative to the pivot
//
// then scaled by localScale (x, y; z is kept for tweens but not drawn) and rotated by
// localRotation degrees counter-clockwise. Units are canvas units: the root is the canvas (the
// 1920 x 1080 reference grown along one axis to the window's shape) with its origin at the
// lower-left corner and y pointing up. "Screen" points below are canvas points.
//
// Elements own their children and their components. Destroy() is deferred to the end of the
// frame: then every enabled component of the subtree gets OnDisable, then every component
// OnDestroy, parents before children, their routines stop and the subtree is deleted;
// afterwards Ref<> handles read as null. A parentless element that is not in the live tree
// belongs to whoever holds its unique_ptr, so Destroy() only marks it. Without an Engine,
// Destroy() deletes at once.
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class Component;
class Engine;

class Element : public Object {
 public:
  explicit Element(std::string name = {});
  ~Element() override;

  std::string name;

  // --- layout rectangle (public fields; tweens and layout groups write them) ---
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};
  Vec3 localScale{1, 1, 1};
  float localRotation = 0;  // degrees, counter-clockwise

  // Anchors and pivot in one go: e.g. SetAnchors({0,0},{1,1}) stretches over the parent.
  void SetAnchors(Vec2 min, Vec2 max) { anchorMin = min; anchorMax = max; }
  void SetAnchorsAndPivot(Vec2 point) { anchorMin = anchorMax = pivot = point; }
  // Stretch over the parent with the given insets (left, bottom, right, top).
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

  Vec2 size() const;
  void SetSize(Vec2 size);  // sets sizeDelta so that size() == size under the current anchors
  Rect rect() const;        // local rectangle relative to the pivot
  Vec2 localPosition() const;         // pivot position in the parent's local space
  void SetLocalPosition(Vec2 p);      // moves anchoredPosition so localPosition() == p

  Affine LocalToParent() const;
  // The same three for a parent rectangle already at hand: a walk down the tree carries it
  // along instead of asking each parent again.
  Rect RectIn(Vec2 parentSize) const;
  Vec2 LocalPositionIn(const Rect& parentRect) const;
  Affine LocalToParentIn(const Rect& parentRect) const;
  Affine LocalToWorld() const;        // local -> canvas
  void GetWorldCorners(Vec2 out[4]) const;  // lower-left, upper-left, upper-right, lower-right
  Rect WorldRect() const;             // axis-aligned bounds of the corners
  Vec2 ScreenToLocal(Vec2 canvasPoint) const;
  Vec2 LocalToScreen(Vec2 localPoint) const;
  bool ContainsScreenPoint(Vec2 canvasPoint) const;  // inside rect(), rotation and scale included

  // --- tree ---
  Element* parent() const { return m_parent; }
  int childCount() const { return int(m_children.size()); }
  Element* GetChild(int index) const { return m_children[index].get(); }
  const std::vector<std::unique_ptr<Element>>& children() const { return m_children; }
  Element* CreateChild(std::string childName);  // appended as the last child
  Element* AddChild(std::unique_ptr<Element> child);  // takes ownership, last child
  // Moves this element under another parent (last child). With keepWorldPosition the world
  // position, rotation and scale are kept; otherwise the layout fields stay as they are.
  void SetParent(Element* newParent, bool keepWorldPosition = false);
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);  // clamped to the valid range
  void SetAsLastSibling();
  void SetAsFirstSibling();
  Element* Find(const std::string& childName) const;        // direct child
  Element* FindDeep(const std::string& descendantName) const;  // depth-first, self excluded
  bool IsChildOf(const Element* ancestor) const;            // true for self too

  // --- activity ---
  bool activeSelf() const { return m_activeSelf; }
  bool activeInHierarchy() const;
  void SetActive(bool active);
  // True once this element is in the engine's live tree (under the root).
  bool IsLive() const;

  // --- components ---
  template <class T, class... A>
  T* AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : m_components)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  // Self first, then children depth-first. Inactive elements are skipped unless asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !m_activeSelf) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : m_children)
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !m_activeSelf) return;
    for (auto& c : m_components)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& ch : m_children) ch->GetComponentsInChildren<T>(out, includeInactive);
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }
  // A bit (1 << kind) for each Component::Kind among the enabled components: what drawing looks
  // for, known without visiting each component.
  uint8_t enabledKinds() const { return m_enabledKinds; }

  // --- destruction ---
  void Destroy();  // deferred to the end of the frame; children go with it
  bool IsDestroying() const { return m_destroying; }

 private:
  friend class Engine;
  friend class Component;
  void Attach(std::unique_ptr<Component> component);
  void CountKinds();  // after a component was added, removed, enabled or disabled
  void PropagateActive(bool wasActive);
  std::unique_ptr<Element> DetachFromParent();
  void RunAwakeIfNeeded();
  // Lifecycle of a subtree that became active / stopped being active in the live tree.
  static void ActivateSubtree(Element* e);
  static void DeactivateSubtree(Element* e);

  Element* m_parent = nullptr;
  std::vector<std::unique_ptr<Element>> m_children;
  std::vector<std::unique_ptr<Component>> m_components;
  uint8_t m_enabledKinds = 0;
  bool m_activeSelf = true;
  bool m_destroying = false;
  bool m_isRoot = false;
};

// Counts changes to the tree's structure: children added, removed or reordered, elements
// switched on or off or marked for destruction, components added, enabled, disabled or marked,
// subtrees laid out on demand. What caches a walk of the tree compares it.
uint64_t TreeVersion();

namespace detail {
void TreeChanged();
}  // namespace detail

}  // namespace engine
