// StateMachineBase: what the state-machine component knows of every machine, whatever its owner.
#pragma once

#include <string>
#include <typeindex>
#include <utility>

namespace Vexil {

class StateMachineBase {
 public:
  virtual ~StateMachineBase() = default;

  const std::string& Name() const { return m_Name; }
  // The type of the owner; machines are named per owner type.
  virtual std::type_index OwnerType() const = 0;
  virtual int StateCount() const = 0;
  // True once a state has been entered and the machine is not shut down.
  virtual bool IsRunning() const = 0;
  virtual bool IsDestroyed() const = 0;
  // Game time spent in the current state.
  virtual float CurrentStateTime() const = 0;

  // Runs the current state's update.
  virtual void Update(float gameDelta, float realDelta) = 0;
  // Leaves the current state (as a shut-down), then destroys every state.
  virtual void Shutdown() = 0;

 protected:
  explicit StateMachineBase(std::string name) : m_Name(std::move(name)) {}

 private:
  std::string m_Name;
};

}  // namespace Vexil
