// SettingLoadedEvent: the handler list of PatchwayX::OnSettingLoaded. Any thread may add or
// remove handlers; each change swaps in a new immutable list, so raising walks the list as it was
// when the raise began and handlers may add or remove handlers while it runs.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Patchway::Runtime {

class SettingLoadedEvent {
 public:
  using Handler = std::function<void()>;
  using HandlerId = std::uint64_t;

  // Adds a handler; the returned id removes it again. Safe from any thread.
  HandlerId add(Handler handler);
  // Removes the handler added under `id`; false when there is none. Safe from any thread.
  bool remove(HandlerId id);
  // True when at least one handler is added. Safe from any thread.
  bool hasHandlers() const;

 private:
  friend class PatchwayX;
  friend class PatchwayXTestAccess;

  struct Entry {
    HandlerId id;
    Handler handler;
  };
  using List = std::vector<Entry>;

  // Calls every handler of the current list in the order added.
  void raise() const;
  std::shared_ptr<const List> snapshot() const;

  // Guards only the swap of the list pointer; handlers never run under it.
  mutable std::mutex m_swapLock;
  std::shared_ptr<const List> m_handlers = std::make_shared<const List>();
  HandlerId m_nextId = 1;
};

}  // namespace Patchway::Runtime
