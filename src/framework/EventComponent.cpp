/*
 * Routes events from two entrances, the queue filled by Post and the immediate DispatchNow, into
 * Deliver, which calls the handlers and then releases the event to the pool. The mutex guards the
 * queue alone; the handler map has no lock and belongs to the frame thread.
 */
#include "framework/EventComponent.h"

#include <algorithm>

#include "framework/CDebug.h"
#include "framework/ReferencePool.h"

namespace Vexil {

EventComponent::HandlerId EventComponent::Subscribe(int id, Handler handler) {
  // One counter serves every event id, so a handler id is not reused under another event;
  // numbering starts at 1.
  HandlerId handlerId = m_NextHandlerId++;
  m_Handlers[id].push_back({handlerId, std::move(handler)});
  return handlerId;
}

bool EventComponent::Unsubscribe(int id, HandlerId handler) {
  auto found = m_Handlers.find(id);
  if (found == m_Handlers.end()) return false;
  auto& list = found->second;
  auto entry = std::find_if(list.begin(), list.end(), [handler](const Subscription& s) { return s.id == handler; });
  if (entry == list.end()) return false;
  list.erase(entry);
  return true;
}

bool EventComponent::IsSubscribed(int id, HandlerId handler) const {
  auto found = m_Handlers.find(id);
  if (found == m_Handlers.end()) return false;
  return std::any_of(found->second.begin(), found->second.end(),
                     [handler](const Subscription& s) { return s.id == handler; });
}

std::size_t EventComponent::HandlerCount(int id) const {
  auto found = m_Handlers.find(id);
  return found == m_Handlers.end() ? 0 : found->second.size();
}

std::size_t EventComponent::QueuedCount() const {
  std::lock_guard lock(m_QueueMutex);
  return m_Queue.size();
}

void EventComponent::Post(const void* sender, std::unique_ptr<EventArgumentBase> e) {
  if (!e) return;
  std::lock_guard lock(m_QueueMutex);
  m_Queue.emplace_back(sender, std::move(e));
}

void EventComponent::DispatchNow(const void* sender, std::unique_ptr<EventArgumentBase> e) {
  if (!e) return;
  Deliver(sender, std::move(e));
}

// Takes ownership, so the event is released even when nobody subscribed to its id. Because the
// loop runs over a copy, a handler removed during dispatch still receives this event, and one
// added waits for the next.
void EventComponent::Deliver(const void* sender, std::unique_ptr<EventArgumentBase> e) {
  auto found = m_Handlers.find(e->Id());
  if (found != m_Handlers.end()) {
    // A copy: handlers may subscribe or unsubscribe while the event is dispatched.
    const std::vector<Subscription> handlers = found->second;
    for (const auto& subscription : handlers) {
      try {
        subscription.handler(sender, *e);
      } catch (const std::exception& error) {
        // A handler that throws a std::exception is logged and the remaining handlers still run.
        CDEBUG_LOG_EXCEPTION(error, this);
      }
    }
  }
  ReferencePool::Release(std::move(e));
}

void EventComponent::update() {
  std::vector<std::pair<const void*, std::unique_ptr<EventArgumentBase>>> queued;
  {
    std::lock_guard lock(m_QueueMutex);
    // Swapping empties the queue under a brief lock, and delivery runs after it is released; a
    // handler calling Post would otherwise lock the same non-recursive mutex again. With two
    // events queued, a third posted by the first one's handler waits for the next update.
    queued.swap(m_Queue);
  }
  for (auto& [sender, e] : queued) Deliver(sender, std::move(e));
}

void EventComponent::onDestroy() {
  std::vector<std::pair<const void*, std::unique_ptr<EventArgumentBase>>> queued;
  {
    std::lock_guard lock(m_QueueMutex);
    queued.swap(m_Queue);
  }
  // Events still waiting go back to the pool without reaching a handler.
  for (auto& entry : queued) ReferencePool::Release(std::move(entry.second));
  m_Handlers.clear();
  FrameworkComponent::onDestroy();
}

}  // namespace Vexil
