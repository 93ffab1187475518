/*
 * Creates, binds, resolves, reads back and frees the GL objects behind one render texture. The
 * constructor checks the descriptor and runs create(), which points m_drawFramebuffer at either
 * the multisampled framebuffer or the one over the texture. bindAsTarget() marks a multisampled
 * texture as pending, and sampledTexture(), bindForSampling() and readPixels() each call resolve()
 * first, so they see what was drawn. destroy() serves both the destructor and a constructor that
 * fails halfway, which is why every GL name is 0 until its object exists.
 */
#include "platform/render/RenderTexture.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/io/Files.h"
#include "platform/render/RenderContext.h"
#include "platform/render/RenderError.h"
#include "platform/render/RenderResources.h"

namespace platform::render {
namespace {

struct GlFormat {
  GLenum internal;
  GLenum format;
  GLenum type;
};

// The internal format is what create() allocates with, and it is shared by the texture and the
// multisampled renderbuffer. The resolve blit depends on that match.
GlFormat glFormatOf(ColorFormat format) {
  switch (format) {
    case ColorFormat::RGBA8: return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
    case ColorFormat::RGBA16F: return {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT};
    case ColorFormat::R8: return {GL_R8, GL_RED, GL_UNSIGNED_BYTE};
    case ColorFormat::RGB9E5: return {GL_RGB9_E5, GL_RGB, GL_UNSIGNED_INT_5_9_9_9_REV};
  }
  // Reached only by a value outside the enum, which is treated as RGBA8.
  return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
}

// Leaves `framebuffer` bound, so after create() the last framebuffer checked is still the current
// one.
void checkComplete(GLuint framebuffer, const std::string& name) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    throw RenderError("Framebuffer of render texture \"" + name + "\" is incomplete: " + glCodeName(status));
  }
}

}  // namespace

RenderTexture::RenderTexture(const RenderTextureDescriptor& descriptor, std::string textureName,
                             const SamplerSettings& sampler)
    : Object(std::move(textureName)), m_descriptor(descriptor), m_sampler(sampler) {
  // Checked before any GL object exists, so this throw has nothing to release.
  if (m_descriptor.width <= 0 || m_descriptor.height <= 0) {
    throw RenderError("Render texture \"" + name() + "\" needs a positive size, not " +
                      std::to_string(m_descriptor.width) + " x " + std::to_string(m_descriptor.height));
  }
  RenderContext& context = RenderContext::require();
  // Stored before create() because destroy() compares it with the live contexts, also when it is
  // called from the catch block below.
  m_contextSerial = context.serial();
  // The clamped count is written back, so descriptor() reports what was really allocated. With a
  // context maximum of 4, a request for 8 becomes 4 and a request for 0 becomes 1.
  m_descriptor.msaaSamples = std::clamp(m_descriptor.msaaSamples, 1, context.maxSamples());
  if (context.resources().executor.tracing()) {
    context.resources().executor.trace("CreateTexture " + this->name() + " " + std::to_string(m_descriptor.width) + "x" +
                                       std::to_string(m_descriptor.height) + " samples " +
                                       std::to_string(m_descriptor.msaaSamples));
  }
  try {
    create();
  } catch (...) {
    // A destructor does not run for an object whose constructor throws, so whatever create()
    // managed to make is released here.
    destroy();
    throw;
  }
}

RenderTexture::~RenderTexture() { destroy(); }

void RenderTexture::create() {
  const GlFormat format = glFormatOf(m_descriptor.colorFormat);
  const int w = m_descriptor.width;
  const int h = m_descriptor.height;
  const int samples = m_descriptor.msaaSamples;

  m_texture = createGlObject(GlObjectKind::Texture);
  glBindTexture(GL_TEXTURE_2D, m_texture);
  // Immutable storage with a single level: size and format are fixed for the life of the texture,
  // while its sampler parameters can still change.
  glTexStorage2D(GL_TEXTURE_2D, 1, format.internal, w, h);
  applySampler();
  checkGl("Allocating render texture", name());

  m_textureFramebuffer = createGlObject(GlObjectKind::Framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, m_textureFramebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_texture, 0);

  // With multisampling, draws go to a renderbuffer, which cannot be sampled, and the texture's own
  // framebuffer serves only as the resolve destination and the readback source.
  if (samples > 1) {
    m_msaaColor = createGlObject(GlObjectKind::Renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, m_msaaColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format.internal, w, h);
    m_msaaFramebuffer = createGlObject(GlObjectKind::Framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_msaaFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_msaaColor);
    m_drawFramebuffer = m_msaaFramebuffer;
  } else {
    m_drawFramebuffer = m_textureFramebuffer;
  }

  if (m_descriptor.depthBufferBits > 0) {
    // 16 bits or fewer gives a depth-only buffer; anything above, such as 24, gives the packed
    // depth and stencil format, which needs the combined attachment point chosen next.
    const GLenum depthFormat = m_descriptor.depthBufferBits <= 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH24_STENCIL8;
    const GLenum attachment = depthFormat == GL_DEPTH24_STENCIL8 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
    m_depth = createGlObject(GlObjectKind::Renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
    // The depth buffer must have the same sample count as the colour attachment, or the
    // framebuffer is incomplete.
    if (samples > 1) {
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, depthFormat, w, h);
    } else {
      glRenderbufferStorage(GL_RENDERBUFFER, depthFormat, w, h);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m_drawFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, m_depth);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  checkGl("Attaching render texture", name());

  checkComplete(m_textureFramebuffer, name());
  if (m_msaaFramebuffer) checkComplete(m_msaaFramebuffer, name());
}

void RenderTexture::destroy() {
  if (!isLiveContext(m_contextSerial)) return;  // its context went first and took the objects with it
  // A name of 0 means that object was never made, so this also works after create() stopped
  // partway.
  if (m_depth) glDeleteRenderbuffers(1, &m_depth);
  if (m_msaaColor) glDeleteRenderbuffers(1, &m_msaaColor);
  if (m_msaaFramebuffer) glDeleteFramebuffers(1, &m_msaaFramebuffer);
  if (m_textureFramebuffer) glDeleteFramebuffers(1, &m_textureFramebuffer);
  if (m_texture) glDeleteTextures(1, &m_texture);
  // Zeroing the names makes a second call find nothing to delete.
  m_depth = m_msaaColor = m_msaaFramebuffer = m_textureFramebuffer = m_texture = m_drawFramebuffer = 0;
}

// Sets parameters on whichever texture is bound to GL_TEXTURE_2D on the active unit, so callers
// bind m_texture first.
void RenderTexture::applySampler() {
  const GLint filter = m_sampler.filterMode == FilterMode::Bilinear ? GL_LINEAR : GL_NEAREST;
  const GLint wrap = m_sampler.wrapMode == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, m_sampler.isShadowMap ? GL_COMPARE_REF_TO_TEXTURE : GL_NONE);
}

