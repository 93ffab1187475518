/*
 * Opens one shared library on demand and finds entry points in it. symbol() goes through open(),
 * which tries the loader's own search first, then the app's folders, and keeps the first handle it
 * gets. A failed open stores nothing, so the next look-up tries again.
 */
#include "network/NativeLibrary.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace Game {

namespace {

std::string fileNameOf(const std::string& name) {
#if defined(_WIN32)
  return name + ".dll";
#elif defined(__APPLE__)
  return "lib" + name + ".dylib";
#else
  return "lib" + name + ".so";
#endif
}

std::string lastError() {
  const char* text = ::dlerror();
  return text != nullptr ? text : "unknown error";
}

// The app's own library folders, beside its executable: lib/ next to bin/, then bin/ itself.
std::vector<std::filesystem::path> appLibraryFolders() {
  std::error_code error;
  const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  const auto folder = executable.parent_path();
  // For /opt/app/bin/game this gives /opt/app/lib, then /opt/app/bin.
  return {folder.parent_path() / "lib", folder};
}

}  // namespace

void* NativeLibrary::open() {
  std::lock_guard lock(m_mutex);
  if (m_handle != nullptr) return m_handle;
  const std::string file = fileNameOf(m_name);
  // RTLD_NOW resolves the library's function references here, so an unresolved one fails the load
  // instead of a later call.
  void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  // Fetched at once, because later calls of the dl functions replace the pending error text.
  const std::string searched = handle == nullptr ? lastError() : std::string();
  for (const auto& folder : appLibraryFolders()) {
    if (handle != nullptr) break;
    std::error_code error;
    if (std::filesystem::exists(folder / file, error))
      handle = ::dlopen((folder / file).c_str(), RTLD_NOW | RTLD_LOCAL);
  }
  if (handle == nullptr) {
    throw NativeLibraryNotFound("the native library " + m_name + " could not be loaded: " + searched);
  }
  m_handle = handle;
  return handle;
}

void* NativeLibrary::symbol(const char* entry) {
  void* handle = open();
  ::dlerror();
  void* address = ::dlsym(handle, entry);
  if (address == nullptr) {
    throw EntryPointNotFound(std::string("the native library ") + m_name + " has no entry point " + entry);
  }
  return address;
}

}  // namespace Game
