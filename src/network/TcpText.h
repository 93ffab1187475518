// The text form of received text fields: the bytes decoded as UTF-8, each malformed sequence
// (its longest valid start, or one stray byte) read as U+FFFD, and the white space at the end
// removed — Unicode white space, so U+00A0 and U+3000 go too; NUL is no white space and stays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Game::TcpText {

std::string decodeReceived(const std::uint8_t* data, std::size_t size);

// Unicode's White_Space property.
bool isWhiteSpace(char32_t c);

}  // namespace Game::TcpText
