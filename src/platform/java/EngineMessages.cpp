/*
 * Moves text messages from calling threads to scene object components. send() posts a job that
 * owns the three strings, and the job runs deliver(), which looks the object up only then, so a
 * name unknown at send time may still be found. A queued message's result is dropped, leaving the
 * warnings as its failure report.
 */
#include "platform/java/EngineMessages.h"

#include <utility>

#include "platform/core/MainThread.h"
#include "platform/core/SceneObject.h"
#include "platform/log/Log.h"

namespace platform {

void EngineMessages::send(std::string objectName, std::string method, std::string text) {
  MainThread::post([objectName = std::move(objectName), method = std::move(method), text = std::move(text)] {
    deliver(objectName, method, text);
  });
}

bool EngineMessages::deliver(std::string_view objectName, std::string_view method, const std::string& text) {
  SceneObject* target = SceneObject::find(objectName);
  if (target == nullptr) {
    Log::write(LogLevel::Warning,
               "Message " + std::string(method) + " not delivered: no active object named " + std::string(objectName));
    return false;
  }
  bool delivered = false;
  // A copy of the list: an operation may add or destroy components.
  for (Component* component : target->getComponents()) {
    if (component->isDestroyed()) continue;
    if (auto* receiver = dynamic_cast<MessageReceiver*>(component)) {
      // receiveMessage() stands first so that later receivers still run after one has accepted;
      // with the operands swapped, || would skip them.
      delivered = receiver->receiveMessage(method, text) || delivered;
    }
  }
  if (!delivered) {
    Log::write(LogLevel::Warning, "Message " + std::string(method) + " not delivered: no component of " +
                                      std::string(objectName) + " has that operation");
  }
  return delivered;
}

}  // namespace platform
