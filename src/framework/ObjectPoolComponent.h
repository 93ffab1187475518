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
  ObjectPool<T>* CreateSingleSpawnObjectPool(const std::string& name, int capacity, float expireTime) {
    return Create<T>(name, false, capacity, expireTime);
  }
  // A pool whose objects may be handed out to several users at once.
  template <class T>
  ObjectPool<T>* CreateMultiSpawnObjectPool(const std::string& name, int capacity, float expireTime) {
    return Create<T>(name, true, capacity, expireTime);
  }
  template <class T>
  ObjectPool<T>* GetObjectPool(const std::string& name = {}) const {
    return static_cast<ObjectPool<T>*>(Find(typeid(T), name));
  }
  template <class T>
  bool HasObjectPool(const std::string& name = {}) const {
    return Find(typeid(T), name) != nullptr;
  }
  // Releases every object of the pool and drops it.
  bool DestroyObjectPool(ObjectPoolBase* pool);
  int Count() const { return static_cast<int>(m_Pools.size()); }
  // Release() on every pool.
  void Release();
  void ReleaseAllUnused();

 protected:
  void update() override;
  void onDestroy() override;

 private:
  template <class T>
  ObjectPool<T>* Create(const std::string& name, bool allowMultiSpawn, int capacity, float expireTime) {
    if (Find(typeid(T), name) != nullptr) throw std::invalid_argument("An object pool named '" + name + "' already exists for this object type.");
    auto pool = std::make_unique<ObjectPool<T>>(name, allowMultiSpawn, capacity, expireTime);
    ObjectPool<T>* raw = pool.get();
    m_Pools.push_back(std::move(pool));
    return raw;
  }
  ObjectPoolBase* Find(std::type_index type, const std::string& name) const;

  std::vector<std::unique_ptr<ObjectPoolBase>> m_Pools;
};

}  // namespace Vexil
