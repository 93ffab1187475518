// Internal: the one network thread. It owns the curl multi handle and every carrier in
// flight, so requests progress while the frame thread waits or busy-polls a done flag.
#pragma once

#include <memory>

#include "platform/net/Transfer.h"

namespace platform::net {

class NetworkThread {
 public:
  // The process-wide thread, started on first use, stopped and joined at exit.
  static NetworkThread& instance();
  // Wakes the thread when it runs; does nothing during process exit.
  static void wake();

  // Hands a transfer over; its outcome arrives through Transfer::finish on this thread.
  void submit(std::shared_ptr<Transfer> transfer);

  ~NetworkThread();

 private:
  NetworkThread();
  struct State;
  std::unique_ptr<State> state_;
};

// Runs curl_global_init once per process.
void ensureCurlReady();

}  // namespace platform::net
