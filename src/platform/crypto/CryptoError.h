// The error every crypto primitive raises: bad key or vector sizes, unknown modes, input that
// is not a whole number of blocks, padding that does not check out, a provider that is missing.
// Messages never carry key material.
#pragma once

#include <stdexcept>
#include <string>

namespace platform {

class CryptoError : public std::runtime_error {
 public:
  explicit CryptoError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace platform
