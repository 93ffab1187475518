// ObjectPoolComponent: the object-pool component. Owns the object pools (named per object
// type), advances them once per frame and releases what they no longer need.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "framework/FrameworkComponent.h"
#include "framework/ObjectPool.h"

namespace Vexil {

class ObjectPoolComponent : public FrameworkComponent {
 public:
  static constexpr const char* kTypeName = "Vexil.ObjectPoolComponent";

  // A pool whose objects are handed out to one user at a time. Throws std::invalid_argument
  // when the object type already has a pool of that name.
  template <class T>
  ObjectPool<T>* CreateExclusivePool(const std::string& name, int capacity, float idleLifetime) {
    return Create<T>(name, false, capacity, idleLifetime);
  }
  // A pool whose objects may be handed out to several users at once.
  template <class T>
  ObjectPool<T>* CreateSharedPool(const std::string& name, int capacity, float idleLifetime) {
    return Create<T>(name, true, capacity, idleLifetime);
  }
  template <class T>
  ObjectPool<T>* GetPool(const std::string& name = {}) const {
    return static_cast<ObjectPool<T>*>(Find(typeid(T), name));
  }
  template <class T>
  bool HasPool(const std::string& name = {}) const {
    return Find(typeid(T), name) != nullptr;
  }
  // Drops every object of the pool, then the pool.
  bool DestroyPool(ObjectPoolBase* pool);
  int Count() const { return static_cast<int>(m_Pools.size()); }
  // Sweep() on every pool.
  void Sweep();
  void DropAllIdle();

 protected:
  void update() override;
  void onDestroy() override;

 private:
  template <class T>
  ObjectPool<T>* Create(const std::string& name, bool shared, int capacity, float idleLifetime) {
    if (Find(typeid(T), name) != nullptr) throw std::invalid_argument("An object pool named '" + name + "' already exists for this object type.");
    auto pool = std::make_unique<ObjectPool<T>>(name, shared, capacity, idleLifetime);
    ObjectPool<T>* raw = pool.get();
    m_Pools.push_back(std::move(pool));
    return raw;
  }
  ObjectPoolBase* Find(std::type_index type, const std::string& name) const;

  std::vector<std::unique_ptr<ObjectPoolBase>> m_Pools;
};

}  // namespace Vexil
