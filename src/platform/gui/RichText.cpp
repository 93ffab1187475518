/*
 * Splits marked-up text into runs in one pass. With rich text on, parseRichText() asks readTag()
 * about each '<'; a valid tag first ends the run so far and then changes the look, while the look
 * to return to waits on a small stack. A refused tag stays in the text because the scan only steps
 * past its '<'. Runs are views into the source, which must outlive them; plainText() uses the same
 * parse to drop the tags.
 */
#include "platform/gui/RichText.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <string>

namespace platform {
namespace {

enum class TagKind { Color, Size, Bold, Italic };

// The colour, size and weight are those in force before the tag opened, put back when it closes.
struct OpenTag {
  TagKind kind;
  Color color;
  int size;
  bool bold;
};

struct NamedColor {
  std::string_view name;
  std::uint32_t rgb;
};
constexpr std::array<NamedColor, 23> kNamedColors{{
    {"aqua", 0x00ffff},     {"black", 0x000000},    {"blue", 0x0000ff},     {"brown", 0xa52a2a},
    {"cyan", 0x00ffff},     {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff},  {"green", 0x008000},
    {"grey", 0x808080},     {"gray", 0x808080},     {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
    {"magenta", 0xff00ff},  {"maroon", 0x800000},   {"navy", 0x000080},     {"olive", 0x808000},
    {"orange", 0xffa500},   {"purple", 0x800080},   {"red", 0xff0000},      {"silver", 0xc0c0c0},
    {"teal", 0x008080},     {"white", 0xffffff},    {"yellow", 0xffff00},
}};

// Takes any number of digits, even none, and the value wraps beyond eight, so the caller has to
// check the count.
bool hexDigits(std::string_view text, std::uint32_t& value) {
  value = 0;
  for (char c : text) {
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return false;
    value = value * 16 + static_cast<std::uint32_t>(digit);
  }
  return true;
}

// Red is the high byte: 0xffa500 becomes 1, 165 / 255 = 0.65 and 0.
Color fromRgb(std::uint32_t rgb, float alpha = 1) {
  return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
          static_cast<float>(rgb & 0xff) / 255.0f, alpha};
}

// Removes only a matching pair of quotes; a value with one quote, or two different ones, stays as
// it is.
std::string_view unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// Reads the tag that starts at text[at] == '<'. On success fills the tag and its length.
bool readTag(std::string_view text, std::size_t at, bool& closing, TagKind& kind, std::string_view& value,
             std::size_t& length) {
  // The first '>' ends the tag, even one inside quotes.
  const auto end = text.find('>', at);
  if (end == std::string_view::npos) return false;
  std::string_view body = text.substr(at + 1, end - at - 1);
  closing = !body.empty() && body.front() == '/';
  if (closing) body.remove_prefix(1);
  std::string_view name = body;
  value = {};
  if (const auto eq = body.find('='); eq != std::string_view::npos) {
    name = body.substr(0, eq);
    value = unquote(body.substr(eq + 1));
  }
  // Names must match exactly, so "<B>" and "<b >" stay text.
  if (name == "color") kind = TagKind::Color;
  else if (name == "size") kind = TagKind::Size;
  else if (name == "b") kind = TagKind::Bold;
  else if (name == "i") kind = TagKind::Italic;
  else return false;
  // Closing tags take no value, colour and size need one, bold and italic refuse one. An empty
  // value counts as none, so "<b=>" still opens bold.
  if (closing && !value.empty()) return false;
  if (!closing && (kind == TagKind::Color || kind == TagKind::Size) && value.empty()) return false;
  if (!closing && (kind == TagKind::Bold || kind == TagKind::Italic) && !value.empty()) return false;
  length = end - at + 1;
  return true;
}

}  // namespace

std::optional<Color> parseRichColor(std::string_view value) {
  if (!value.empty() && value.front() == '#') {
    std::uint32_t bits = 0;
    const std::string_view digits = value.substr(1);
    if (!hexDigits(digits, bits)) return std::nullopt;
    if (digits.size() == 6) return fromRgb(bits);
    // The last two digits are alpha: "#FF000080" gives the colour 0xff0000 and 128 / 255, about
    // 0.5.
    if (digits.size() == 8) return fromRgb(bits >> 8, static_cast<float>(bits & 0xff) / 255.0f);
    return std::nullopt;
  }
  for (const auto& named : kNamedColors) {
    if (named.name.size() != value.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < value.size() && same; ++i) {
      // Setting bit 0x20 turns an ASCII capital into its small letter ('R' 0x52 becomes 'r' 0x72),
      // so "Red" matches. The names in the table have to be lower case for this.
      same = (value[i] | 0x20) == named.name[i];
    }
    if (same) return fromRgb(named.rgb);
  }
  return std::nullopt;
}

void parseRichText(std::string_view text, bool richText, Color baseColor, int baseSize, bool baseBold,
                   std::vector<RichRun>& out) {
  out.clear();
  // Open tags, innermost last; a fixed depth keeps parsing free of allocation.
  std::array<OpenTag, 16> open{};
  std::size_t depth = 0;
  Color color = baseColor;
  int size = baseSize;
  bool bold = baseBold;
  std::size_t runStart = 0;
  auto flush = [&](std::size_t end, bool lineBreak) {
    // An empty stretch is kept only when a break follows, so blank lines survive: "\n\n" gives two
    // empty runs. The caller moves runStart on.
    if (end > runStart || lineBreak) out.push_back({text.substr(runStart, end - runStart), color, size, bold, lineBreak});
  };
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '\n') {
      flush(i, true);
      runStart = ++i;
      continue;
    }
    if (c != '<' || !richText) {
      ++i;
      continue;
    }
    bool closing = false;
    TagKind kind{};
    std::string_view value;
    std::size_t length = 0;
    if (!readTag(text, i, closing, kind, value, length)) {
      ++i;
      continue;
    }
    if (closing) {
      if (depth == 0 || open[depth - 1].kind != kind) {
        ++i;
        continue;
      }
      flush(i, false);
      --depth;
      color = open[depth].color;
      size = open[depth].size;
      bold = open[depth].bold;
    } else {
      std::optional<Color> newColor;
      // Starts from the current size, so a tag of another kind leaves it unchanged.
      int newSize = size;
      if (kind == TagKind::Color) {
        newColor = parseRichColor(value);
        if (!newColor) {
          ++i;
          continue;
        }
      } else if (kind == TagKind::Size) {
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), newSize);
        // The number must fill the whole value: "12px" stops at 'p' and is refused, as are 0 and
        // negative sizes.
        if (ec != std::errc() || end != value.data() + value.size() || newSize <= 0) {
          ++i;
          continue;
        }
      }
      // With 16 tags open, a further one stays text. Like the other refusals this comes before
      // flush(), so a refused tag does not split the run.
      if (depth == open.size()) {
        ++i;
        continue;
      }
      // The text before the tag must go out with the old look, so this precedes the changes below.
      flush(i, false);
      open[depth++] = {kind, color, size, bold};
      if (newColor) color = *newColor;
      size = newSize;
      if (kind == TagKind::Bold) bold = true;
    }
    i += length;
    runStart = i;
  }
  flush(text.size(), false);
}

std::string plainText(std::string_view text) {
  std::vector<RichRun> runs;
  // Only the text and breaks of the runs are used, so the base colour, size and weight do not
  // matter here.
  parseRichText(text, true, Color::white(), 1, false, runs);
  std::string plain;
  for (const auto& run : runs) {
    plain += run.text;
    if (run.lineBreak) plain += '\n';
  }
  return plain;
}

}  // namespace platform

