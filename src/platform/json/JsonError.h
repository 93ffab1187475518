// The error every JSON read raises: text that is not JSON, or (strict reads) a value of the
// wrong kind. The message names the reason and, where known, the key.
#pragma once

#include <stdexcept>
#include <string>

namespace platform {

class JsonError : public std::runtime_error {
 public:
  explicit JsonError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace platform
