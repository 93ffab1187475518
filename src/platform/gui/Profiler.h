// The profiler's memory counters, in bytes.
//
// The process's heap as the allocator reports it (mallinfo2); where the allocator reports
// nothing (a sanitizer's allocator), the resident and anonymous memory of /proc/self/status.
// The launcher has no garbage-collected runtime (code modules are native code on the same
// heap) and the frame loop no temporary allocator: those counters read 0.
#pragma once

#include <cstdint>
#include <functional>

namespace platform {

struct MemoryReading {
  std::uint64_t totalReserved = 0;        // held from the system by the allocator
  std::uint64_t totalAllocated = 0;       // in use
  std::uint64_t totalUnusedReserved = 0;  // held but not in use
  std::uint64_t managedHeapSize = 0;
  std::uint64_t managedUsedSize = 0;
  std::uint64_t tempAllocatorSize = 0;
};

class Profiler {
 public:
  // The counters now (the source set below, if any).
  static MemoryReading memory();
  static std::uint64_t totalReservedMemory() { return memory().totalReserved; }
  static std::uint64_t totalAllocatedMemory() { return memory().totalAllocated; }
  static std::uint64_t totalUnusedReservedMemory() { return memory().totalUnusedReserved; }
  static std::uint64_t managedHeapSize() { return memory().managedHeapSize; }
  static std::uint64_t managedUsedSize() { return memory().managedUsedSize; }
  static std::uint64_t tempAllocatorSize() { return memory().tempAllocatorSize; }

  // Where the counters come from instead of the process (an embedder's allocator; tests that
  // need exact figures). Empty restores the process's own. Frame thread.
  static void setMemorySource(std::function<MemoryReading()> source);
};

}  // namespace platform
