/*
 * Moves render textures between a held list, keyed by id, and a free list, matched by descriptor;
 * a pooled texture belongs to one of the two at a time. A get() tries the held list, then the free
 * one, and only then makes a texture. Globals are a separate list, so release() does not touch
 * them.
 */
#include "platform/render/TemporaryTargets.h"

#include <algorithm>

#include "platform/render/RenderContext.h"
#include "platform/render/ShaderProperty.h"

namespace platform::render {
namespace {

// Compares after clamping the request: with a maximum of 4 samples, asking for 8 matches a texture
// whose descriptor says 4.
bool sameAs(const RenderTextureDescriptor& held, RenderTextureDescriptor asked) {
  asked.msaaSamples = std::clamp(asked.msaaSamples, 1, RenderContext::require().maxSamples());
  return held == asked;
}

}  // namespace

RenderTexture* TemporaryTargets::get(int nameId, const RenderTextureDescriptor& descriptor, FilterMode filterMode) {
  const SamplerSettings sampler{filterMode, WrapMode::Clamp};
  for (auto& [id, texture] : m_held) {
    if (id != nameId) continue;
    if (sameAs(texture->descriptor(), descriptor)) {
      texture->setSampler(sampler);
      return texture.get();
    }
    // This erases from the list being looped over, so the break must follow at once.
    release(nameId);
    break;
  }
  std::unique_ptr<RenderTexture> texture;
  for (auto it = m_free.begin(); it != m_free.end(); ++it) {
    if (sameAs((*it)->descriptor(), descriptor)) {
      texture = std::move(*it);
      m_free.erase(it);
      break;
    }
  }
  if (texture) {
    // A pooled texture may have served another id with another filter, so both sampler and name
    // are renewed.
    texture->setSampler(sampler);
    const std::string& name = ShaderProperty::nameOf(nameId);
    if (texture->name() != name) texture->setName(name);
  } else {
    texture = std::make_unique<RenderTexture>(descriptor, ShaderProperty::nameOf(nameId), sampler);
  }
  RenderTexture* result = texture.get();
  m_held.emplace_back(nameId, std::move(texture));
  return result;
}

bool TemporaryTargets::release(int nameId) {
  for (auto it = m_held.begin(); it != m_held.end(); ++it) {
    if (it->first != nameId) continue;
    m_free.push_back(std::move(it->second));
    m_held.erase(it);
    return true;
  }
  return false;
}

RenderTexture* TemporaryTargets::find(int nameId) const {
  for (const auto& [id, texture] : m_held) {
    if (id == nameId) return texture.get();
  }
  for (const auto& [id, texture] : m_globals) {
    if (id == nameId) return texture.get();
  }
  return nullptr;
}

void TemporaryTargets::setGlobal(int nameId, RenderTexture* texture) {
  // Dropping the old entry first keeps at most one per id.
  std::erase_if(m_globals, [&](const auto& entry) { return entry.first == nameId; });
  if (texture) m_globals.emplace_back(nameId, platform::Ref<RenderTexture>(texture));
}

}  // namespace platform::render
