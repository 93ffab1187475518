// EventComponent: dispatches logic events by their integer id to the handlers subscribed to
// that id. Post queues an event (from any thread) for the next update on the frame thread;
// DispatchNow dispatches at once. After dispatch the event goes back to the reference pool
// (which clears it), so a handler must not keep it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "framework/EventArgumentBase.h"
#include "framework/FrameworkComponent.h"

namespace Vexil {

class EventComponent : public FrameworkComponent {
 public:
  static constexpr const char* kTypeName = "Vexil.EventComponent";

  // sender: whatever fired the event (may be null).
  using Handler = std::function<void(const void* sender, EventArgumentBase& e)>;
  using HandlerId = std::uint64_t;

  // Adds a handler for events with this id; handlers run in the order added.
  HandlerId Subscribe(int id, Handler handler);
  // Removes a handler; false when it was not subscribed.
  bool Unsubscribe(int id, HandlerId handler);
  bool IsSubscribed(int id, HandlerId handler) const;
  // Handlers subscribed to this id.
  std::size_t HandlerCount(int id) const;
  // Events queued and not yet dispatched.
  std::size_t QueuedCount() const;

  // Queues the event for the next update. Safe from any thread.
  void Post(const void* sender, std::unique_ptr<EventArgumentBase> e);
  // Dispatches now (frame thread), then releases the event to the reference pool.
  void DispatchNow(const void* sender, std::unique_ptr<EventArgumentBase> e);

 protected:
  void update() override;
  void onDestroy() override;

 private:
  struct Subscription {
    HandlerId id;
    Handler handler;
  };
  void Deliver(const void* sender, std::unique_ptr<EventArgumentBase> e);

  std::map<int, std::vector<Subscription>> m_Handlers;  // frame thread
  HandlerId m_NextHandlerId = 1;
  mutable std::mutex m_QueueMutex;
  std::vector<std::pair<const void*, std::unique_ptr<EventArgumentBase>>> m_Queue;
};

}  // namespace Vexil
