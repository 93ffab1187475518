// Singleton<T>: one T per process, made with T's parameterless constructor on first use and
// kept for the rest of the process. Threads that ask at once get the same instance; when T's
// constructor throws, the error reaches the caller and the next call tries again.
//
// The instance belongs to the module that instantiates Singleton<T>: a type the launcher and
// a loaded module both use through Singleton would get one instance in each.
#pragma once

#include <atomic>
#include <mutex>
#include <type_traits>

template <class T>
class Singleton {
 public:
  static T& Instance() {
    static_assert(std::is_default_constructible_v<T>, "Singleton<T> needs a public parameterless constructor");
    if (T* made = _instance.load(std::memory_order_acquire)) return *made;
    std::lock_guard lock(s_making);
    if (T* made = _instance.load(std::memory_order_relaxed)) return *made;
    T* made = new T();  // lives for the rest of the process
    _instance.store(made, std::memory_order_release);
    return *made;
  }

 protected:
  static inline std::atomic<T*> _instance{nullptr};

 private:
  static inline std::mutex s_making;
};
