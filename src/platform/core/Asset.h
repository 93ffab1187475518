// Assets: loaded data the engine owns (and may unload when nothing refers to it).
//
//   Asset          base; name() is the asset's name (the file name without folder or extension)
//   TextAsset      text / bytes of a text or data file
//   SettingsAsset  base of settings records loaded from JSON by name (filled through the type
//                  registry's field table, or Boost.Describe members)
// Textures and sprites are in core/Texture.h, object templates in core/ObjectTemplate.h.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"

namespace platform {

class Asset : public Object {
 public:
  using Object::Object;
};

class TextAsset : public Asset {
 public:
  TextAsset(std::string name, std::string content) : Asset(std::move(name)), m_content(std::move(content)) {}
  const std::string& text() const { return m_content; }
  // The same content as bytes.
  std::vector<std::byte> bytes() const;

 private:
  std::string m_content;
};

class SettingsAsset : public Asset {
 public:
  using Asset::Asset;
};

}  // namespace platform
