/*
 * Builds a fixed demo scene in memory and draws it one frame at a time. The constructor registers
 * shader files and volume types first, because the materials are looked up by shader name and the
 * profile holds a registered effect; objects, volume and renderer follow. Drawing blends the
 * volumes, then hands camera and scene to the renderer, and the PNG export reads the camera's
 * colour texture afterwards. Scene objects and features refer to materials by plain pointer, so
 * this class owns them for as long as they are drawn.
 */
#include "SampleScene.h"

#include <span>
#include <typeindex>

#include "platform/render/Mesh.h"
#include "platform/render/RenderError.h"
#include "platform/render/Shader.h"
#include "rendering/CustomColorBlit.h"
#include "rendering/CustomRedererFeature.h"
#include "rendering/DeadMaskBlit.h"
#include "rendering/OutlineFeature.h"
#include "rendering/RegisterTypes.h"

namespace Vexil::Samples {

std::span<const platform::render::ShaderFile> sampleShaderFiles();  // generated from shaders/

using namespace platform::render;

namespace {

// Rendering layer bit 3: the objects the outline feature draws into its mask.
constexpr std::uint32_t kOutlined = 8;

}  // namespace

void addSampleShaders() {
  // The static initialiser runs once per process, so a second scene adds nothing. If adding the
  // files throws, the next call tries again.
  static const bool added = [] {
    Shader::addFiles(sampleShaderFiles());
    return true;
  }();
  (void)added;
}

SampleScene::SampleScene(RenderContext& context, int width, int height, bool features) {
  addSampleShaders();
  VolumeManager& volumes = VolumeManager::instance();
  // This one type stands for the whole set: in the launcher the types are already registered by
  // now, and the check avoids registering them twice.
  if (!volumes.findType(std::type_index(typeid(CustomProcessing::CustomColorBlit)))) {
    CustomProcessing::RegisterRenderingTypes();
  }

  m_outline = Material::ofShader("Sample/Outline", "Outline");
  m_outline->setColor("_OutlineColor", {1.0f, 0.78f, 0.1f, 1});
  // Scales with the picture height so the outline keeps roughly the same look: 720 gives 3 + 1 =
  // 4, 1440 gives 6 + 1 = 7.
  m_outline->setFloat("_OutlineWidth", 3.0f * static_cast<float>(height) / 720.0f + 1.0f);
  m_screenColor = Material::ofShader("Sample/ScreenColor", "ScreenColor");
  m_mask = Material::ofShader("Sample/DeadMask", "DeadMask");
  m_mask->setFloat("_Desaturate", 0.25f);
  m_mask->setFloat("_Vignette", 0.6f);

  m_camera = std::make_unique<Camera>("Main Camera");
  m_camera->taggedMain = true;
  m_camera->postProcessing = true;
  m_camera->width = width;
  m_camera->height = height;
  m_camera->msaaSamples = 4;
  m_camera->position = {0, 2.6f, 7.5f};
  m_camera->lookAt = {0, 0.6f, 0};
  m_camera->fieldOfView = 45;
  buildScene();

  // A global volume turns the screen colour effect on.
  auto& grade = m_profile.add<CustomProcessing::CustomColorBlit>();
  grade.intensity.override(0.6f);
  grade.materialParameter.override(platform::Ref<Material>(m_screenColor.get()));
  m_volume.profile = &m_profile;
  volumes.addVolume(&m_volume);

  m_renderer = std::make_unique<Renderer>(context);
  // Without features the volume stays registered and the effect materials still exist, so their
  // accessors remain valid.
  if (!features) return;
  m_renderer->addFeature<CustomProcessing::CustomRedererFeature>("Custom Post-processing");
  auto outline = std::make_unique<OutlineFeature>("Outline");
  outline->m_OutlineMaterial = m_outline.get();
  m_renderer->addFeature(std::move(outline));
  auto blit = std::make_unique<DeadMaskBlit>("Dead Mask");
  blit->settings.blitMaterial = m_mask.get();
  blit->settings.Event = PassEvent::AfterPostProcessing;
  m_renderer->addFeature(std::move(blit));
}

SampleScene::~SampleScene() {
  // The renderer goes first, while the materials its features point at are alive. The volume must
  // leave the global manager before this object's memory is released.
  m_renderer.reset();
  VolumeManager::instance().removeVolume(&m_volume);
}

void SampleScene::buildScene() {
  // Returns a reference that stays valid as the vector grows, since growth moves the owning
  // pointers and not the materials themselves.
  auto material = [&](const char* shader, const char* name, Color color) -> Material& {
    auto& made = *m_objectMaterials.emplace_back(Material::ofShader(shader, name));
    made.setColor("_Color", color);
    return made;
  };
  auto add = [&](const char* name, std::shared_ptr<Mesh> mesh, Material& with, Mat4 place, std::uint32_t layers = 1) {
    RenderObject object;
    object.name = name;
    object.mesh = std::move(mesh);
    object.material = &with;
    object.localToWorld = place;
    object.renderingLayerMask = layers;
    m_scene.add(std::move(object));
  };
  const auto cube = Mesh::cube();
  const auto sphere = Mesh::sphere(32);
  add("Ground", Mesh::plane(), material("Vexil/Forward", "Ground", {0.42f, 0.45f, 0.4f, 1}),
      Mat4::scale({14, 1, 14}));
  add("Crate", cube, material("Vexil/Forward", "Crate", {0.75f, 0.45f, 0.2f, 1}),
      Mat4::translation({-2.2f, 0.6f, 0}) * Mat4::rotationY(0.5f) * Mat4::scale({1.2f, 1.2f, 1.2f}));
  // The mask is 8 | 1 = 9, so this object is outlined and also stays on the default layer; Pickup
  // and Glass carry 8 alone.
  add("Hero", sphere, material("Vexil/Forward", "Hero", {0.2f, 0.55f, 0.9f, 1}),
      Mat4::translation({0, 0.8f, 0.4f}) * Mat4::scale({1.6f, 1.6f, 1.6f}), kOutlined | 1);
  add("Pickup", cube, material("Vexil/Unlit", "Pickup", {0.95f, 0.3f, 0.35f, 1}),
      Mat4::translation({2.0f, 0.35f, 1.2f}) * Mat4::rotationY(0.8f) * Mat4::scale({0.7f, 0.7f, 0.7f}), kOutlined);
  add("Pillar", cube, material("Vexil/Forward", "Pillar", {0.85f, 0.85f, 0.8f, 1}),
      Mat4::translation({2.6f, 1.2f, -1.6f}) * Mat4::scale({0.6f, 2.4f, 0.6f}), 256);
  add("Glass", cube, material("Vexil/Transparent", "Glass", {0.5f, 0.9f, 0.8f, 0.4f}),
      Mat4::translation({-0.9f, 0.5f, 2.0f}) * Mat4::scale({0.8f, 1.0f, 0.8f}), kOutlined);
}

FrameResult SampleScene::render() {
  VolumeManager::instance().update();
  return m_renderer->render(*m_camera, m_scene);
}

void SampleScene::writePng(const std::filesystem::path& path) {
  const FrameResult result = render();
  // A failed pass stops here, before the texture is read, so no PNG is written from a broken
  // frame.
  if (!result.ok()) throw RenderError("The render sample's frame failed: " + result.firstError);
  m_camera->colorTexture()->writePng(path);
}

}  // namespace Vexil::Samples
