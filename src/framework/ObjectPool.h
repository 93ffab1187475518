// Object pools: reusable objects kept by name, handed out (spawned) and taken back
// (unspawned); unused ones are released once they expire or exceed the pool's capacity.
//
//   PoolObject        base of what a pool holds: OnSpawn / OnUnspawn / OnRelease hooks
//   ObjectPoolBase    what the object-pool component knows of every pool
//   ObjectPool<T>     Register, Spawn, Unspawn, CanSpawn, Release, ReleaseAllUnused
//
// Time is the pool's own: the sum of the real time steps given to Update. Frame thread only.
#pragma once

#include <algorithm>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace Vexil {

class PoolObject {
 public:
  explicit PoolObject(std::string name = {}) : m_Name(std::move(name)) {}
  virtual ~PoolObject() = default;

  const std::string& Name() const { return m_Name; }
  // A locked object is never released while unused.
  bool Locked() const { return m_Locked; }
  void SetLocked(bool locked) { m_Locked = locked; }

  virtual void OnSpawn() {}
  virtual void OnUnspawn() {}
  // Called right before the pool drops the object (isShutdown: the pool is going away).
  virtual void OnRelease(bool isShutdown) { (void)isShutdown; }

 private:
  std::string m_Name;
  bool m_Locked = false;
};

class ObjectPoolBase {
 public:
  virtual ~ObjectPoolBase() = default;

  const std::string& Name() const { return m_Name; }
  virtual std::type_index ObjectType() const = 0;
  virtual int Count() const = 0;
  // Objects that are neither spawned nor locked.
  virtual int CanReleaseCount() const = 0;
  bool AllowMultiSpawn() const { return m_AllowMultiSpawn; }
  int Capacity() const { return m_Capacity; }
  void SetCapacity(int capacity) { m_Capacity = std::max(0, capacity); }
  float ExpireTime() const { return m_ExpireTime; }
  void SetExpireTime(float seconds) { m_ExpireTime = std::max(0.0f, seconds); }
  float AutoReleaseInterval() const { return m_AutoReleaseInterval; }
  void SetAutoReleaseInterval(float seconds) { m_AutoReleaseInterval = seconds; }

  // Releases unused objects that have expired and, oldest first, those above the capacity.
  virtual void Release() = 0;
  virtual void ReleaseAllUnused() = 0;
  // Advances the pool's time; runs Release every AutoReleaseInterval seconds.
  virtual void Update(float gameDelta, float realDelta) = 0;
  // Releases every object (as a shut-down).
  virtual void Shutdown() = 0;

 protected:
  ObjectPoolBase(std::string name, bool allowMultiSpawn, int capacity, float expireTime)
      : m_Name(std::move(name)), m_AllowMultiSpawn(allowMultiSpawn) {
    SetCapacity(capacity);
    SetExpireTime(expireTime);
  }

 private:
  std::string m_Name;
  bool m_AllowMultiSpawn;
  int m_Capacity = std::numeric_limits<int>::max();
  float m_ExpireTime = std::numeric_limits<float>::max();
  float m_AutoReleaseInterval = std::numeric_limits<float>::max();
};

template <class T>
class ObjectPool final : public ObjectPoolBase {
  static_assert(std::is_base_of_v<PoolObject, T>, "pools hold PoolObject types");

 public:
  ObjectPool(std::string name, bool allowMultiSpawn, int capacity, float expireTime)
      : ObjectPoolBase(std::move(name), allowMultiSpawn, capacity, expireTime) {}
  ~ObjectPool() override { Shutdown(); }

  std::type_index ObjectType() const override { return typeid(T); }
  int Count() const override { return static_cast<int>(m_Objects.size()); }
  int CanReleaseCount() const override {
    return static_cast<int>(std::count_if(m_Objects.begin(), m_Objects.end(), [](const Slot& slot) {
      return slot.spawnCount == 0 && !slot.object->Locked();
    }));
  }

