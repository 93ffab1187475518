// Engine-owned objects and the handles that watch them.
//
//   Object   base of everything the engine owns and may destroy (scene objects, components, assets)
//   Ref<T>   a handle that reads absent once its object is destroyed or deleted
//
// Destroying marks the object at once (every Ref reads absent from then on, behaviours get
// onDestroy) and removes it at the end of the frame. Frame thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/types/Reflected.h"

namespace platform {

class Object;

namespace detail {
// Shared between an object and its handles; `object` is cleared when the object is destroyed
// or deleted. The number of handles (use_count - 1) tells whether anything refers to it.
struct ObjectAnchor {
  Object* object = nullptr;  // null once destroyed or deleted (what handles read)
  Object* alive = nullptr;   // null once deleted (what end-of-frame removal reads)
};
class World;
}  // namespace detail

class Object : public Reflected {
 public:
  Object();
  explicit Object(std::string name);
  ~Object() override;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return m_name; }
  void setName(std::string name) { m_name = std::move(name); }
  // Unique for the process, never reused.
  std::int64_t instanceId() const { return m_instanceId; }
  // True from the moment destroy() was called.
  bool isDestroyed() const { return m_destroyed; }

  // Marks `object` destroyed at once and schedules its removal at the end of the frame.
  // Null and already destroyed objects are ignored.
  static void destroy(Object* object);

  // How many live Ref handles point at this object (used to find unreferenced assets).
  long refCount() const { return m_anchor.use_count() - 1; }

  // The shared anchor handles attach to (internal).
  const std::shared_ptr<detail::ObjectAnchor>& anchor() const { return m_anchor; }

 protected:
  // Called once by destroy(): subclasses cascade (children, components) and run their hooks.
  // Overrides call the base first.
  virtual void onDestroyRequested() {}
  // Called at the end of the frame for objects destroyed during it: detach and delete.
  // The default keeps the object (its owner, such as an asset cache, drops it later).
  virtual void releaseDestroyed() {}

 private:
  friend class detail::World;
  std::string m_name;
  std::int64_t m_instanceId;
  bool m_destroyed = false;
  std::shared_ptr<detail::ObjectAnchor> m_anchor;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : m_anchor(object ? object->anchor() : nullptr), m_ptr(object) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  // The object, or null once it is destroyed or deleted.
  T* get() const { return (m_anchor && m_anchor->object) ? m_ptr : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() {
    m_anchor.reset();
    m_ptr = nullptr;
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  std::shared_ptr<detail::ObjectAnchor> m_anchor;
  T* m_ptr = nullptr;
};

}  // namespace platform

#include "platform/core/RefCodec.h"
