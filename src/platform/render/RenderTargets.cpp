/*
 * Builds target identifiers and keeps a handle's render texture matched to a requested descriptor.
 * reAllocateIfNeeded needs a live render context once the handle holds a texture, because it asks
 * for the sample limit.
 */
#include "platform/render/RenderTargets.h"

#include <algorithm>

#include "platform/render/RenderContext.h"
#include "platform/render/ShaderProperty.h"

namespace platform::render {

TargetIdentifier TargetIdentifier::cameraTarget() {
  TargetIdentifier id;
  id.m_kind = Kind::CameraTarget;
  return id;
}

TargetIdentifier TargetIdentifier::named(int propertyId) {
  TargetIdentifier id;
  id.m_kind = Kind::Named;
  id.m_nameId = propertyId;
  return id;
}

std::string TargetIdentifier::describe() const {
  switch (m_kind) {
    case Kind::None: return "no target";
    case Kind::CameraTarget: return "camera target";
    // The reference turns null once the texture is deleted, while the kind stays Texture.
    case Kind::Texture: return m_texture ? m_texture->name() : "a released render texture";
    case Kind::Named: return ShaderProperty::nameOf(m_nameId);
  }
  return "";
}

bool reAllocateIfNeeded(TargetHandle& handle, const RenderTextureDescriptor& descriptor, FilterMode filterMode,
                        WrapMode wrapMode, bool isShadowMap, int anisoLevel, float mipMapBias, std::string_view name) {
  const SamplerSettings sampler{filterMode, wrapMode, isShadowMap, anisoLevel, mipMapBias};
  if (handle.m_texture) {
    // A clamped sample count reads back lower than asked; compare with what was asked.
    RenderTextureDescriptor held = handle.m_texture->descriptor();
    RenderTextureDescriptor asked = descriptor;
    // With a limit of 4, a request for 8 is compared as 4 and matches the texture held; unclamped,
    // it would be re-made on every call. A request of 0 is compared as 1.
    asked.msaaSamples = std::min(asked.msaaSamples, RenderContext::require().maxSamples());
    if (asked.msaaSamples < 1) asked.msaaSamples = 1;
    if (held == asked) {
      // The texture keeps the name it was made with (handles swap textures between them).
      handle.m_texture->setSampler(sampler);
      return false;
    }
  }
  // The old texture goes before the new one is made, so the two never coexist and raw pointers to
  // the old one end here. If construction throws, the handle is left empty.
  handle.m_texture.reset();
  handle.m_texture = std::make_unique<RenderTexture>(descriptor, std::string(name), sampler);
  return true;
}

void NamedTarget::init(std::string_view shaderProperty) { m_id = ShaderProperty::toId(shaderProperty); }

NamedTarget NamedTarget::cameraTarget() {
  NamedTarget target;
  target.m_id = kCameraTargetId;
  return target;
}

TargetIdentifier NamedTarget::identifier() const {
  // Only the reserved id -1 means the camera; a default NamedTarget has id 0 and yields a named
  // identifier.
  if (m_id == kCameraTargetId) return TargetIdentifier::cameraTarget();
  return TargetIdentifier::named(m_id);
}

}  // namespace platform::render
