// EventArgumentBase: the base of logic events (loads, game state). The event component
// dispatches an event by its integer id, and events live in the reference pool between uses;
// each event class has its own id.
#pragma once

#include "framework/PooledReference.h"

namespace Vexil {

class EventArgumentBase : public PooledReference {
 public:
  // The id the event component dispatches by.
  virtual int Id() const = 0;
};

}  // namespace Vexil
