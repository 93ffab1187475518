/*
 * Hooks a scene object's camera into the frame loop and renders it through one renderer shared by
 * all scene cameras. onCreate() installs the hook, each frame's render() draws the shared scene,
 * and a target texture then receives a copy of the result.
 */
#include "platform/render/SceneCamera.h"

#include "platform/log/Log.h"
#include "platform/render/CommandBuffer.h"
#include "platform/render/RenderContext.h"
#include "platform/types/TypeRegistry.h"

namespace platform::render {
namespace {

// The app's renderer, re-made when the render context changes.
Renderer& renderer(RenderContext& context) {
  static std::unique_ptr<Renderer> made;
  static const RenderContext* madeOn = nullptr;
  if (!made || madeOn != &context) {
    // The old renderer is destroyed before the new one is built, so its features are disposed
    // first.
    made.reset();
    made = std::make_unique<Renderer>(context);
    madeOn = &context;
  }
  return *made;
}

}  // namespace

SceneCamera::SceneCamera() : m_camera(std::make_unique<Camera>()) {}

SceneCamera::~SceneCamera() = default;

RenderScene& SceneCamera::scene() {
  static RenderScene shared;
  return shared;
}

void SceneCamera::onCreate() {
  m_camera->setName(sceneObject() ? sceneObject()->name() : "Camera");
  m_hook = FrameLoop::addHook(Phase::Render, [this] { render(); });
}

// The hook captures `this`, so it must be removed before the component goes.
void SceneCamera::onDestroy() { FrameLoop::removeHook(m_hook); }

void SceneCamera::render() {
  if (!isActiveInScene()) return;
  RenderContext* context = RenderContext::current();
  if (!context) return;
  RenderTexture* target = m_target.get();
  if (target) {
    // The camera takes the target's size before rendering, so its own colour target matches for
    // the copy below.
    m_camera->width = target->width();
    m_camera->height = target->height();
  }
  m_lastResult = renderer(*context).render(*m_camera, scene());
  if (!m_lastResult.ok()) {
    Log::write(LogLevel::Error, "Camera " + m_camera->name() + " did not render: " + m_lastResult.firstError, this);
    // A failed frame is neither copied to the target nor counted.
    return;
  }
  if (target && m_camera->colorTexture()) {
    CommandBuffer copy("Camera target");
    copy.blit(m_camera->colorTexture(), target);
    context->executeCommandBuffer(copy);
  }
  ++m_framesRendered;
}

void registerSceneCameraType() {
  TypeRegistry::shared().add(TypeInfo::of<SceneCamera>("platform.SceneCamera", {"platform.Behaviour"}));
}

}  // namespace platform::render
