// Internal to the bundles library: the scene source that gives SceneManager the scenes of
// the loaded bundles (newest bundle first), with the bundle's asset resolver attached.
#pragma once

#include <memory>
#include <string_view>

#include "platform/core/Scene.h"

namespace platform::detail {

class BundleSceneSource final : public SceneSource {
 public:
  std::unique_ptr<SceneData> tryLoad(std::string_view path) override;

  // Registers the one source with SceneManager (again, if an engine reset dropped it).
  static void install();
};

}  // namespace platform::detail
