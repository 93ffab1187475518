#include "platform/render/Blitter.h"

namespace platform::render {

void Blitter::blitTexture(CommandBuffer& cmd, const TargetIdentifier& source, const TargetIdentifier& destination,
                          const Material& material, int pass) {
  cmd.blit(source, destination, &material, pass);
}

void Blitter::blitCameraTexture(CommandBuffer& cmd, const TargetIdentifier& source, const TargetIdentifier& destination,
                                float, bool) {
  // Camera textures have one mip level, and source and destination share a size here, so the
  // copy reads one texel per pixel whichever filter the source has.
  cmd.blit(source, destination);
}

}  // namespace platform::render
