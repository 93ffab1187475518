/*
 * Turns raw payload bytes into plain image and material values, or throws before a half-checked
 * result can reach the caller. Both decoders test the outer form first (signature and size for
 * PNG, JSON syntax and root type for materials) and the contents after that. checkPayload picks a
 * decoder by asset kind and drops what it returns, so a bad payload shows only as an exception.
 * The functions keep no state of their own between calls.
 */
#include "platform/bundles/AssetDecoder.h"

#include <stb_image.h>

#include <boost/json.hpp>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>

#include "platform/bundles/BundleError.h"
#include "platform/core/SceneData.h"

namespace platform {
namespace json = boost::json;

ImageData decodePng(std::span<const std::byte> bytes) {
  // stb_image takes the length as an int, so a larger size would not survive the cast below.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) throw BundleError("texture: PNG data too large");
  static constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // stb_image recognises other image formats by content too, so this test is what restricts
  // textures to PNG. The size comparison must come first, or memcmp would read past a payload of
  // fewer than 8 bytes.
  if (bytes.size() < sizeof kPngSignature || std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) != 0)
    throw BundleError("texture: not PNG data");
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int length = static_cast<int>(bytes.size());
  int width = 0, height = 0, channels = 0;
  // Only the header is read here, so the dimensions can be checked before the full decode
  // allocates pixels.
  if (stbi_info_from_memory(data, length, &width, &height, &channels) == 0)
    throw BundleError(std::string("texture: bad PNG header: ") + stbi_failure_reason());
  // The limit also bounds the pixel buffer: 16384 x 16384 x 4 bytes is 1 GiB at most.
  if (width <= 0 || height <= 0 || width > kMaxTextureSide || height > kMaxTextureSide)
    throw BundleError("texture: size " + std::to_string(width) + "x" + std::to_string(height) + " out of range");
  // The final 4 requests RGBA whatever the file holds, while `channels` still reports the file's
  // own count and so must not be used for sizes. The unique_ptr frees the stb buffer even if the
  // copy below throws.
  std::unique_ptr<stbi_uc, void (*)(void*)> pixels(stbi_load_from_memory(data, length, &width, &height, &channels, 4),
                                                   stbi_image_free);
  if (!pixels) throw BundleError(std::string("texture: PNG does not decode: ") + stbi_failure_reason());
  ImageData image;
  image.width = width;
  image.height = height;
  const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  image.rgba.assign(pixels.get(), pixels.get() + size);
  return image;
}

namespace {

// Integers and floating-point numbers are both accepted, so 1 and 1.0 give the same float;
// strings, booleans and null throw. `where` only serves the message.
float toFloat(const json::value& value, const std::string& where) {
  if (!value.is_number()) throw BundleError("material: " + where + " must be a number");
  const double number = value.to_number<double>();
  if (!std::isfinite(number)) throw BundleError("material: " + where + " is not finite");
  return static_cast<float>(number);
}

}  // namespace

// "shader" is required; "passCount" and "properties" may be absent and then keep the defaults of
// MaterialData. Unknown top-level keys are ignored.
MaterialData parseMaterial(std::string_view text) {
  json::value root;
  std::error_code error;
  // The error-code form of parse reports bad syntax without Boost's own exception, so it can be
  // raised as a BundleError.
  root = json::parse(json::string_view(text.data(), text.size()), error);
  if (error) throw BundleError("material: not JSON: " + error.message());
  if (!root.is_object()) throw BundleError("material: not a JSON object");
  const auto& object = root.get_object();
  MaterialData material;
  const auto* shader = object.if_contains("shader");
  if (shader == nullptr || !shader->is_string() || shader->get_string().empty())
    throw BundleError("material: \"shader\" must be a shader name");
  material.shader = std::string(shader->get_string());
  if (const auto* passes = object.if_contains("passCount")) {
    // The type test guards get_int64 and also refuses 2.0, which Boost.JSON holds as a double.
    if (!passes->is_int64() || passes->get_int64() < 1 || passes->get_int64() > 64)
      throw BundleError("material: \"passCount\" must be a whole number from 1 to 64");
    material.passCount = static_cast<int>(passes->get_int64());
  }
  if (const auto* properties = object.if_contains("properties")) {
    if (!properties->is_object()) throw BundleError("material: \"properties\" must be an object");
    for (const auto& item : properties->get_object()) {
      const std::string name(item.key());
      const json::value& value = item.value();
      // The JSON type picks the alternative stored: "a.png" becomes a string, [1, 0, 0, 1] an
      // array and 0.5 a float. Booleans, null and nested objects reach the last branch, where
      // toFloat throws.
      if (value.is_string()) {
        material.properties[name] = std::string(value.get_string());
      } else if (value.is_array()) {
        const auto& array = value.get_array();
        if (array.size() != 4) throw BundleError("material: property \"" + name + "\" needs four numbers");
        std::array<float, 4> vector{};
        for (std::size_t i = 0; i < 4; ++i) vector[i] = toFloat(array[i], "property \"" + name + "\"");
        material.properties[name] = vector;
      } else {
        material.properties[name] = toFloat(value, "property \"" + name + "\"");
      }
    }
  }
  return material;
}

void checkSceneJson(std::string_view text) {
  try {
    // Parsing is the whole check; whatever exception it raises is rethrown as a BundleError.
    SceneData::parse(text);
  } catch (const std::exception& error) {
    throw BundleError(std::string("scene data: ") + error.what());
  }
}

void checkPayload(AssetKind kind, std::span<const std::byte> payload) {
  switch (kind) {
    // Text has no structure to check, so any bytes pass, including none.
    case AssetKind::Text: return;
    case AssetKind::Texture: decodePng(payload); return;
    case AssetKind::Material: parseMaterial(asText(payload)); return;
    case AssetKind::ObjectTemplate:
    case AssetKind::Scene: checkSceneJson(asText(payload)); return;
  }
}

}  // namespace platform
