// HandlerList<Args...>: the handler list behind the package's events (a bundle entity's asset
// events, a load request's completion). Any thread may add or remove handlers: each change
// swaps in a new immutable list, so a raise walks the list as it was when it began, and
// handlers may add or remove handlers while it runs.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Patchway::Runtime {

template <class... Args>
class HandlerList {
 public:
  using Handler = std::function<void(Args...)>;
  using HandlerId = std::uint64_t;

  // Adds a handler; the returned id removes it again. Safe from any thread.
  HandlerId add(Handler handler) {
    std::lock_guard lock(m_swapLock);
    auto next = std::make_shared<List>(*m_handlers);
    const HandlerId id = m_nextId++;
    next->push_back(Entry{id, std::move(handler)});
    m_handlers = std::move(next);
    return id;
  }
  // Removes the handler added under `id`; false when there is none. Safe from any thread.
  bool remove(HandlerId id) {
    std::lock_guard lock(m_swapLock);
    const auto matches = [id](const Entry& entry) { return entry.id == id; };
    if (std::none_of(m_handlers->begin(), m_handlers->end(), matches)) return false;
    auto next = std::make_shared<List>(*m_handlers);
    std::erase_if(*next, matches);
    m_handlers = std::move(next);
    return true;
  }
  bool hasHandlers() const { return !snapshot()->empty(); }
  std::size_t count() const { return snapshot()->size(); }

  // Calls every handler of the current list, in the order added.
  void raise(Args... args) const {
    const auto handlers = snapshot();
    for (const Entry& entry : *handlers) entry.handler(args...);
  }

 private:
  struct Entry {
    HandlerId id;
    Handler handler;
  };
  using List = std::vector<Entry>;

  std::shared_ptr<const List> snapshot() const {
    std::lock_guard lock(m_swapLock);
    return m_handlers;
  }

  // Guards only the swap of the list pointer; handlers never run under it.
  mutable std::mutex m_swapLock;
  std::shared_ptr<const List> m_handlers = std::make_shared<const List>();
  HandlerId m_nextId = 1;
};

}  // namespace Patchway::Runtime
