// Event arguments: what the event component dispatches by integer id and the reference pool
// holds. GameEventArgs is the base of logic events (loads, game state); each event class
// has its own id.
#pragma once

#include "framework/IReference.h"

namespace Vexil {

class BaseEventArgs : public IReference {
 public:
  // The id the event component dispatches by.
  virtual int Id() const = 0;
};

class GameEventArgs : public BaseEventArgs {};

}  // namespace Vexil
