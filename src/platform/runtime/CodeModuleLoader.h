// CodeModuleLoader: loads code modules (shared libraries) from bytes held in memory, without
// writing them to any file: the image goes into an anonymous memory file (memfd) that the
// dynamic loader maps through /proc/self/fd. After mapping, the module's exported
// `vexil_module_register` (ModuleExport.h) registers its types into the type registry, so
// scenes can create its components by name. Modules stay loaded for the life of the process
// (their types are in the registry); a name can be loaded once. Safe from any thread.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class TypeRegistry;

class CodeModuleError : public std::runtime_error {
 public:
  explicit CodeModuleError(const std::string& message) : std::runtime_error(message) {}
};

struct LoadedCodeModule {
  std::string name;        // as given to load (a file name such as "Logic.dll.bytes")
  std::size_t imageBytes;  // size of the image it was loaded from
};

class CodeModuleLoader {
 public:
  // Maps `image` as the module `name` and runs its registration into `types`. Throws
  // CodeModuleError when the bytes are no loadable shared library, the module has no
  // registration function, the registration raises, or a module of that name is loaded.
  static void load(std::span<const std::uint8_t> image, std::string_view name, TypeRegistry& types);
  // The same, registering into the process-wide type registry.
  static void load(std::span<const std::uint8_t> image, std::string_view name);

  // True when a module of that name has been loaded in this process.
  static bool isLoaded(std::string_view name);
  // The modules loaded in this process, in load order.
  static std::vector<LoadedCodeModule> loaded();
};

}  // namespace platform
