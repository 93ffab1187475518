#include "diagnostics/CameraExportToPng.h"

#include "platform/core/Object.h"
#include "platform/core/Texture.h"
#include "platform/io/Files.h"
#include "platform/render/ActiveTarget.h"
#include "platform/render/RenderError.h"

using platform::render::ActiveTarget;
using platform::render::RenderTexture;

void CameraExportToPng::ExportRTToTransparentPNG(RenderTexture* rt, const std::string& path) {
  if (!rt) throw platform::render::RenderError("ExportRTToTransparentPNG: no render target to write to " + path);
  // The previous target comes back however the write ends.
  struct Restore {
    platform::Ref<RenderTexture> previous;
    ~Restore() { ActiveTarget::set(previous.get()); }
  } restore{ActiveTarget::get()};
  ActiveTarget::set(rt);
  // The whole target, 8 bits a channel in RGBA order, no mipmaps.
  const platform::Texture texture = ActiveTarget::get()->readPixels();
  const std::vector<std::byte> png = texture.encodePng();
  if (png.empty()) throw platform::render::RenderError("ExportRTToTransparentPNG: PNG encoding failed for " + path);
  platform::Files::replaceAtomically(path, png);
}
