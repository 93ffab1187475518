// What the reference pool can hold: an object that empties itself when it goes back.
#pragma once

namespace Vexil {

class PooledReference {
 public:
  virtual ~PooledReference() = default;
  // Resets every field; the pool calls it when the object is released.
  virtual void Clear() = 0;
};

}  // namespace Vexil
