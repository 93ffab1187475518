/*
 * Draws a base camera and its overlays into one colour target by running an ordered list of
 * passes. render() prepares the target, then renderCamera() fills the shared m_renderingData and
 * m_culling, collects passes, sorts them and runs setup, execution and cleanup as three separate
 * loops. That state is overwritten for each camera, so passes must not keep pointers into it.
 * Standard exceptions from features and passes are caught one by one and gathered by fail() in the
 * FrameResult.
 */
#include "platform/render/Renderer.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/render/BuiltinPasses.h"
#include "platform/render/RenderContext.h"
#include "platform/render/RenderError.h"
#include "platform/render/RenderResources.h"
#include "platform/render/RenderSettings.h"

namespace platform::render {
namespace {

// Pass event values for the two object stages: 250 sorts before 450, and a feature's pass with an
// event in between runs between them.
constexpr int kOpaqueStage = 250;
constexpr int kTransparentStage = 450;

}  // namespace

Renderer::Renderer(RenderContext& context) : m_context(context) {
  // The order of these three matters: renderCamera() picks them by index, 0 for opaque, 1 for sky
  // and 2 for transparent.
  m_ownPasses.push_back(std::make_unique<DrawObjectsPass>(static_cast<PassEvent>(kOpaqueStage),
                                                          RenderQueueRange::opaque(), SortingCriteria::FrontToBack,
                                                          "Draw Opaque Objects"));
  m_ownPasses.push_back(std::make_unique<DrawSkyPass>());
  m_ownPasses.push_back(std::make_unique<DrawObjectsPass>(static_cast<PassEvent>(kTransparentStage),
                                                          RenderQueueRange::transparent(),
                                                          SortingCriteria::BackToFront, "Draw Transparent Objects"));
}

Renderer::~Renderer() {
  for (auto& feature : m_features) {
    // An exception leaving a destructor would end the program, and catching inside the loop lets
    // the remaining features be disposed too.
    try {
      feature->dispose(true);
    } catch (const std::exception& error) {
      platform::Log::exception(error);
    }
  }
}

RendererFeature& Renderer::addFeature(std::unique_ptr<RendererFeature> feature) {
  // Runs before the feature is stored, so one whose create() throws is never added to the
  // renderer.
  feature->create();
  return *m_features.emplace_back(std::move(feature));
}

void Renderer::enqueuePass(RenderPass* pass) {
  // The list is cleared and rebuilt for each camera, so a pass added outside addRenderPasses()
  // would be lost or would miss the sort.
  if (!m_settingUp) throw RenderError("Passes are enqueued while a camera is set up");
  if (pass) m_passes.push_back(pass);
}

void Renderer::fail(FrameResult& result, const std::exception& error) {
  // Only the first message is kept, but every call counts. The count also covers features and
  // command buffers, and a pass that fails in both setup and execution adds two.
  if (result.failedPasses++ == 0) result.firstError = error.what();
  platform::Log::exception(error);
}

FrameResult Renderer::render(Camera& camera, const RenderScene& scene) {
  FrameResult result;
  if (camera.kind != CameraKind::Base) {
    result.failedPasses = 1;
    result.firstError = "Camera \"" + camera.name() + "\" is an overlay camera; render its base camera";
    platform::Log::write(platform::LogLevel::Error, result.firstError);
    return result;
  }
  // Must come before the reference below is taken, since it may replace the texture the camera
  // holds.
  reAllocateIfNeeded(camera.colorTarget(), camera.targetDescriptor(), FilterMode::Bilinear, WrapMode::Clamp, false, 1,
                     0, camera.name());
  RenderTexture& target = *camera.colorTexture();
  renderCamera(camera, target, scene, result);
  for (const auto& overlay : camera.stack) {
    // Null and disabled entries in the stack are skipped. Overlays run in stack order, each on top
    // of what is already in the target.
    if (overlay && overlay->enabled) renderCamera(*overlay, target, scene, result);
  }
  return result;
}

void Renderer::renderCamera(Camera& camera, RenderTexture& target, const RenderScene& scene, FrameResult& result) {
  const bool isBase = camera.kind == CameraKind::Base;
  CameraData& cameraData = m_renderingData.cameraData;
  cameraData.camera = &camera;
  cameraData.renderType = camera.kind;
  // Taken from the target and not from the camera, so an overlay's passes see the base target's
  // size and its clamped sample count.
  cameraData.cameraTargetDescriptor = target.descriptor();
  cameraData.postProcessEnabled = camera.postProcessing;
  cameraData.renderer = this;
  cameraData.view = camera.view();
  // An overlay draws with its own lens onto the base camera's target (and its aspect).
  cameraData.projection = Mat4::perspective(camera.fieldOfView,
                                            static_cast<float>(target.width()) / static_cast<float>(target.height()),
                                            camera.nearPlane, camera.farPlane);
  scene.cull(camera, m_culling);
  m_renderingData.cullResults = &m_culling;
  m_cameraColor = TargetIdentifier(&target);

  CommandExecutor& executor = m_context.resources().executor;
  const auto& ambient = RenderSettings::current().ambientLight;
  // Pairs with clearCamera() at the end. Every failure from a standard exception in between is
  // caught, so the method still reaches that call.
  executor.setCamera({&target, cameraData.projection * cameraData.view, camera.position, scene.lightDirection,
                      scene.lightColor, Color{ambient[0], ambient[1], ambient[2], ambient[3]}});
  if (executor.tracing()) executor.trace("Camera " + camera.name());

  m_passes.clear();
  // The renderer's own stages go in before the features add theirs. With the stable sort below, a
  // feature's pass that has the same event as an own stage therefore runs after it.
  m_passes.push_back(m_ownPasses[0].get());
  if (isBase && camera.drawSky) m_passes.push_back(m_ownPasses[1].get());
  m_passes.push_back(m_ownPasses[2].get());
  m_settingUp = true;
  for (auto& feature : m_features) {
    // An inactive feature stays in the list but adds nothing for this camera.
    if (!feature->isActive) continue;
    try {
      feature->addRenderPasses(*this, m_renderingData);
    } catch (const std::exception& error) {
      fail(result, error);
    }
  }
  m_settingUp = false;
  std::stable_sort(m_passes.begin(), m_passes.end(), [](const RenderPass* a, const RenderPass* b) {
    return static_cast<int>(a->renderPassEvent) < static_cast<int>(b->renderPassEvent);
  });

  PooledCommandBuffer cmd("Camera Setup");
  cmd->setRenderTarget(m_cameraColor);
  // The flag is true only for a base camera; an overlay has to leave the picture beneath it in
  // place.
  cmd->clearRenderTarget(true, isBase, camera.backgroundColor);
  for (RenderPass* pass : m_passes) {
    try {
      // All passes record their setup into one buffer, which is executed once before the first
      // pass runs. A pass whose setup throws still stays in the list and is executed.
      pass->onCameraSetup(*cmd, m_renderingData);
    } catch (const std::exception& error) {
      fail(result, error);
    }
  }
  try {
    m_context.executeCommandBuffer(*cmd);
  } catch (const std::exception& error) {
    fail(result, error);
  }
  cmd->clear();

  for (RenderPass* pass : m_passes) {
    try {
      // Each pass gets its target bound just before it executes, so it does not depend on what the
      // previous pass left bound.
      cmd->setRenderTarget(pass->colorAttachment());
      m_context.executeCommandBuffer(*cmd);
      cmd->clear();
      pass->execute(m_context, m_renderingData);
    } catch (const std::exception& error) {
      // Drops commands left by the failure, so they are not replayed for the next pass.
      cmd->clear();
      fail(result, error);
    }
  }

  // Cleanup runs for every pass, including those that failed earlier, so that what their setup
  // made can be released.
  for (RenderPass* pass : m_passes) {
    try {
      pass->onCameraCleanup(*cmd);
    } catch (const std::exception& error) {
      fail(result, error);
    }
  }
  try {
    m_context.executeCommandBuffer(*cmd);
  } catch (const std::exception& error) {
    fail(result, error);
  }
  executor.clearCamera();
}

}  // namespace platform::render
