#include "engine/Prefab.h"

#include "engine/Engine.h"

namespace engine {

Element* Prefab::Instantiate(Element* parent) const {
  if (!m_build) return nullptr;
  if (!parent && Engine::Exists()) parent = Engine::Instance().Root();
  if (!parent) return nullptr;
  std::unique_ptr<Element> tree = m_build();
  if (!tree) return nullptr;
  // Attaching is what wakes the copy (Awake of all, then OnEnable of all).
  return parent->AddChild(std::move(tree));
}

}  // namespace engine
