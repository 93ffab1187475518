// RenderSettings: the lighting environment of the scenes in force (ambient light, fog, the
// skybox material) and the quality level the renderer runs at. One set for the app; a scene or
// the downloaded code changes it. Frame thread.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace platform::render {

enum class FogMode { Linear, Exponential, ExponentialSquared };
std::string_view toString(FogMode mode);

// Colours are RGBA, channels 0..1.
struct RenderSettings {
  std::array<float, 4> ambientLight{0.2f, 0.2f, 0.2f, 1};
  bool fog = false;
  FogMode fogMode = FogMode::Linear;
  std::array<float, 4> fogColor{0.5f, 0.5f, 0.5f, 1};
  float fogDensity = 0.01f;
  float fogStartDistance = 0;
  float fogEndDistance = 300;
  std::string skyboxMaterial;  // the material's name; empty: no skybox
  int qualityLevel = 0;        // index into the quality levels

  // The settings in force (defaults until someone sets them).
  static RenderSettings& current();
};

}  // namespace platform::render
