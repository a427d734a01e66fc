#pragma once
// Base of elements and components, and the weak handle that reads as null once the object has
// been destroyed (destruction of elements and components takes effect at the end of a frame).
#include <memory>

namespace engine {

class Object {
 public:
  Object() : m_life(std::make_shared<char>(0)) {}
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  std::weak_ptr<void> LifeToken() const { return m_life; }

 private:
  std::shared_ptr<char> m_life;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : m_ptr(object) {
    if (object) m_life = static_cast<const Object*>(object)->LifeToken();
  }
  template <class U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  T* get() const { return m_ptr && !m_life.expired() ? m_ptr : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* other) const { return get() == other; }
  bool operator==(const Ref& other) const { return get() == other.get(); }

 private:
  T* m_ptr = nullptr;
  std::weak_ptr<void> m_life;
};

}  // namespace engine
