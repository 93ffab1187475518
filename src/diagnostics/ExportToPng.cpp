/*
 * Points the object's camera at an off-screen target, waits for the frame to be drawn, then hands
 * the target to CameraExportToPng. start only launches the routine, which resumes after the wait
 * and undoes the redirection as it ends.
 */
#include "diagnostics/ExportToPng.h"

#include "diagnostics/CameraExportToPng.h"
#include "framework/CDebug.h"
#include "platform/core/SceneObject.h"
#include "platform/render/SceneCamera.h"

using platform::render::SceneCamera;

void ExportToPng::start() { startRoutine(Export()); }

platform::Routine ExportToPng::Export() {
  platform::Ref<SceneCamera> camera = getComponent<SceneCamera>();
  if (!camera) {
    CDEBUG_LOG_ERROR("ExportToPng: no camera on " + sceneObject()->name() + " to export", this);
    co_return;
  }
  platform::render::reAllocateIfNeeded(rt, {512, 512, platform::render::ColorFormat::RGBA8, 1, 24},
                                       platform::render::FilterMode::Bilinear, platform::render::WrapMode::Clamp,
                                       false, 1, 0, "ExportToPng");
  camera->setTargetTexture(rt.texture());
  camera->setClear(platform::render::CameraClear::SolidColor);
  // Zero alpha leaves pixels that nothing covers transparent in the PNG.
  camera->camera().backgroundColor = {0, 0, 0, 0};
  co_yield platform::WaitForEndOfFrame{};

  // Whether the write works or raises, the camera draws to the screen again and the target is freed.
  struct Restore {
    platform::Ref<SceneCamera> camera;
    platform::render::TargetHandle& rt;
    ~Restore() {
      // The camera may have been destroyed during the wait, hence the check; it is detached before
      // the target is released.
      if (camera) camera->setTargetTexture(nullptr);
      rt.release();
    }
  } restore{camera, rt};
  CameraExportToPng::ExportRTToTransparentPNG(rt.texture(), kPath);
}
