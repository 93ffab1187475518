// Turning a bundle payload into the data of its asset, off any particular thread (no engine
// objects are made here): PNG decoding, material parsing, and the JSON check of object
// templates and scenes. Every decoder throws BundleError on bad input.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/bundles/BundleFormat.h"

namespace platform {

// Textures larger than this on a side are refused before any pixel memory is allocated.
inline constexpr int kMaxTextureSide = 16384;

struct ImageData {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom
};

// A material property: a number, a vector or colour (four numbers), or a texture's asset path.
using MaterialValue = std::variant<float, std::array<float, 4>, std::string>;

struct MaterialData {
  std::string shader;
  int passCount = 1;
  std::map<std::string, MaterialValue> properties;
};

// Decodes PNG bytes into RGBA pixels.
ImageData decodePng(std::span<const std::byte> bytes);

// Reads the material JSON: {"shader": "...", "passCount": n, "properties": {"name": value}}
// where a value is a number, an array of four numbers, or a text (a texture path).
MaterialData parseMaterial(std::string_view json);

// Checks that the text is scene data (the form of templates and scenes, core/SceneData.h).
void checkSceneJson(std::string_view json);

// Runs the decoder of the kind over the payload, discarding the result: the publisher's
// check that what it packs will load.
void checkPayload(AssetKind kind, std::span<const std::byte> payload);

// The payload's bytes seen as text.
inline std::string_view asText(std::span<const std::byte> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace platform
