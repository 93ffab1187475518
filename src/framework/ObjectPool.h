// Object pools: reusable objects kept by name, taken out and put back; idle ones are dropped
// once they have been idle too long or the pool holds more than its capacity.
//
//   PoolObject        base of what a pool holds: OnTakenOut / OnPutBack / OnDropped hooks
//   ObjectPoolBase    what the object-pool component knows of every pool
//   ObjectPool<T>     Add, TakeOut, PutBack, CanTakeOut, Sweep, DropAllIdle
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
  // A locked object is never dropped while idle.
  bool Locked() const { return m_Locked; }
  void SetLocked(bool locked) { m_Locked = locked; }

  virtual void OnTakenOut() {}
  virtual void OnPutBack() {}
  // Called right before the pool drops the object (poolClosing: the pool is going away).
  virtual void OnDropped(bool poolClosing) { (void)poolClosing; }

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
  // Objects that are neither taken out nor locked.
  virtual int IdleCount() const = 0;
  bool IsShared() const { return m_Shared; }
  int Capacity() const { return m_Capacity; }
  void SetCapacity(int capacity) { m_Capacity = std::max(0, capacity); }
  float IdleLifetime() const { return m_IdleLifetime; }
  void SetIdleLifetime(float seconds) { m_IdleLifetime = std::max(0.0f, seconds); }
  float SweepInterval() const { return m_SweepInterval; }
  void SetSweepInterval(float seconds) { m_SweepInterval = seconds; }

  // Drops idle objects that have been idle too long and, longest idle first, those above the capacity.
  virtual void Sweep() = 0;
  virtual void DropAllIdle() = 0;
  // Advances the pool's time; runs Sweep every SweepInterval seconds.
  virtual void Update(float gameDelta, float realDelta) = 0;
  // Drops every object (the pool is closing).
  virtual void Close() = 0;

 protected:
  ObjectPoolBase(std::string name, bool shared, int capacity, float idleLifetime)
      : m_Name(std::move(name)), m_Shared(shared) {
    SetCapacity(capacity);
    SetIdleLifetime(idleLifetime);
  }

 private:
  std::string m_Name;
  bool m_Shared;
  int m_Capacity = std::numeric_limits<int>::max();
  float m_IdleLifetime = std::numeric_limits<float>::max();
  float m_SweepInterval = std::numeric_limits<float>::max();
};

template <class T>
class ObjectPool final : public ObjectPoolBase {
  static_assert(std::is_base_of_v<PoolObject, T>, "pools hold PoolObject types");

 public:
  ObjectPool(std::string name, bool shared, int capacity, float idleLifetime)
      : ObjectPoolBase(std::move(name), shared, capacity, idleLifetime) {}
  ~ObjectPool() override { Close(); }

  std::type_index ObjectType() const override { return typeid(T); }
  int Count() const override { return static_cast<int>(m_Objects.size()); }
  int IdleCount() const override {
    return static_cast<int>(std::count_if(m_Objects.begin(), m_Objects.end(), [](const Slot& slot) {
      return slot.lentCount == 0 && !slot.object->Locked();
    }));
  }

  // Adds an object; `takenOut` true hands it out at once. Returns it.
  T* Add(std::unique_ptr<T> object, bool takenOut) {
    if (!object) throw std::invalid_argument("Object pool '" + Name() + "' was given no object to hold.");
    T* raw = object.get();
    m_Objects.push_back({std::move(object), takenOut ? 1 : 0, m_Now, false});
    if (takenOut) raw->OnTakenOut();
    return raw;
  }

  bool CanTakeOut(const std::string& name = {}) const { return FindAvailable(name) != nullptr; }

  // An object of that name that may be handed out, or null.
  T* TakeOut(const std::string& name = {}) {
    Slot* slot = FindAvailable(name);
    if (slot == nullptr) return nullptr;
    ++slot->lentCount;
    slot->lastUseTime = m_Now;
    slot->object->OnTakenOut();
    return slot->object.get();
  }

  // Takes an object back. Throws std::invalid_argument for an object of another pool or
  // one that is not taken out.
  void PutBack(T* object) {
    Slot* slot = Find(object);
    if (slot == nullptr || slot->lentCount == 0) {
      throw std::invalid_argument("Object pool '" + Name() + "' did not hand out the object given back.");
    }
    --slot->lentCount;
    slot->lastUseTime = m_Now;
    slot->object->OnPutBack();
  }

  void Sweep() override {
    DropWhere([this](const Slot& slot) { return m_Now - slot.lastUseTime > IdleLifetime(); });
    int excess = Count() - Capacity();
    if (excess <= 0) return;
    std::vector<Slot*> candidates;
    for (auto& slot : m_Objects) {
      if (slot.lentCount == 0 && !slot.object->Locked()) candidates.push_back(&slot);
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Slot* a, const Slot* b) { return a->lastUseTime < b->lastUseTime; });
    candidates.resize(std::min<std::size_t>(candidates.size(), static_cast<std::size_t>(excess)));
    for (Slot* slot : candidates) slot->doomed = true;
    DropWhere([](const Slot& slot) { return slot.doomed; });
  }

  void DropAllIdle() override {
    DropWhere([](const Slot&) { return true; });
  }

  void Update(float gameDelta, float realDelta) override {
    (void)gameDelta;
    m_Now += realDelta;
    m_SinceSweep += realDelta;
    if (m_SinceSweep < SweepInterval()) return;
    m_SinceSweep = 0;
    Sweep();
  }

  void Close() override {
    auto objects = std::move(m_Objects);
    m_Objects.clear();
    for (auto& slot : objects) slot.object->OnDropped(true);
  }

 private:
  struct Slot {
    std::unique_ptr<T> object;
    int lentCount;
    float lastUseTime;
    bool doomed = false;
  };

  Slot* Find(const T* object) {
    for (auto& slot : m_Objects) {
      if (slot.object.get() == object) return &slot;
    }
    return nullptr;
  }
  Slot* FindAvailable(const std::string& name) const {
    for (const auto& slot : m_Objects) {
      if (slot.object->Name() != name) continue;
      if (IsShared() || slot.lentCount == 0) return const_cast<Slot*>(&slot);
    }
    return nullptr;
  }
  // Drops idle, unlocked objects that the test picks.
  template <class Pick>
  void DropWhere(Pick pick) {
    std::vector<std::unique_ptr<T>> dropped;
    auto keep = std::stable_partition(m_Objects.begin(), m_Objects.end(), [&](const Slot& slot) {
      return slot.lentCount != 0 || slot.object->Locked() || !pick(slot);
    });
    for (auto it = keep; it != m_Objects.end(); ++it) dropped.push_back(std::move(it->object));
    m_Objects.erase(keep, m_Objects.end());
    for (auto& object : dropped) object->OnDropped(false);
  }

  std::vector<Slot> m_Objects;
  float m_Now = 0;
  float m_SinceSweep = 0;
};

}  // namespace Vexil
