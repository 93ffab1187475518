/*
 * Performs a blocking GET on the caller's thread and sends JSON POSTs through WebRequest.
 * getSync() drives an easy handle of its own, without the network thread, but takes its options
 * and dead-transfer limits from HttpCarrier. Its curl callbacks share an Exchange on the caller's
 * stack, which collects the status line and body. When a callback ends the transfer because of the
 * body's size, the text it leaves in `refused` lets getSync() report that reason instead of curl's
 * generic write error.
 */
#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "platform/net/AddressText.h"
#include "platform/net/HttpCarrier.h"
#include "platform/net/NetworkThread.h"
#include "platform/PlatformSettings.h"

namespace platform {

namespace {

bool isHttpAddress(const std::string& url) {
  return (net::startsWithNoCase(url, "http://") && url.size() > 7) || (net::startsWithNoCase(url, "https://") && url.size() > 8);
}

struct Exchange {
  std::string body;
  std::string statusLine;
  bool gotResponse = false;
  CURL* handle = nullptr;
  std::string refused;  // why the body was not taken (its size)
};

// Besides answering, records the reason in `refused`, which getSync() later turns into a data
// failure. A body of exactly the limit passes.
bool overLimit(Exchange& exchange, std::uint64_t bytes, bool declared) {
  constexpr std::uint64_t limit = platform::build::kMemoryBodyLimit;
  if (bytes <= limit) return false;
  exchange.refused = declared ? "The answer announces " + std::to_string(bytes) + " bytes, over the limit of " +
                                    std::to_string(limit) + " bytes"
                              : "The body grew past the limit of " + std::to_string(limit) + " bytes";
  return true;
}

size_t onBody(char* data, size_t size, size_t count, void* target) {
  auto* exchange = static_cast<Exchange*>(target);
  // Counts the new chunk before appending it, so the stored body never grows beyond the limit.
  if (overLimit(*exchange, exchange->body.size() + size * count, false)) return CURL_WRITEFUNC_ERROR;
  // The exception must be caught here, because it must not travel through curl's C code, which
  // calls this function.
  try {
    exchange->body.append(data, size * count);
  } catch (const std::bad_alloc&) {
    exchange->refused = "Cannot hold a body of " + std::to_string(exchange->body.size() + size * count) + " bytes in memory";
    return CURL_WRITEFUNC_ERROR;
  }
  return size * count;
}

size_t onHeader(char* data, size_t size, size_t count, void* target) {
  auto* exchange = static_cast<Exchange*>(target);
  std::string_view line(data, size * count);
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  if (line.starts_with("HTTP/")) {
    exchange->statusLine = line;
    // Each response of a redirect chain brings its own head, so the flag and status line end up
    // describing the last one.
    exchange->gotResponse = false;
  } else if (line.empty() && !exchange->statusLine.empty()) {
    exchange->gotResponse = true;
    // A success whose announced length is past the limit ends before its body is read.
    curl_off_t length = -1;
    long code = 0;
    curl_easy_getinfo(exchange->handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    curl_easy_getinfo(exchange->handle, CURLINFO_RESPONSE_CODE, &code);
    // Only a 2xx answer is refused by its announced length. An error answer with a large length
    // goes on until onBody() reaches the limit, and its status is still reported.
    if (code >= 200 && code < 300 && length >= 0 && overLimit(*exchange, static_cast<std::uint64_t>(length), true))
      return 0;
  }
  return size * count;
}

}  // namespace

HttpResponse HttpClient::getSync(const std::string& url, std::chrono::milliseconds timeout) {
  // Checked before curl is set up, so a bad address costs no request and is the caller's error,
  // not a network result.
  if (!isHttpAddress(url)) throw InvalidAddress("Not an http or https address: " + url);
  net::ensureCurlReady();
  // Owns the handle, so every return path and exception frees it.
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy(curl_easy_init(), &curl_easy_cleanup);
  HttpResponse response;
  if (!easy) {
    response.result = WebResult::ConnectionFailure;
    response.error = "Cannot create a network request";
    return response;
  }
  Exchange exchange;
  exchange.handle = easy.get();
  char errorBuffer[CURL_ERROR_SIZE] = {};
  CURL* handle = easy.get();
  curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &onBody);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &exchange);
  curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &onHeader);
  curl_easy_setopt(handle, CURLOPT_HEADERDATA, &exchange);
  // A zero time-out would mean "none" to curl; the caller asked for a bound.
  long timeoutMs = static_cast<long>(timeout.count());
  // A zero or negative time-out becomes 1 ms and so still expires.
  net::HttpCarrier::applyCommonOptions(handle, timeoutMs > 0 ? timeoutMs : 1);
  net::HttpCarrier::applyDeadTransferLimits(handle, platform::build::kNetConnectTimeoutMs, platform::build::kNetLowSpeedBytes,
                                            platform::build::kNetLowSpeedSeconds);

  // Blocks until the exchange ends. The callbacks run inside this call on the same thread, so the
  // Exchange needs no lock.
  CURLcode code = curl_easy_perform(handle);
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &response.status);
  response.result = classifyTransfer(code, response.status, exchange.gotResponse);
  response.body = std::move(exchange.body);
  // A refused body overrides curl's result, and the part already received is cleared so that
  // nobody takes it for the whole. With an HTTP error the status line is the more useful message,
  // and whatever body arrived is kept.
  if (!exchange.refused.empty() && response.result != WebResult::HttpError) {
    response.result = WebResult::DataFailure;
    response.error = exchange.refused;
    response.body.clear();
  } else if (response.result == WebResult::HttpError)
    response.error = exchange.statusLine;
  else if (response.result != WebResult::Success)
    response.error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
  return response;
}

WebRequest::Ptr HttpClient::postJsonAsync(const std::string& url, std::string json,
                                          std::chrono::milliseconds timeout,
                                          WebRequest::Completion completion) {
  WebRequest::Ptr request = WebRequest::postJson(url, std::move(json));
  // The time-out and completion are set before send(), so that even a very quick reply finds them
  // in place.
  request->setTimeout(timeout);
  request->onCompleted(std::move(completion));
  request->send();
  return request;
}

}  // namespace platform
