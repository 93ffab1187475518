// CameraExportToPng: writes the picture of a render target as a PNG file (a developer tool).
#pragma once

#include <string>

#include "platform/render/RenderTexture.h"

class CameraExportToPng {
 public:
  // Reads `rt` back (through the active render target, restored afterwards) and writes it as a
  // PNG file at `path`, creating or replacing it. A missing or read-only folder raises the file
  // system's error, after the previous active target is active again.
  static void ExportRTToTransparentPNG(platform::render::RenderTexture* rt, const std::string& path);
};
