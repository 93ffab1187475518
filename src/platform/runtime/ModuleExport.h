// What a code module (a shared library loaded from bytes by CodeModuleLoader) exports.
//
//   VEXIL_MODULE_REGISTER(types) { types.add(TypeInfo::of<MyComponent>("Game.MyComponent", ...)); }
//
// defines the module's one entry point, `vexil_module_register`, which the loader calls once
// right after the module is mapped. Modules are built as `add_library(x MODULE ...)` with
// hidden visibility (CXX_VISIBILITY_PRESET hidden): modules are loaded into the global
// symbol scope, so that a later module can use an earlier one, and hidden symbols keep two
// modules' private helpers from binding to each other. The host must export the symbols the
// modules use (an executable with ENABLE_EXPORTS ON, or a shared library).
#pragma once

#include "platform/types/TypeRegistry.h"

namespace platform {

// The entry point's type, and the name the loader looks it up by.
using ModuleRegisterFunction = void (*)(TypeRegistry& types);
inline constexpr const char* kModuleRegisterSymbol = "vexil_module_register";

}  // namespace platform

#define VEXIL_MODULE_REGISTER(types) \
  extern "C" __attribute__((visibility("default"))) void vexil_module_register(::platform::TypeRegistry& types)
