// How a web request ended. The numbers are part of the contract: the update flow shows them
// in its error messages ("下载资源失败(2)").
#pragma once

#include <string_view>

namespace platform {

enum class WebResult : int {
  InProgress = 0,
  Success = 1,
  ConnectionFailure = 2,  // no usable answer: refused, unresolved, timed out, aborted, missing file
  HttpError = 3,          // the server answered with a status of 400 or more
  DataFailure = 4,        // an answer came but its body could not be received or kept whole
};

// Short name of a result for logs ("Success", "ConnectionFailure", ...).
std::string_view toString(WebResult result);

// Maps a finished libcurl transfer to a result. `curlCode` is the CURLcode, `httpStatus` the
// final response code (0 when none), `gotResponse` whether a complete response head arrived.
// An HTTP error status wins over transport trouble in its body; failures before a response
// are connection failures, failures after it are data failures; a time-out is always a
// connection failure.
WebResult classifyTransfer(int curlCode, long httpStatus, bool gotResponse);

}  // namespace platform
