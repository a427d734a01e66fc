#pragma once
// An element template: a builder that makes an element tree, attaches components and wires
// their fields. Instantiate builds it detached, then attaches it under the parent, which is
// when its components wake (Awake, OnEnable), as a copied template would.
#include <functional>
#include <typeindex>
#include <typeinfo>

#include "engine/Element.h"

namespace engine {

class Prefab {
 public:
  using Builder = std::function<std::unique_ptr<Element>()>;

  Prefab() = default;
  // `root` is the component type the template's root element carries (what GetComponent<T>
  // on the instance returns).
  Prefab(std::type_index root, Builder build) : m_root(root), m_build(std::move(build)) {}
  template <class T>
  static Prefab Of(Builder build) {
    return Prefab(std::type_index(typeid(T)), std::move(build));
  }

  explicit operator bool() const { return bool(m_build); }
  bool Holds(std::type_index type) const { return m_build && m_root == type; }
  template <class T>
  bool Holds() const { return Holds(std::type_index(typeid(T))); }

  // Builds a new copy as the last child of `parent` and returns its root element.
  Element* Instantiate(Element* parent) const;
  template <class T>
  T* InstantiateAs(Element* parent) const {
    Element* e = Instantiate(parent);
    return e ? e->GetComponent<T>() : nullptr;
  }

 private:
  std::type_index m_root = std::type_index(typeid(void));
  Builder m_build;
};

}  // namespace engine
