// The root of every type the type registry can create by name (components, settings assets,
// splash steps, reflection targets). Only a virtual destructor, so any class can opt in.
#pragma once

namespace platform {

class Reflected {
 public:
  virtual ~Reflected() = default;
};

}  // namespace platform
