// Internal: what carries one request's bytes, driven by the network thread. The network
// (http, https, through the curl multi handle) and the local file system (file:// and
// absolute paths) are the two kinds; the network thread never branches on which it has.
#pragma once

#include <curl/curl.h>

#include <memory>

#include "platform/net/Transfer.h"

namespace platform::net {

class Carrier {
 public:
  explicit Carrier(std::shared_ptr<Transfer> transfer) : transfer_(std::move(transfer)) {}
  virtual ~Carrier() = default;
  Carrier(const Carrier&) = delete;
  Carrier& operator=(const Carrier&) = delete;

  // Begins moving bytes; may finish the transfer at once (for example a missing file).
  virtual void start() = 0;
  // Moves what it can without blocking. True while it wants to be called again at once.
  virtual bool pump() { return false; }
  // Ends the transfer early as aborted.
  virtual void cancel() = 0;

  Transfer& transfer() { return *transfer_; }
  bool finished() const { return transfer_->done.load(std::memory_order_acquire); }

  // The carrier for `transfer.url`; one that fails the transfer as unsupported when no kind
  // takes the address. `multi` is the network thread's multi handle.
  static std::unique_ptr<Carrier> forUrl(std::shared_ptr<Transfer> transfer, CURLM* multi);

 private:
  std::shared_ptr<Transfer> transfer_;
};

// The text every aborted request reports.
inline constexpr const char* kAbortedText = "Request aborted";

}  // namespace platform::net
