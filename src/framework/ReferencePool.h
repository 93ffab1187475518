// ReferencePool: process-wide pools of reusable objects, one pool per concrete type.
//
//   Take<T>()   an object that went back earlier, or a new one (T default-constructed)
//   Release(ref)   calls ref's Clear, then keeps it for the next Take of its type
//   ClearAll()     drops every kept object
//   UnusedCount<T>(), TakenCount<T>(), ReleasedCount<T>()   counters per type
//
// Safe from any thread (one lock around the pools).
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "framework/PooledReference.h"

namespace Vexil {

class ReferencePool {
 public:
  template <class T>
  static std::unique_ptr<T> Take() {
    static_assert(std::is_base_of_v<PooledReference, T>, "only references can be pooled");
    if (PooledReference* kept = TakeUnused(typeid(T))) return std::unique_ptr<T>(static_cast<T*>(kept));
    CountNew(typeid(T));
    return std::make_unique<T>();
  }

  // Gives the object back: it is cleared first. A null reference is ignored.
  static void Release(std::unique_ptr<PooledReference> reference);
  template <class T>
  static void Release(std::unique_ptr<T> reference) {
    Release(std::unique_ptr<PooledReference>(std::move(reference)));
  }

  static void ClearAll();

  template <class T>
  static std::size_t UnusedCount() { return Unused(typeid(T)); }
  template <class T>
  static std::size_t TakenCount() { return Taken(typeid(T)); }
  template <class T>
  static std::size_t ReleasedCount() { return Released(typeid(T)); }

 private:
  static PooledReference* TakeUnused(std::type_index type);  // counts the take
  static void CountNew(std::type_index type);
  static std::size_t Unused(std::type_index type);
  static std::size_t Taken(std::type_index type);
  static std::size_t Released(std::type_index type);
};

}  // namespace Vexil
