// BitTerrain: bakes a terrain material into one square texture and saves it as a PNG file under
// the app's data folder (a developer tool of the map editor). At start; nothing per frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Texture.h"
#include "platform/render/Material.h"

class BitTerrain : public platform::Behaviour {
 public:
  static constexpr const char* kTypeName = "BitTerrain";
  static constexpr const char* kRelativePath = "/TMapEditor/EditorAsset/CombinedTerrainTexture.png";

  platform::Ref<platform::Texture> controlTexture;
  std::vector<platform::Ref<platform::Texture>> splatTextures;
  platform::Ref<platform::render::Material> terrainMaterial;
  std::int32_t textureResolution = 1024;

  // Draws one full-target pass of terrainMaterial into a new square target, writes it as a PNG
  // file (creating or replacing it) and logs where. A file that cannot be written raises the
  // file system's error after the target is released and no target is active.
  void CombineTextures();

 protected:
  void start() override;
};
