// The two HTTP exchanges that are not plain web requests:
//   getSync        a blocking GET on the caller's thread with a time-out (the version check)
//   postJsonAsync  a JSON POST with a time-out whose reply comes back on the frame thread
#pragma once

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/net/WebRequest.h"
#include "platform/net/WebResult.h"

namespace platform {

// The outcome of a synchronous GET.
struct HttpResponse {
  WebResult result = WebResult::InProgress;
  long status = 0;     // final HTTP status, 0 when no response came
  std::string body;    // the whole body, bytes unchanged (UTF-8 for text replies)
  std::string error;   // why it failed; empty on success
  bool ok() const { return result == WebResult::Success; }
};

// Thrown before anything is sent when an address cannot make an HTTP request.
class InvalidAddress : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

class HttpClient {
 public:
  // GETs `url` (http or https) and waits for the whole answer on this thread. `timeout` bounds
  // the whole exchange (connect, response, body); expiry is a connection failure. Throws
  // InvalidAddress for any other kind of address.
  static HttpResponse getSync(const std::string& url, std::chrono::milliseconds timeout);

  // POSTs `json` to `url` with "Content-Type: application/json" and the time-out, then calls
  // `completion` on the frame thread with the finished request (see WebRequest::onCompleted).
  // The returned request can also be awaited or polled.
  static WebRequest::Ptr postJsonAsync(const std::string& url, std::string json,
                                       std::chrono::milliseconds timeout,
                                       WebRequest::Completion completion);
};

}  // namespace platform
