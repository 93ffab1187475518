// The active render target: the target that pixel reads take from and that draws without a
// target of their own go to; none stands for the screen. A render texture destroyed while
// active reads as none, never as a dangling pointer. Frame thread.
#pragma once

#include "platform/render/RenderTexture.h"

namespace platform::render {

class ActiveTarget {
 public:
  static RenderTexture* get();
  // Makes `texture` active and binds its framebuffer (none: the default framebuffer).
  static void set(RenderTexture* texture);
};

}  // namespace platform::render
