// Binding a shared library by name at run time. The library is opened at the first look-up,
// with the platform's prefix and suffix ("lib<name>.so" here): first where the platform's
// loader searches (LD_LIBRARY_PATH, the system folders), then in the app's own library
// folders (lib/ beside the executable's bin/, then bin/). Each entry point is looked up at
// its own first call and remembered.
//
//   NativeLibraryError         base of the two failures below
//   NativeLibraryNotFound      the library could not be opened
//   EntryPointNotFound         the library has no such entry point
//   NativeLibrary              one library by name: symbol(name)
//   NativeEntry<R(Args...)>    one entry point of a library, called like a function
#pragma once

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>

namespace Game {

class NativeLibraryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class NativeLibraryNotFound : public NativeLibraryError {
 public:
  using NativeLibraryError::NativeLibraryError;
};

class EntryPointNotFound : public NativeLibraryError {
 public:
  using NativeLibraryError::NativeLibraryError;
};

class NativeLibrary {
 public:
  explicit NativeLibrary(std::string name) : m_name(std::move(name)) {}
  NativeLibrary(const NativeLibrary&) = delete;
  NativeLibrary& operator=(const NativeLibrary&) = delete;

  const std::string& name() const { return m_name; }
  // The address of `entry`; opens the library first when it is not open yet. Throws
  // NativeLibraryNotFound or EntryPointNotFound. Safe from any thread.
  void* symbol(const char* entry);

 private:
  void* open();

  std::string m_name;
  std::mutex m_mutex;
  void* m_handle = nullptr;  // kept open for the rest of the run
};

template <class Signature>
class NativeEntry;

template <class R, class... Args>
class NativeEntry<R(Args...)> {
 public:
  using Function = R (*)(Args...);

  NativeEntry(NativeLibrary& library, const char* name) : m_library(library), m_name(name) {}

  R operator()(Args... args) {
    Function function = m_function.load(std::memory_order_acquire);
    if (function == nullptr) {
      function = reinterpret_cast<Function>(m_library.symbol(m_name));
      m_function.store(function, std::memory_order_release);
    }
    return function(args...);
  }

 private:
  NativeLibrary& m_library;
  const char* m_name;
  std::atomic<Function> m_function{nullptr};
};

}  // namespace Game
