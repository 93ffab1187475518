// Block-cipher chaining modes and padding modes, with the values the system's callers pass.
#pragma once

#include <string_view>

namespace platform {

enum class CipherMode : int { CBC = 1, ECB = 2, OFB = 3, CFB = 4, CTS = 5 };

enum class PaddingMode : int { None = 1, PKCS7 = 2, Zeros = 3, ANSIX923 = 4, ISO10126 = 5 };

// "CBC", "ECB", ...; "?" for a value outside the enumeration.
std::string_view toString(CipherMode mode);
// "None", "PKCS7", "Zeros", "ANSIX923", "ISO10126"; "?" for a value outside the enumeration.
std::string_view toString(PaddingMode padding);

}  // namespace platform
