#include "platform/net/WebResult.h"

#include <curl/curl.h>

namespace platform {

std::string_view toString(WebResult result) {
  switch (result) {
    case WebResult::InProgress: return "InProgress";
    case WebResult::Success: return "Success";
    case WebResult::ConnectionFailure: return "ConnectionFailure";
    case WebResult::HttpError: return "HttpError";
    case WebResult::DataFailure: return "DataFailure";
  }
  return "Unknown";
}

WebResult classifyTransfer(int curlCode, long httpStatus, bool gotResponse) {
  if (httpStatus >= 400) return WebResult::HttpError;
  switch (static_cast<CURLcode>(curlCode)) {
    case CURLE_OK:
      return WebResult::Success;
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_ABORTED_BY_CALLBACK:
      return WebResult::ConnectionFailure;
    case CURLE_PARTIAL_FILE:           // body shorter than announced
    case CURLE_WRITE_ERROR:            // our sink refused the bytes
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_FILESIZE_EXCEEDED:
      return WebResult::DataFailure;
    default:
      // Resets and protocol errors: before a response nothing usable came (connection),
      // after it the body was lost on the way (data).
      return gotResponse ? WebResult::DataFailure : WebResult::ConnectionFailure;
  }
}

}  // namespace platform
