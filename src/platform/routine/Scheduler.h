// Internal: the waits the frame loop resumes. Routines and frame-loop tasks register a Waiter
// when they suspend; phase 4 resumes those whose wait is over (never in the frame they
// registered in), phase 7 those waiting for the end of the frame. Slots of cancelled waiters
// are cleared, not erased, so resuming one waiter may cancel or add others safely; the lists
// are compacted after each pass. No allocation when nothing registers. Frame thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::detail {

class Scheduler;

class Waiter {
 public:
  virtual ~Waiter();
  // Whether the wait is over; asked once per phase 4.
  virtual bool ready() = 0;
  // Goes on; the waiter is already unregistered.
  virtual void resume() = 0;
  // Called by Scheduler::clear (engine reset): give up without resuming.
  virtual void abandon() {}
  bool registered() const { return m_list != nullptr; }

 private:
  friend class Scheduler;
  std::vector<Waiter*>* m_list = nullptr;
  std::size_t m_slot = 0;
  std::uint64_t m_frame = 0;
};

class Scheduler {
 public:
  static Scheduler& instance();

  // Resumes in phase 4 of a later frame once ready().
  void waitFrame(Waiter* waiter);
  // Resumes in the next phase 7 that begins after this call.
  void waitEndOfFrame(Waiter* waiter);
  // Unregisters (no-op when not registered).
  void cancel(Waiter* waiter);

  void runFramePhase(std::uint64_t frame);
  void runEndOfFrame();
  // Abandons every waiter (engine reset).
  void clear();
  std::size_t waitingCount() const;

 private:
  static void add(std::vector<Waiter*>& list, Waiter* waiter, std::uint64_t frame);
  static void compact(std::vector<Waiter*>& list);
  std::vector<Waiter*> m_frame;
  std::vector<Waiter*> m_endOfFrame;
};

}  // namespace platform::detail
