// How passes name what they draw into and read from.
//
//   TargetIdentifier  one target: the camera's colour target, a render texture, or a texture
//                     named by a shader property id (a temporary, or a texture other code set)
//   TargetHandle      owns one render texture; reAllocateIfNeeded makes or re-makes it when its
//                     descriptor differs; release() frees it and leaves the handle empty
//   NamedTarget       a name's property id, or the distinguished camera target
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/render/RenderTexture.h"

namespace platform::render {

class TargetIdentifier {
 public:
  enum class Kind { None, CameraTarget, Texture, Named };

  TargetIdentifier() = default;
  TargetIdentifier(RenderTexture* texture) : m_kind(texture ? Kind::Texture : Kind::None), m_texture(texture) {}
  static TargetIdentifier cameraTarget();
  static TargetIdentifier named(int propertyId);

  Kind kind() const { return m_kind; }
  // The texture of a Texture identifier (null once the texture is deleted).
  RenderTexture* texture() const { return m_texture.get(); }
  int nameId() const { return m_nameId; }
  // For errors and traces: the texture's or property's name, or "camera target".
  std::string describe() const;

  friend bool operator==(const TargetIdentifier& a, const TargetIdentifier& b) {
    return a.m_kind == b.m_kind && a.m_texture.get() == b.m_texture.get() && a.m_nameId == b.m_nameId;
  }

 private:
  Kind m_kind = Kind::None;
  platform::Ref<RenderTexture> m_texture;
  int m_nameId = 0;
};

class TargetHandle {
 public:
  TargetHandle() = default;
  TargetHandle(TargetHandle&&) noexcept = default;
  TargetHandle& operator=(TargetHandle&&) noexcept = default;

  RenderTexture* texture() const { return m_texture.get(); }
  bool isAllocated() const { return m_texture != nullptr; }
  // The texture's name ("" when empty).
  std::string name() const { return m_texture ? m_texture->name() : std::string(); }
  TargetIdentifier identifier() const { return TargetIdentifier(m_texture.get()); }
  // Frees the texture; the handle stays, empty, and can be allocated again.
  void release() { m_texture.reset(); }

 private:
  friend bool reAllocateIfNeeded(TargetHandle&, const RenderTextureDescriptor&, FilterMode, WrapMode, bool, int, float,
                                 std::string_view);
  std::unique_ptr<RenderTexture> m_texture;
};

// Makes `handle`'s texture, named `name`, when it has none or one of another descriptor
// (otherwise the sampler settings are applied in place). True when it made one.
bool reAllocateIfNeeded(TargetHandle& handle, const RenderTextureDescriptor& descriptor,
                        FilterMode filterMode = FilterMode::Point, WrapMode wrapMode = WrapMode::Repeat,
                        bool isShadowMap = false, int anisoLevel = 1, float mipMapBias = 0, std::string_view name = "");

class NamedTarget {
 public:
  NamedTarget() = default;
  // Takes the property id of `shaderProperty`.
  void init(std::string_view shaderProperty);
  int id() const { return m_id; }
  // The distinguished handle that stands for the camera's colour target.
  static NamedTarget cameraTarget();
  // The camera target, or the texture named by the id.
  TargetIdentifier identifier() const;

  friend bool operator==(const NamedTarget&, const NamedTarget&) = default;

 private:
  static constexpr int kCameraTargetId = -1;
  int m_id = 0;
};

}  // namespace platform::render
