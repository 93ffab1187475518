/*
 * Bakes a material into an off-screen texture once at start and writes the pixels out as a PNG.
 * Drawing, read-back, encoding and writing run in that order within one call, each needing the
 * result of the step before.
 */
#include "diagnostics/BitTerrain.h"

#include <memory>

#include "framework/CDebug.h"
#include "platform/io/AppFolders.h"
#include "platform/io/Files.h"
#include "platform/render/ActiveTarget.h"
#include "platform/render/CommandBuffer.h"
#include "platform/render/RenderContext.h"
#include "platform/render/RenderError.h"

using platform::render::ActiveTarget;
using platform::render::RenderTexture;

void BitTerrain::start() { CombineTextures(); }

void BitTerrain::CombineTextures() {
  platform::render::Material* material = terrainMaterial.get();
  if (!material) {
    CDEBUG_LOG_ERROR("BitTerrain: no terrain material to bake", this);
    return;
  }
  // No target active and the target freed at the end, whether the write works or raises.
  std::unique_ptr<RenderTexture> target;
  // Holds the pointer by reference because the target is still empty here; if creating it raises,
  // reset has nothing to free.
  struct Release {
    std::unique_ptr<RenderTexture>& target;
    ~Release() {
      // Deactivated before it is freed, so the active target never refers to a destroyed texture.
      ActiveTarget::set(nullptr);
      target.reset();
    }
  } release{target};
  target = std::make_unique<RenderTexture>(
      platform::render::RenderTextureDescriptor{textureResolution, textureResolution}, "CombinedTerrainTexture");

  platform::render::CommandBuffer bake("BitTerrain");
  bake.blit(platform::render::TargetIdentifier(), target.get(), material, 0);
  platform::render::RenderContext::require().executeCommandBuffer(bake);

  ActiveTarget::set(target.get());
  const platform::Texture texture = ActiveTarget::get()->readPixels();
  const std::vector<std::byte> png = texture.encodePng();
  // Raised before the file is touched, so an earlier PNG stays as it was.
  if (png.empty()) throw platform::render::RenderError("BitTerrain: PNG encoding failed");
  const std::string path = platform::AppFolders::packageAssetsFolder().string() + kRelativePath;
  platform::Files::replaceAtomically(path, png);
  CDEBUG_LOG("Combined texture saved to " + path);
}
