// The error a bundle load or an asset decode raises: the file (or "<memory>") and what is
// wrong with it.
#pragma once

#include <stdexcept>
#include <string>

namespace platform {

class BundleError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace platform
