// The login token mask of the SDK log lines: a login message is logged with the value of every
// member whose name holds "token" (any case) masked. It works on the text itself, so a text
// that is not JSON is masked as well: quoted names (escaped ones too, for JSON held in a
// string) and bare names followed by ':' or '=' are found; a quoted value runs to its closing
// quote, a bare one to the next separator, and a value cut short is masked to the end.
//
// A value of 8 characters or more keeps its first and last two characters around "***"; a
// shorter one becomes "***" whole.
#pragma once

#include <string>
#include <string_view>

namespace Game {

std::string MaskLoginToken(std::string_view text);

}  // namespace Game
