// JSON form of the UI's enumerations: the value's name ("Centre"); reading also takes
// the number. An unknown name or a number out of range keeps the field (Strict: throws).
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "platform/json/JsonCodec.h"

namespace platform::detail {

template <class E, const auto& Names>
struct NamedEnumCodec {
  static void read(const boost::json::value& v, E& out, const JsonReadContext& ctx) {
    if (const auto* text = v.if_string()) {
      const std::string_view name(text->data(), text->size());
      for (std::size_t i = 0; i < Names.size(); ++i) {
        if (Names[i] == name) {
          out = static_cast<E>(i);
          return;
        }
      }
    } else if (v.is_int64() && v.get_int64() >= 0 && static_cast<std::size_t>(v.get_int64()) < Names.size()) {
      out = static_cast<E>(v.get_int64());
      return;
    }
    if (ctx.strict()) throwJsonKind("a value name", v);
  }
  static boost::json::value write(E in) {
    const auto i = static_cast<std::size_t>(in);
    if (i >= Names.size()) return static_cast<std::int64_t>(i);
    return boost::json::value(boost::json::string_view(Names[i].data(), Names[i].size()));
  }
};

}  // namespace platform::detail
