// Messages to named scene objects: the way the Java side talks to the engine. A message names
// a scene object, an operation and one text; it is queued from any thread and delivered on the
// frame thread in phase 2 of the next frame, in arrival order, to the components of the first
// active object of that name that receive messages (MessageReceiver) and have that operation.
//
//   MessageReceiver      what a component implements to receive messages
//   MessageOperation     one entry of a component's table of operations by name
//   dispatchMessage      runs the table entry of that name
//   EngineMessages       send (any thread) and deliver (frame thread)
//
// The Java side sends through com.vexil.engine.EngineMessages.sendMessage, bound to send() when
// the VM starts. Texts may hold secrets (login tokens): the engine never logs them.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

class MessageReceiver {
 public:
  virtual ~MessageReceiver() = default;
  // Runs the operation `method` with `text`; false when there is no operation of that name.
  virtual bool receiveMessage(std::string_view method, const std::string& text) = 0;
};

template <class T>
struct MessageOperation {
  std::string_view name;
  void (T::*run)(const std::string& text);
};

template <class T, std::size_t N>
bool dispatchMessage(T& self, const std::array<MessageOperation<T>, N>& table, std::string_view method,
                     const std::string& text) {
  for (const auto& operation : table) {
    if (operation.name == method) {
      (self.*operation.run)(text);
      return true;
    }
  }
  return false;
}

class EngineMessages {
 public:
  // Queues a message; it is delivered in phase 2 of the next frame. Any thread.
  static void send(std::string objectName, std::string method, std::string text);
  // Delivers a message now. Frame thread. False (with a warning naming the object and the
  // operation) when no object of that name is active or none of its components has the operation.
  static bool deliver(std::string_view objectName, std::string_view method, const std::string& text);
};

}  // namespace platform
