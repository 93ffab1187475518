// Rich-text markup of GUI texts: <color=NAME|#RRGGBB|#RRGGBBAA>…</color>, <size=N>…</size>,
// <b>…</b> and <i>…</i> (italics draw upright). Tags nest; a tag that is none of these, or a
// closing tag that does not close the innermost open one, is plain text, as is everything
// when rich text is off. Named colours are the sixteen basic web colours plus orange, brown,
// cyan, magenta, lightblue, darkblue, grey.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/ui/UiGeometry.h"

namespace platform {

// One stretch of text with one look. `text` points into the parsed source.
struct RichRun {
  std::string_view text;
  Color color;
  int size = 0;
  bool bold = false;
  bool lineBreak = false;  // a line break follows this run
};

// Splits `text` into runs (cleared first); line breaks ("\n") end runs. Runs start from the
// base colour, size and weight.
void parseRichText(std::string_view text, bool richText, Color baseColor, int baseSize, bool baseBold,
                   std::vector<RichRun>& out);

// The colour a <color=...> value names; nothing when it names none.
std::optional<Color> parseRichColor(std::string_view value);

// `text` without its tags (what a reader of the screen sees).
std::string plainText(std::string_view text);

}  // namespace platform
