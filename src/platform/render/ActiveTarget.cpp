/*
 * One global reference holds the active texture, and set changes it together with the GL
 * framebuffer binding, so the two agree.
 */
#include "platform/render/ActiveTarget.h"

#include "platform/core/Object.h"

namespace platform::render {
namespace {
platform::Ref<RenderTexture> g_active;
}  // namespace

RenderTexture* ActiveTarget::get() { return g_active.get(); }

void ActiveTarget::set(RenderTexture* texture) {
  g_active = texture;
  if (texture) {
    texture->bindAsTarget();
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
}

}  // namespace platform::render
