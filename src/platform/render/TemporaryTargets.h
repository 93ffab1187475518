// Temporary render textures by property id: got and released within a frame, kept in a pool
// by descriptor so that a steady frame makes no GL object. Also the textures other rendering
// code names globally (setGlobal), which named targets and material samplers find by id.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/render/RenderTexture.h"

namespace platform::render {

class TemporaryTargets {
 public:
  // The temporary of `nameId`, taken from the pool (or made) for `descriptor`. Getting an id
  // that is held already with another descriptor gives the old one back first.
  RenderTexture* get(int nameId, const RenderTextureDescriptor& descriptor, FilterMode filterMode);
  // Gives the temporary of `nameId` back to the pool; false when none is held.
  bool release(int nameId);
  // The temporary held under `nameId`, else the global texture of that id, else null.
  RenderTexture* find(int nameId) const;
  // Names `texture` globally under `nameId` (null removes the name).
  void setGlobal(int nameId, RenderTexture* texture);

  std::size_t heldCount() const { return m_held.size(); }
  std::size_t pooledCount() const { return m_free.size(); }
  // Frees the pooled textures that nothing holds.
  void trim() { m_free.clear(); }

 private:
  std::vector<std::pair<int, std::unique_ptr<RenderTexture>>> m_held;
  std::vector<std::unique_ptr<RenderTexture>> m_free;
  std::vector<std::pair<int, platform::Ref<RenderTexture>>> m_globals;
};

}  // namespace platform::render
