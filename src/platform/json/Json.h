// The serialiser: records <-> JSON text over Boost.JSON and JsonCodec.
//
//   toJson(record, Indent)       keys in declaration order; Compact or Pretty (one key a line)
//   fromJson<T>(text)            the engine serialiser: missing keys keep defaults, extra ignored
//   fromJsonStrict<T>(text)      the framework mapper: exact names, a wrong kind fails
//   parseJson / serializeJson    the value level, with the same number formatting
// Every read throws JsonError on text that is not JSON.
#pragma once

#include <boost/json/value.hpp>
#include <string>
#include <string_view>

#include "platform/json/JsonCodec.h"
#include "platform/json/JsonContext.h"
#include "platform/json/JsonError.h"

namespace platform {

enum class Indent {
  Compact,  // no spaces, one line
  Pretty,   // four spaces per level, one key or element a line
};

// Parses one JSON text (no comments, no trailing commas); throws JsonError.
boost::json::value parseJson(std::string_view text);
// Writes a value; doubles print as plain JSON numbers ("2.5", "1.0"), never "2.5E0";
// non-finite numbers (which JSON cannot hold) print as null.
std::string serializeJson(const boost::json::value& value, Indent indent = Indent::Compact);

// Writes a record (anything JsonCodec supports).
template <class T>
std::string toJson(const T& record, Indent indent = Indent::Compact) {
  return serializeJson(JsonCodec<T>::write(record), indent);
}

// Fills `out` from text; what the text does not mention keeps its value.
template <class T>
void fromJsonInto(std::string_view text, T& out, const JsonReadContext& ctx = {}) {
  const boost::json::value value = parseJson(text);
  JsonCodec<T>::read(value, out, ctx);
}

// Reads a record, starting from its defaults.
template <class T>
T fromJson(std::string_view text, JsonMode mode = JsonMode::Lenient) {
  T out{};
  fromJsonInto(text, out, JsonReadContext{mode, nullptr});
  return out;
}

// The framework mapper's read: exact names, a value of the wrong kind throws JsonError.
template <class T>
T fromJsonStrict(std::string_view text) {
  return fromJson<T>(text, JsonMode::Strict);
}

}  // namespace platform
