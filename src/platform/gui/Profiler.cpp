/*
 * Reports memory counters from the installed source or, without one, from the process: the
 * allocator's figures first, the kernel's status file when those are zero.
 */
#include "platform/gui/Profiler.h"

#include <malloc.h>

#include <fstream>
#include <string>
#include <utility>

namespace platform {
namespace {

std::function<MemoryReading()> g_source;

// A "Name:   123 kB" line of /proc/self/status, in bytes; 0 when absent.
std::uint64_t statusBytes(const std::string& status, const char* name) {
  // The leading newline ties the name to the start of a line, which is why processReading() puts
  // one before the file's text. "VmRSS:   123 kB" gives 123 * 1024 = 125952; stoull skips the
  // blanks and stops at the unit.
  const std::string key = std::string("\n") + name + ":";
  const auto at = status.find(key);
  if (at == std::string::npos) return 0;
  return std::stoull(status.substr(at + key.size())) * 1024;
}

MemoryReading processReading() {
  MemoryReading reading;
  const struct mallinfo2 info = ::mallinfo2();
  if (info.arena + info.hblkhd > 0) {
    // Blocks mapped on their own (hblkhd) are not part of arena, so they count as both reserved
    // and allocated.
    reading.totalReserved = info.arena + info.hblkhd;
    reading.totalAllocated = info.uordblks + info.hblkhd;
    reading.totalUnusedReserved = info.fordblks;
    return reading;
  }
  std::ifstream file("/proc/self/status");
  std::string status(1, '\n');
  status.append(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  reading.totalReserved = statusBytes(status, "VmRSS");
  reading.totalAllocated = statusBytes(status, "RssAnon");
  // Keeps the unsigned subtraction below from wrapping round.
  if (reading.totalAllocated > reading.totalReserved) reading.totalAllocated = reading.totalReserved;
  reading.totalUnusedReserved = reading.totalReserved - reading.totalAllocated;
  return reading;
}

}  // namespace

MemoryReading Profiler::memory() { return g_source ? g_source() : processReading(); }

void Profiler::setMemorySource(std::function<MemoryReading()> source) { g_source = std::move(source); }

}  // namespace platform
