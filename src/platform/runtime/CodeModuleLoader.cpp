#include "platform/runtime/CodeModuleLoader.h"

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "platform/runtime/ElfImageCheck.h"
#include "platform/runtime/ModuleExport.h"
#include "platform/types/TypeRegistry.h"

namespace platform {
namespace {

struct ModuleRecord {
  LoadedCodeModule info;
  void* handle;  // never closed: registered factories point into the module
  // Kept open: the dynamic loader knows modules by path, and a closed descriptor's number
  // (so its /proc/self/fd path) would be handed to the next module, which the dynamic
  // loader would then take for this one.
  int fd;
};

struct ModuleTable {
  // Recursive: a module's registration may ask the loader what is loaded.
  std::recursive_mutex mutex;
  std::vector<ModuleRecord> modules;
  std::vector<int> refusedFds;  // of refused modules: kept for the same reason as ModuleRecord::fd

  bool contains(std::string_view name) const {
    for (const auto& m : modules) {
      if (m.info.name == name) return true;
    }
    return false;
  }
};

ModuleTable& table() {
  static ModuleTable* shared = new ModuleTable();  // outlives every static that may ask
  return *shared;
}

class MemoryFile {
 public:
  explicit MemoryFile(std::string_view name) {
    // The name is only a label (shown in /proc/self/maps); memfd allows 249 bytes.
    const std::string label = "vexil-module:" + std::string(name.substr(0, 200));
    m_fd = ::memfd_create(label.c_str(), MFD_CLOEXEC);
    if (m_fd < 0) throw CodeModuleError("cannot create a memory file: " + std::string(std::strerror(errno)));
  }
  ~MemoryFile() {
    if (m_fd >= 0) ::close(m_fd);
  }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  void write(std::span<const std::uint8_t> bytes) const {
    while (!bytes.empty()) {
      const ssize_t n = ::write(m_fd, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) throw CodeModuleError("cannot write the memory file: " + std::string(std::strerror(errno)));
      bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
  }
  std::string procPath() const { return "/proc/self/fd/" + std::to_string(m_fd); }
  int release() {
    const int fd = m_fd;
    m_fd = -1;
    return fd;
  }

 private:
  int m_fd = -1;
};

std::string lastDlError() {
  const char* text = ::dlerror();
  return text ? std::string(text) : std::string("unknown error");
}

}  // namespace

void CodeModuleLoader::load(std::span<const std::uint8_t> image, std::string_view name, TypeRegistry& types) {
  auto& t = table();
  // One load at a time: the check for a loaded name and the record must not be split.
  std::lock_guard lock(t.mutex);
  if (name.empty()) throw CodeModuleError("a code module needs a name");
  if (t.contains(name)) throw CodeModuleError("the code module " + std::string(name) + " is loaded already");
  if (const std::string problem = elfImageProblem(image); !problem.empty()) {
    throw CodeModuleError("the code module " + std::string(name) + " is no loadable image: " + problem);
  }

  MemoryFile file(name);
  file.write(image);
  void* handle = ::dlopen(file.procPath().c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (handle == nullptr) {
    throw CodeModuleError("cannot load the code module " + std::string(name) + ": " + lastDlError());
  }
  // The dynamic loader now knows the path: its descriptor number must never be reused.
  const int fd = file.release();
  auto* entry = reinterpret_cast<ModuleRegisterFunction>(::dlsym(handle, kModuleRegisterSymbol));
  if (entry == nullptr) {
    // Nothing of it is registered anywhere yet, so it can go again.
    ::dlclose(handle);
    t.refusedFds.push_back(fd);
    throw CodeModuleError("the code module " + std::string(name) + " exports no " + kModuleRegisterSymbol);
  }
  // Recorded before its registration runs: from here on its code may be referenced.
  t.modules.push_back({{std::string(name), image.size()}, handle, fd});
  try {
    entry(types);
  } catch (const std::exception& error) {
    throw CodeModuleError("the registration of the code module " + std::string(name) + " failed: " + error.what());
  }
}

void CodeModuleLoader::load(std::span<const std::uint8_t> image, std::string_view name) {
  load(image, name, TypeRegistry::shared());
}

bool CodeModuleLoader::isLoaded(std::string_view name) {
  auto& t = table();
  std::lock_guard lock(t.mutex);
  return t.contains(name);
}

std::vector<LoadedCodeModule> CodeModuleLoader::loaded() {
  auto& t = table();
  std::lock_guard lock(t.mutex);
  std::vector<LoadedCodeModule> out;
  for (const auto& m : t.modules) out.push_back(m.info);
  return out;
}

}  // namespace platform
