// The pipeline's full-screen blits, recorded on a command buffer.
//
//   blitTexture        `source` into `destination` through a material's pass: the source bound
//                      as "_SourceTexture", one full-screen triangle drawn
//   blitCameraTexture  the camera-texture copy: mip level 0, point or bilinear sampling
#pragma once

#include "platform/render/CommandBuffer.h"

namespace platform::render {

class Blitter {
 public:
  static void blitTexture(CommandBuffer& cmd, const TargetIdentifier& source, const TargetIdentifier& destination,
                          const Material& material, int pass);
  static void blitCameraTexture(CommandBuffer& cmd, const TargetIdentifier& source, const TargetIdentifier& destination,
                                float mipLevel = 0, bool bilinear = false);
};

}  // namespace platform::render
