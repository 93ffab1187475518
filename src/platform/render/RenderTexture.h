// RenderTexture: a GPU texture with the framebuffer that draws into it.
//
//   RenderTextureDescriptor  size, colour format, multisample count, depth buffer bits
//   SamplerSettings          how the texture is sampled (filter, wrap, anisotropy, mip bias, shadow compare)
//   RenderTexture            the GL objects for one descriptor; bindAsTarget() to draw into it,
//                            bindForSampling() to read it, readPixels() / writePng() to get it back
//
// A multisampled texture draws into a multisampled renderbuffer and is resolved into its
// sampled texture before anything samples it or reads it back. Objects belong to the current
// RenderContext (RenderContext.h) and are made on the frame thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/core/Object.h"
#include "platform/core/Texture.h"
#include "platform/render/Gl.h"

namespace platform::render {

enum class ColorFormat {
  RGBA8,    // 8 bits a channel with alpha (the default)
  RGBA16F,  // half floats with alpha
  R8,       // one 8-bit channel
  RGB9E5,   // shared-exponent HDR colour: sampled only, a framebuffer cannot draw into it
};

struct RenderTextureDescriptor {
  int width = 0;
  int height = 0;
  ColorFormat colorFormat = ColorFormat::RGBA8;
  int msaaSamples = 1;      // 1: no multisampling
  int depthBufferBits = 0;  // 0 (none), 16 or 24 (24 bits of depth with 8 of stencil)

  friend bool operator==(const RenderTextureDescriptor&, const RenderTextureDescriptor&) = default;
};

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Repeat, Clamp };

struct SamplerSettings {
  FilterMode filterMode = FilterMode::Point;
  WrapMode wrapMode = WrapMode::Clamp;
  bool isShadowMap = false;  // depth comparison when sampled
  int anisoLevel = 1;
  float mipMapBias = 0;  // kept for callers; these textures have no mip levels

  friend bool operator==(const SamplerSettings&, const SamplerSettings&) = default;
};

// An engine object, so handles (platform::Ref) read absent once it is deleted.
class RenderTexture : public platform::Object {
 public:
  // Makes the GL objects at once; throws RenderError for a size of 0 or below, or a framebuffer
  // the driver reports incomplete (with its status). The sample count is clamped to the context's.
  RenderTexture(const RenderTextureDescriptor& descriptor, std::string name, const SamplerSettings& sampler = {});
  ~RenderTexture() override;

  const RenderTextureDescriptor& descriptor() const { return m_descriptor; }
  const SamplerSettings& sampler() const { return m_sampler; }
  int width() const { return m_descriptor.width; }
  int height() const { return m_descriptor.height; }

  // Binds the framebuffer for drawing and sets the viewport to the whole texture. Marks a
  // multisampled texture as needing a resolve.
  void bindAsTarget();
  // Resolves a multisampled texture if it was drawn into since, then binds the sampled texture
  // to texture unit `unit`.
  void bindForSampling(int unit);
  // The sampled texture (resolved first); for code that binds it itself.
  GLuint sampledTexture();
  // The framebuffer draws go into (the multisampled one when samples > 1).
  GLuint drawFramebuffer() const { return m_drawFramebuffer; }

  // Changes how the texture is sampled (no new GL object).
  void setSampler(const SamplerSettings& sampler);

  // The pixels, RGBA8, rows top to bottom (resolved first). Throws RenderError on GL failure.
  platform::Texture readPixels();
  // readPixels() as a PNG file, replaced atomically; throws on a GL or file failure.
  void writePng(const std::filesystem::path& path);

 private:
  void create();
  void destroy();
  void resolve();
  void applySampler();

  RenderTextureDescriptor m_descriptor;
  SamplerSettings m_sampler;
  std::uint64_t m_contextSerial = 0;
  GLuint m_texture = 0;              // what is sampled
  GLuint m_textureFramebuffer = 0;   // framebuffer over m_texture
  GLuint m_msaaColor = 0;            // multisampled colour renderbuffer (samples > 1)
  GLuint m_msaaFramebuffer = 0;      // framebuffer over m_msaaColor
  GLuint m_depth = 0;                // depth renderbuffer (depthBufferBits > 0)
  GLuint m_drawFramebuffer = 0;      // one of the two framebuffers
  bool m_needsResolve = false;
};

}  // namespace platform::render
