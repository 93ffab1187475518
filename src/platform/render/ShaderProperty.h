// Shader property ids: every property name ("_Intensity", "_OutlineMask") maps to one small
// integer for the process, so materials, property blocks and named targets look values up by
// number. Ids start at 1; 0 is never a property.
#pragma once

#include <string>
#include <string_view>

namespace platform::render {

class ShaderProperty {
 public:
  // The id of `name`, made on first use. Safe from any thread.
  static int toId(std::string_view name);
  // The name an id was made from ("" for an id never made); the reference stays valid.
  static const std::string& nameOf(int id);
};

}  // namespace platform::render
