// RequestWindow: GETs a list of addresses with a window of requests in flight. The network
// thread starts the next request the moment one ends, so the window stays full without the
// frame thread; requests that have ended wait, up to a bounded read-ahead, for their taker,
// who takes them in list order.
//
//   RequestWindow window(count, {.inFlight = 8, .readAhead = 64}, [](std::size_t i) { return request for i; });
//   window.start();
//   each frame: while (auto ended = window.takeNext()) use(*ended);  then  window.bytesInFlight()
//
// A request counts against the read-ahead from its end until it is taken, so at most
// inFlight + readAhead requests are started and not taken. With readAhead 0 and inFlight 1 the
// next request goes out only once the one before was taken: strictly one after the other.
// The window's own operations are for one thread (the taker); the network thread refills it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/net/WebRequest.h"

namespace platform {

class RequestWindow {
 public:
  struct Options {
    std::size_t inFlight = 8;   // requests running at once (at least 1)
    std::size_t readAhead = 0;  // ended requests that may wait for the taker beyond those
    // A request that fails stops the window after it at once, on the network thread: nothing
    // later is started, and later ones running are aborted (as stopFrom(index + 1)).
    bool stopAfterFailure = false;
  };
  // Makes the (not yet sent) request of list position `index`; the window sends it. It may be
  // called on the network thread and must not touch frame-thread state.
  using MakeRequest = std::function<WebRequest::Ptr(std::size_t index)>;

  RequestWindow(std::size_t count, Options options, MakeRequest make);
  // Stops every request still running (see stop()).
  ~RequestWindow();
  RequestWindow(const RequestWindow&) = delete;
  RequestWindow& operator=(const RequestWindow&) = delete;

  // Sends the first requests. Once only.
  void start();
  // The request of the next list position once it has ended, taken out of the window (which
  // lets the next request start); null while that request runs or when all were taken.
  WebRequest::Ptr takeNext();
  // The list position takeNext() hands out next.
  std::size_t nextIndex() const;
  // True once every request has been taken.
  bool allTaken() const;
  // Body bytes received by the requests started and not taken yet (running or waiting).
  std::uint64_t bytesInFlight() const;
  // How many list positions have had their request made and sent so far.
  std::size_t startedCount() const;
  // Starts no request at or after list position `first` and aborts those running there (the
  // ones before it run on and can still be taken); ended ones there are dropped untaken.
  void stopFrom(std::size_t first);
  // Starts no further request and aborts every one not taken.
  void stop() { stopFrom(nextIndex()); }
  // True when every stopped request has ended, so its sink has closed.
  bool stoppedRequestsEnded() const;

  struct State;  // shared with the network thread (internal)

 private:
  std::shared_ptr<State> m_state;
};

}  // namespace platform
