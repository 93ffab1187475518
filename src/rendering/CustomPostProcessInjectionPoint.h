// Where in a camera's frame a custom post-processing effect runs.
#pragma once

#include <cstdint>

namespace CustomProcessing {

enum class CustomPostProcessInjectionPoint : std::int32_t {
  AfterOpaqueAndSky = 0,   // after the sky is drawn
  BeforePostProcess = 1,   // before post-processing
  AfterPostProcess = 2,    // after post-processing
};

}  // namespace CustomProcessing
