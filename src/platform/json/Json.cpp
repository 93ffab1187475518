/*
 * Parses JSON text into Boost.JSON values and writes them back compactly or indented by four
 * spaces. Parsing reports failure as JsonError, while the writer recurses through the value and
 * appends to a single string. The detail functions convert numbers between C++ and JSON and word
 * the errors for values of the wrong kind. Non-finite numbers have no JSON form and become null
 * throughout.
 */
#include "platform/json/Json.h"

#include <boost/json/parse.hpp>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace platform {

namespace detail {

namespace {
const char* kindName(const boost::json::value& v) {
  switch (v.kind()) {
    case boost::json::kind::null:
      return "null";
    case boost::json::kind::bool_:
      return "a boolean";
    case boost::json::kind::int64:
    case boost::json::kind::uint64:
      return "an integer";
    case boost::json::kind::double_:
      return "a number";
    case boost::json::kind::string:
      return "a string";
    case boost::json::kind::array:
      return "an array";
    case boost::json::kind::object:
      return "an object";
  }
  return "a value";
}
}  // namespace

// Always throws. For a string where a number was wanted, the text reads "expected a number, found
// a string" if the caller passes "a number".
void throwJsonKind(std::string_view expected, const boost::json::value& got) {
  throw JsonError("expected " + std::string(expected) + ", found " + kindName(got));
}

boost::json::value floatToJson(float value) {
  if (!std::isfinite(value)) return nullptr;
  char buffer[32];
  // Goes through the shortest decimal that identifies the float, so 0.1f is stored as the double
  // 0.1. A direct cast would give 0.10000000149011612 and write all those digits.
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  double d = 0;
  std::from_chars(buffer, written.ptr, d);
  return d;
}

boost::json::value doubleToJson(double value) {
  if (!std::isfinite(value)) return nullptr;
  return value;
}

// Accepts all three number kinds, because the parser stores 1 as an integer and 1.0 as a double.
// Integers beyond 2^53 may be rounded. On false, out is left untouched.
bool jsonNumber(const boost::json::value& v, double& out) {
  switch (v.kind()) {
    case boost::json::kind::int64:
      out = static_cast<double>(v.get_int64());
      return true;
    case boost::json::kind::uint64:
      out = static_cast<double>(v.get_uint64());
      return true;
    case boost::json::kind::double_:
      out = v.get_double();
      return true;
    default:
      return false;
  }
}

}  // namespace detail

namespace {

void writeString(std::string& out, std::string_view text) {
  static const char* hex = "0123456789abcdef";
  out.push_back('"');
  for (const char ch : text) {
    // Unsigned, so bytes of 0x80 and above do not turn negative and pass for control characters
    // below; UTF-8 sequences are copied through unchanged.
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out.push_back(hex[c >> 4]);
          out.push_back(hex[c & 15]);
        } else {
          out.push_back(ch);
        }
    }
  }
  out.push_back('"');
}

void writeDouble(std::string& out, double d) {
  if (!std::isfinite(d)) {
    out += "null";
    return;
  }
  char buffer[40];
  // Without a precision, to_chars gives the shortest text that reads back as the same double.
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, d);
  const std::string_view text(buffer, static_cast<std::size_t>(written.ptr - buffer));
  out += text;
  // Keep it a floating-point number to the eye: 1 -> 1.0 (1e+20 already is one).
  if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

void newline(std::string& out, int depth) {
  out.push_back('\n');
  out.append(static_cast<std::size_t>(depth) * 4, ' ');
}

// depth is the nesting level of v itself: children are indented at depth + 1 and the closing
// bracket at depth. Pretty output of [1,2] puts each number on its own line behind four spaces.
// Empty containers stay on one line.
void write(std::string& out, const boost::json::value& v, bool pretty, int depth) {
  switch (v.kind()) {
    case boost::json::kind::null:
      out += "null";
      return;
    case boost::json::kind::bool_:
      out += v.get_bool() ? "true" : "false";
      return;
    case boost::json::kind::int64: {
      // Room enough: the longest 64-bit integer, sign included, takes 20 characters.
      char buffer[24];
      const auto written = std::to_chars(buffer, buffer + sizeof buffer, v.get_int64());
      out.append(buffer, written.ptr);
      return;
    }
    case boost::json::kind::uint64: {
      char buffer[24];
      const auto written = std::to_chars(buffer, buffer + sizeof buffer, v.get_uint64());
      out.append(buffer, written.ptr);
      return;
    }
    case boost::json::kind::double_:
      writeDouble(out, v.get_double());
      return;
    case boost::json::kind::string:
      writeString(out, std::string_view(v.get_string().data(), v.get_string().size()));
      return;
    case boost::json::kind::array: {
      const auto& array = v.get_array();
      if (array.empty()) {
        out += "[]";
        return;
      }
      out.push_back('[');
      bool first = true;
      for (const auto& item : array) {
        if (!first) out.push_back(',');
        first = false;
        if (pretty) newline(out, depth + 1);
        write(out, item, pretty, depth + 1);
      }
      if (pretty) newline(out, depth);
      out.push_back(']');
      return;
    }
    case boost::json::kind::object: {
      const auto& object = v.get_object();
      if (object.empty()) {
        out += "{}";
        return;
      }
      out.push_back('{');
      bool first = true;
      // Members come out in the object's own order, which Boost.JSON keeps as inserted until
      // something is erased; keys are not sorted.
      for (const auto& entry : object) {
        if (!first) out.push_back(',');
        first = false;
        if (pretty) newline(out, depth + 1);
        writeString(out, std::string_view(entry.key().data(), entry.key().size()));
        out += pretty ? ": " : ":";
        write(out, entry.value(), pretty, depth + 1);
      }
      if (pretty) newline(out, depth);
      out.push_back('}');
      return;
    }
  }
}

}  // namespace

boost::json::value parseJson(std::string_view text) {
  boost::system::error_code ec;
  boost::json::parse_options options;
  // Nesting deeper than this is a parse error, which also limits how far write() recurses on
  // parsed values.
  options.max_depth = 256;  // deep scene hierarchies; still bounded
  boost::json::value value =
      boost::json::parse(boost::json::string_view(text.data(), text.size()), ec, {}, options);
  // The error_code overload reports bad input through ec, so callers meet JsonError and not a
  // Boost exception type.
  if (ec) throw JsonError("not JSON: " + ec.message());
  return value;
}

// Starts at depth 0 and adds no newline after the value.
std::string serializeJson(const boost::json::value& value, Indent indent) {
  std::string out;
  write(out, value, indent == Indent::Pretty, 0);
  return out;
}

}  // namespace platform