void RenderTexture::setSampler(const SamplerSettings& sampler) {
  if (sampler == m_sampler) return;
  m_sampler = sampler;
  glBindTexture(GL_TEXTURE_2D, m_texture);
  applySampler();
  checkGl("Setting a render texture's sampler");
}

void RenderTexture::bindAsTarget() {
  glBindFramebuffer(GL_FRAMEBUFFER, m_drawFramebuffer);
  glViewport(0, 0, m_descriptor.width, m_descriptor.height);
  // The only place that sets the flag. Code that binds drawFramebuffer() by itself does not mark
  // the texture, and resolve() then skips the copy.
  if (m_msaaFramebuffer) m_needsResolve = true;
}

void RenderTexture::resolve() {
  if (!m_needsResolve) return;
  GLint previous = 0;
  // The draw binding is saved and put back, so sampling this texture while another target is being
  // drawn into does not redirect those draws.
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, m_msaaFramebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_textureFramebuffer);
  // Source and destination rectangles are identical because a multisampled blit cannot scale or
  // move. Only colour is copied; depth stays in its renderbuffer.
  glBlitFramebuffer(0, 0, m_descriptor.width, m_descriptor.height, 0, 0, m_descriptor.width, m_descriptor.height,
                    GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(previous));
  checkGl("Resolving render texture", name());
  // Cleared last, so an exception on the way here leaves the resolve pending.
  m_needsResolve = false;
}

GLuint RenderTexture::sampledTexture() {
  resolve();
  return m_texture;
}

void RenderTexture::bindForSampling(int unit) {
  resolve();
  glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  glBindTexture(GL_TEXTURE_2D, m_texture);
}

platform::Texture RenderTexture::readPixels() {
  resolve();
  const int w = m_descriptor.width;
  const int h = m_descriptor.height;
  // Four bytes a pixel for every colour format. Widening before multiplying keeps a large size
  // from overflowing int.
  std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  GLint previous = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
  // Reads the single-sampled framebuffer, since glReadPixels refuses a multisampled one.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, m_textureFramebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  if (m_descriptor.colorFormat == ColorFormat::RGBA16F) {
    // Float targets read back as floats; clamp them into bytes.
    std::vector<float> values(bottomUp.size());
    glReadPixels(0, 0, w, h, GL_RGBA, GL_FLOAT, values.data());
    for (std::size_t i = 0; i < values.size(); ++i) {
      // Adding 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives 255.5, which
      // truncates to 255. Values above 1 are cut to 255, so HDR range is lost.
      bottomUp[i] = static_cast<std::uint8_t>(std::clamp(values[i], 0.0f, 1.0f) * 255.0f + 0.5f);
    }
  } else {
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
  checkGl("Reading back render texture", name());

  // GL's rows run bottom to top; images run top to bottom.
  std::vector<std::uint8_t> topDown(bottomUp.size());
  const std::size_t row = static_cast<std::size_t>(w) * 4;
  for (int y = 0; y < h; ++y) {
    // With h = 4, output row 0 comes from GL row 3 and output row 3 from GL row 0.
    std::memcpy(topDown.data() + static_cast<std::size_t>(y) * row,
                bottomUp.data() + static_cast<std::size_t>(h - 1 - y) * row, row);
  }
  return platform::Texture(name(), w, h, std::move(topDown));
}

void RenderTexture::writePng(const std::filesystem::path& path) {
  const std::vector<std::byte> png = readPixels().encodePng();
  // Thrown before the file is touched, so a failed encode leaves an existing file as it was.
  if (png.empty()) throw RenderError("Encoding render texture \"" + name() + "\" as PNG failed");
  platform::Files::replaceAtomically(path, png);
}

}  // namespace platform::render
