#include "patchway/SettingLoadedEvent.h"

#include <algorithm>
#include <utility>

namespace Patchway::Runtime {

SettingLoadedEvent::HandlerId SettingLoadedEvent::add(Handler handler) {
  std::lock_guard lock(m_swapLock);
  auto next = std::make_shared<List>(*m_handlers);
  const HandlerId id = m_nextId++;
  next->push_back(Entry{id, std::move(handler)});
  m_handlers = std::move(next);
  return id;
}

bool SettingLoadedEvent::remove(HandlerId id) {
  std::lock_guard lock(m_swapLock);
  const auto matches = [id](const Entry& entry) { return entry.id == id; };
  if (std::none_of(m_handlers->begin(), m_handlers->end(), matches)) {
    return false;
  }
  auto next = std::make_shared<List>(*m_handlers);
  std::erase_if(*next, matches);
  m_handlers = std::move(next);
  return true;
}

bool SettingLoadedEvent::hasHandlers() const { return !snapshot()->empty(); }

std::shared_ptr<const SettingLoadedEvent::List> SettingLoadedEvent::snapshot() const {
  std::lock_guard lock(m_swapLock);
  return m_handlers;
}

void SettingLoadedEvent::raise() const {
  const std::shared_ptr<const List> handlers = snapshot();
  for (const Entry& entry : *handlers) {
    entry.handler();
  }
}

}  // namespace Patchway::Runtime
