// The render sample: a small scene (a ground, a few lit boxes and balls, a glass box) drawn by
// a main camera through the three render features: the outline around the objects on
// rendering layer bit 3, the warm screen colour effect set by a global volume, and the
// main-camera mask blit after post-processing. Used by the demo, the tests and the benchmark.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/RenderScene.h"
#include "platform/render/Renderer.h"
#include "platform/render/Volume.h"

namespace Vexil::Samples {

class SampleScene {
 public:
  // Builds the scene on the current render context. With `features` false the renderer has
  // none (the scene alone). The volume system needs the rendering types registered; they are
  // registered here when they are not.
  SampleScene(platform::render::RenderContext& context, int width, int height, bool features = true);
  ~SampleScene();

  // Blends the volumes and renders the camera once.
  platform::render::FrameResult render();
  // Renders once and writes the camera's picture as a PNG; throws RenderError when a pass failed.
  void writePng(const std::filesystem::path& path);

  platform::render::Camera& camera() { return *m_camera; }
  platform::render::RenderScene& scene() { return m_scene; }
  platform::render::Renderer& renderer() { return *m_renderer; }
  // The materials the features draw with.
  platform::render::Material& outlineMaterial() { return *m_outline; }
  platform::render::Material& screenColorMaterial() { return *m_screenColor; }
  platform::render::Material& maskMaterial() { return *m_mask; }

 private:
  void buildScene();

  std::vector<std::unique_ptr<platform::render::Material>> m_objectMaterials;
  std::unique_ptr<platform::render::Material> m_outline;
  std::unique_ptr<platform::render::Material> m_screenColor;
  std::unique_ptr<platform::render::Material> m_mask;
  platform::render::RenderScene m_scene;
  std::unique_ptr<platform::render::Camera> m_camera;
  platform::render::VolumeProfile m_profile;
  platform::render::Volume m_volume;
  std::unique_ptr<platform::render::Renderer> m_renderer;
};

// Registers the sample's shader files with the shader library (once).
void addSampleShaders();

}  // namespace Vexil::Samples
