// ExportToPng: renders the camera on its object once into a 512 x 512 transparent target and
// saves the picture as "E:/rt.png" (a developer tool; on this desktop a path relative to the
// working folder). At start, as a routine; nothing per frame.
#pragma once

#include "platform/core/Component.h"
#include "platform/render/RenderTargets.h"
#include "platform/routine/Routine.h"

class ExportToPng : public platform::Behaviour {
 public:
  static constexpr const char* kTypeName = "ExportToPng";
  static constexpr const char* kPath = "E:/rt.png";

 protected:
  void start() override;

 private:
  friend struct ExportToPngTestAccess;
  platform::Routine Export();

  // Released after the export: it then reads as released (empty), never as a stale target.
  platform::render::TargetHandle rt;
};