  // Adds an object; `spawned` true hands it out at once. Returns it.
  T* Register(std::unique_ptr<T> object, bool spawned) {
    if (!object) throw std::invalid_argument("Object pool '" + Name() + "' was given no object to hold.");
    T* raw = object.get();
    m_Objects.push_back({std::move(object), spawned ? 1 : 0, m_Now, false});
    if (spawned) raw->OnSpawn();
    return raw;
  }

  bool CanSpawn(const std::string& name = {}) const { return FindSpawnable(name) != nullptr; }

  // An object of that name that may be handed out, or null.
  T* Spawn(const std::string& name = {}) {
    Slot* slot = FindSpawnable(name);
    if (slot == nullptr) return nullptr;
    ++slot->spawnCount;
    slot->lastUseTime = m_Now;
    slot->object->OnSpawn();
    return slot->object.get();
  }

  // Takes an object back. Throws std::invalid_argument for an object of another pool or
  // one that is not spawned.
  void Unspawn(T* object) {
    Slot* slot = Find(object);
    if (slot == nullptr || slot->spawnCount == 0) {
      throw std::invalid_argument("Object pool '" + Name() + "' did not hand out the object given back.");
    }
    --slot->spawnCount;
    slot->lastUseTime = m_Now;
    slot->object->OnUnspawn();
  }

  void Release() override {
    ReleaseWhere([this](const Slot& slot) { return m_Now - slot.lastUseTime > ExpireTime(); });
    int excess = Count() - Capacity();
    if (excess <= 0) return;
    std::vector<Slot*> candidates;
    for (auto& slot : m_Objects) {
      if (slot.spawnCount == 0 && !slot.object->Locked()) candidates.push_back(&slot);
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Slot* a, const Slot* b) { return a->lastUseTime < b->lastUseTime; });
    candidates.resize(std::min<std::size_t>(candidates.size(), static_cast<std::size_t>(excess)));
    for (Slot* slot : candidates) slot->doomed = true;
    ReleaseWhere([](const Slot& slot) { return slot.doomed; });
  }

  void ReleaseAllUnused() override {
    ReleaseWhere([](const Slot&) { return true; });
  }

  void Update(float gameDelta, float realDelta) override {
    (void)gameDelta;
    m_Now += realDelta;
    m_SinceRelease += realDelta;
    if (m_SinceRelease < AutoReleaseInterval()) return;
    m_SinceRelease = 0;
    Release();
  }

  void Shutdown() override {
    auto objects = std::move(m_Objects);
    m_Objects.clear();
    for (auto& slot : objects) slot.object->OnRelease(true);
  }

 private:
  struct Slot {
    std::unique_ptr<T> object;
    int spawnCount;
    float lastUseTime;
    bool doomed = false;
  };

  Slot* Find(const T* object) {
    for (auto& slot : m_Objects) {
      if (slot.object.get() == object) return &slot;
    }
    return nullptr;
  }
  Slot* FindSpawnable(const std::string& name) const {
    for (const auto& slot : m_Objects) {
      if (slot.object->Name() != name) continue;
      if (AllowMultiSpawn() || slot.spawnCount == 0) return const_cast<Slot*>(&slot);
    }
    return nullptr;
  }
  // Drops unused, unlocked objects that the test picks.
  template <class Pick>
  void ReleaseWhere(Pick pick) {
    std::vector<std::unique_ptr<T>> dropped;
    auto keep = std::stable_partition(m_Objects.begin(), m_Objects.end(), [&](const Slot& slot) {
      return slot.spawnCount != 0 || slot.object->Locked() || !pick(slot);
    });
    for (auto it = keep; it != m_Objects.end(); ++it) dropped.push_back(std::move(it->object));
    m_Objects.erase(keep, m_Objects.end());
    for (auto& object : dropped) object->OnRelease(false);
  }

  std::vector<Slot> m_Objects;
  float m_Now = 0;
  float m_SinceRelease = 0;
};

}  // namespace Vexil
