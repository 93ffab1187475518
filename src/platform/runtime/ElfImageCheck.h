// Private to platform_runtime: checks that bytes are a whole shared library for this machine
// before the dynamic loader maps them. The loader trusts the headers: a segment that runs past
// the end of a cut image is mapped anyway and faults (SIGBUS) when touched.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace platform {

// Empty when `image` is a complete ELF shared object of this process's class and machine;
// otherwise why not.
std::string elfImageProblem(std::span<const std::uint8_t> image);

}  // namespace platform
