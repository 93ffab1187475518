// Internal: the state one web request shares with the network thread. The requester fills the
// settings before handing it over; the network thread writes the outcome, then sets `done`
// (release), after which the outcome is read-only.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/net/BodySink.h"
#include "platform/net/WebResult.h"

namespace platform::net {

struct Transfer {
  // Settings, fixed before the transfer starts.
  std::string url;
  std::string method = "GET";
  std::string body;                  // request body (POST)
  std::vector<std::string> headers;  // "Name: value"
  long timeoutMs = 0;                // whole exchange; 0 = none
  long connectTimeoutMs = 0;         // connection set-up; 0 = curl's own
  long lowSpeedSeconds = 0;          // ended when under lowSpeedBytes a second for this long; 0 = never
  long lowSpeedBytes = 0;
  std::uint64_t bodyLimit = 0;       // most body bytes taken (a declared length past it is refused); 0 = none
  std::unique_ptr<BodySink> sink;
  std::function<void()> onFinished;  // run on the network thread right after `done`
  std::function<void()> finishHook;  // run on the network thread after onFinished (WebRequest::setFinishHook)

  // Live counters, any thread.
  std::atomic<std::uint64_t> received{0};
  std::atomic<std::int64_t> expected{-1};  // announced body size, -1 when unknown
  std::atomic<bool> abortRequested{false};
  std::atomic<bool> done{false};

  // Outcome, written once before `done`.
  WebResult result = WebResult::InProgress;
  long responseCode = 0;
  std::string error;
  // Why the body was refused for its size; written by the carrier on the network thread.
  std::string limitFailure;

  // True when `bytes` of body fit the limit; otherwise notes why in limitFailure. `declared`:
  // the length the answer announced, before any of the body is read.
  bool admits(std::uint64_t bytes, bool declared);

  // Ends the transfer: closes the sink (which may turn success into a data failure), stores
  // the outcome, raises `done`, wakes waiters and runs `onFinished`. Once only.
  void finish(WebResult outcome, long code, std::string message, bool notify = true);

  // Blocks until done or until `waitMs` passed; true when done.
  bool waitFor(long waitMs) const;

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable doneCv_;
};

}  // namespace platform::net
