// What the reference pool can hold: an object that empties itself when it goes back.
#pragma once

namespace Vexil {

class IReference {
 public:
  virtual ~IReference() = default;
  // Resets every field; the pool calls it when the object is released.
  virtual void Clear() = 0;
};

}  // namespace Vexil
