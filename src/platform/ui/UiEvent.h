// UiEvent<Args...>: the listener list of a UI event (a button's click). Listeners added at
// run time are called in the order added; invoke() calls the ones present when it starts,
// so a listener may add, remove or clear listeners (a dialog re-wiring its buttons from
// inside a click). A listener that throws is logged; the others still run. Frame thread.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "platform/log/Log.h"

namespace platform {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;
  using ListenerId = std::uint64_t;

  // Adds a listener; the id removes it again.
  ListenerId addListener(Listener listener) {
    const ListenerId id = ++m_lastId;
    m_listeners.push_back({id, std::move(listener)});
    return id;
  }
  // Removes one listener; false when it is not there.
  bool removeListener(ListenerId id) {
    for (auto it = m_listeners.begin(); it != m_listeners.end(); ++it) {
      if (it->id == id) {
        m_listeners.erase(it);
        return true;
      }
    }
    return false;
  }
  void removeAllListeners() { m_listeners.clear(); }
  std::size_t listenerCount() const { return m_listeners.size(); }

  // Calls every listener present now, in the order added.
  void invoke(Args... args) {
    const std::vector<Entry> snapshot = m_listeners;
    for (const Entry& entry : snapshot) {
      if (!entry.listener) continue;
      try {
        entry.listener(args...);
      } catch (const std::exception& e) {
        Log::exception(e);
      }
    }
  }

 private:
  struct Entry {
    ListenerId id;
    Listener listener;
  };
  std::vector<Entry> m_listeners;
  ListenerId m_lastId = 0;
};

}  // namespace platform
