/*
 * Keeps two lists of waiters and walks them by index, so a list may grow while a pass runs over
 * it. A waiter remembers its list and slot, which lets cancel() null the slot without a search;
 * compact() later closes the gaps in order. A waiter is taken off its list before resume(), since
 * that call may register it again or free it.
 */
#include "platform/routine/Scheduler.h"

#include "platform/core/Time.h"

namespace platform::detail {

Waiter::~Waiter() {
  if (m_list) Scheduler::instance().cancel(this);
}

Scheduler& Scheduler::instance() {
  static Scheduler scheduler;
  return scheduler;
}

void Scheduler::add(std::vector<Waiter*>& list, Waiter* waiter, std::uint64_t frame) {
  // Registering again moves the waiter, so it never holds two slots.
  if (waiter->m_list) Scheduler::instance().cancel(waiter);
  waiter->m_list = &list;
  waiter->m_slot = list.size();
  waiter->m_frame = frame;
  list.push_back(waiter);
}

void Scheduler::waitFrame(Waiter* waiter) { add(m_frame, waiter, Time::frameCount()); }

void Scheduler::waitEndOfFrame(Waiter* waiter) { add(m_endOfFrame, waiter, Time::frameCount()); }

void Scheduler::cancel(Waiter* waiter) {
  if (!waiter->m_list) return;
  auto& list = *waiter->m_list;
  if (waiter->m_slot < list.size() && list[waiter->m_slot] == waiter) list[waiter->m_slot] = nullptr;
  waiter->m_list = nullptr;
}

void Scheduler::compact(std::vector<Waiter*>& list) {
  std::size_t out = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (Waiter* w = list[i]) {
      // The stored slot must follow the move: in [A, null, B], B goes from slot 2 to 1, and a
      // stale 2 would make cancel() miss it.
      w->m_slot = out;
      list[out++] = w;
    }
  }
  list.resize(out);
}

void Scheduler::runFramePhase(std::uint64_t frame) {
  // Waiters added during the pass land at this index or later and are left for a later pass.
  const std::size_t n = m_frame.size();
  bool holes = false;
  for (std::size_t i = 0; i < n; ++i) {
    Waiter* w = m_frame[i];
    if (!w) {
      holes = true;
      continue;
    }
    // A waiter registered in frame 7 is skipped when frame 7 is run and first asked in frame 8.
    if (w->m_frame >= frame) continue;
    if (!w->ready()) continue;
    // ready() may have cancelled it.
    if (m_frame[i] != w) continue;
    m_frame[i] = nullptr;
    w->m_list = nullptr;
    holes = true;
    w->resume();  // may free `w`
  }
  if (holes) compact(m_frame);
}

void Scheduler::runEndOfFrame() {
  const std::size_t n = m_endOfFrame.size();
  if (n == 0) return;
  for (std::size_t i = 0; i < n; ++i) {
    Waiter* w = m_endOfFrame[i];
    if (!w) continue;
    m_endOfFrame[i] = nullptr;
    w->m_list = nullptr;
    w->resume();
  }
  compact(m_endOfFrame);
}

void Scheduler::clear() {
  for (auto* list : {&m_frame, &m_endOfFrame}) {
    std::vector<Waiter*> waiting;
    waiting.swap(*list);
    for (Waiter* w : waiting) {
      if (!w) continue;
      w->m_list = nullptr;
      w->abandon();
    }
  }
}

std::size_t Scheduler::waitingCount() const {
  std::size_t count = 0;
  for (const Waiter* w : m_frame) count += w != nullptr;
  for (const Waiter* w : m_endOfFrame) count += w != nullptr;
  return count;
}

}  // namespace platform::detail
