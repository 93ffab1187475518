/*
 * Names the fog modes and holds the single settings object, built on the first current() call.
 */
#include "platform/render/RenderSettings.h"

namespace platform::render {

std::string_view toString(FogMode mode) {
  switch (mode) {
    case FogMode::Exponential: return "Exponential";
    case FogMode::ExponentialSquared: return "ExponentialSquared";
    // Linear shares the final return with values outside the enum.
    case FogMode::Linear: break;
  }
  return "Linear";
}

RenderSettings& RenderSettings::current() {
  static RenderSettings settings;
  return settings;
}

}  // namespace platform::render
