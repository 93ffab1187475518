/*
 * Runs one transfer as a curl easy handle on a shared multi handle and settles it with one
 * outcome. start() configures the handle and adds it to the multi; while the multi is driven, curl
 * calls onHeader() and onBody(), which feed the transfer's counters, its size check and its sink.
 * The exchange ends in complete() when curl reports it done, or in cancel(). Both call release()
 * before finishing the transfer, so the handle is already off the multi when the transfer's
 * callbacks run.
 */
#include "platform/net/HttpCarrier.h"

#include <cstring>
#include <string_view>

namespace platform::net {

HttpCarrier::HttpCarrier(std::shared_ptr<Transfer> transfer, CURLM* multi)
    : Carrier(std::move(transfer)), multi_(multi) {}

HttpCarrier::~HttpCarrier() { release(); }

void HttpCarrier::applyCommonOptions(CURL* easy, long timeoutMs) {
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 32L);
  // Stops curl from using signals for its time-outs, which do not work reliably in a process with
  // several threads.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  // 2 is the value that makes curl require the certificate to name the host being contacted.
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (timeoutMs > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
}

void HttpCarrier::applyDeadTransferLimits(CURL* easy, long connectMs, long lowSpeedBytes, long lowSpeedSeconds) {
  if (connectMs > 0) curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
  // The two values form one rule, so both must be set: with 1000 bytes and 30 seconds, a transfer
  // that stays under 1000 bytes a second for 30 seconds is ended.
  if (lowSpeedSeconds > 0 && lowSpeedBytes > 0) {
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, lowSpeedBytes);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, lowSpeedSeconds);
  }
}

void HttpCarrier::start() {
  Transfer& t = transfer();
  easy_ = curl_easy_init();
  if (!easy_) {
    t.finish(WebResult::ConnectionFailure, 0, "Cannot create a network request");
    return;
  }
  curl_easy_setopt(easy_, CURLOPT_URL, t.url.c_str());
  // The network thread reads this pointer back from a completion message to find the carrier, so
  // the carrier must stay at its address while the handle is on the multi.
  curl_easy_setopt(easy_, CURLOPT_PRIVATE, this);
  curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_);
  curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &HttpCarrier::onBody);
  curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &HttpCarrier::onHeader);
  curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
  applyCommonOptions(easy_, t.timeoutMs);
  applyDeadTransferLimits(easy_, t.connectTimeoutMs, t.lowSpeedBytes, t.lowSpeedSeconds);
  if (t.method == "POST") {
    curl_easy_setopt(easy_, CURLOPT_POST, 1L);
    // Curl does not copy the body: it must stay unchanged until the handle is released. The
    // explicit size lets it contain zero bytes.
    curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, t.body.data());
    curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
    // No "Expect: 100-continue" round trip for larger bodies.
    headerList_ = curl_slist_append(headerList_, "Expect:");
  }
  for (const std::string& h : t.headers) headerList_ = curl_slist_append(headerList_, h.c_str());
  if (headerList_) curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headerList_);

  if (curl_multi_add_handle(multi_, easy_) != CURLM_OK) {
    release();
    t.finish(WebResult::ConnectionFailure, 0, "Cannot start a network request");
  }
}

size_t HttpCarrier::onBody(char* data, size_t size, size_t count, void* self) {
  auto* carrier = static_cast<HttpCarrier*>(self);
  Transfer& t = carrier->transfer();
  size_t n = size * count;
  // An error return makes curl end the transfer with CURLE_WRITE_ERROR; complete() then works out
  // whether an abort, the limit or the sink caused it.
  if (t.abortRequested.load(std::memory_order_relaxed)) return CURL_WRITEFUNC_ERROR;
  // Tested on the total before writing: with a limit of 100 and 90 bytes received, a chunk of 20
  // is refused whole and the sink never sees it.
  if (!t.admits(t.received.load(std::memory_order_relaxed) + n, false)) return CURL_WRITEFUNC_ERROR;
  if (t.sink && !t.sink->write(data, n)) return CURL_WRITEFUNC_ERROR;
  t.received.fetch_add(n, std::memory_order_relaxed);
  return n;
}

size_t HttpCarrier::onHeader(char* data, size_t size, size_t count, void* self) {
  auto* carrier = static_cast<HttpCarrier*>(self);
  size_t n = size * count;
  std::string_view line(data, n);
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  if (line.starts_with("HTTP/")) {
    // Every response of a redirect chain starts a new head; the last one counts.
    carrier->statusLine_ = line;
    carrier->gotResponse_ = false;
  } else if (line.empty() && !carrier->statusLine_.empty()) {
    // The blank line ends the head, so the status and the announced length can be asked for now.
    // The length stays -1 when none was announced, and then only onBody() enforces the limit.
    carrier->gotResponse_ = true;
    curl_off_t length = -1;
    curl_easy_getinfo(carrier->easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    long code = 0;
    curl_easy_getinfo(carrier->easy_, CURLINFO_RESPONSE_CODE, &code);
    // A redirect's length describes the redirect page, not the wanted body, so it must not reach
    // the limit, `expected` or the sink.
    bool redirect = code >= 300 && code < 400;
    if (length >= 0 && !redirect) {
      // A success whose announced body is past the limit ends here, before its body is read.
      if (code < 400 && !carrier->transfer().admits(static_cast<std::uint64_t>(length), true)) return 0;
      carrier->transfer().expected.store(length, std::memory_order_relaxed);
      if (carrier->transfer().sink) carrier->transfer().sink->expect(static_cast<std::uint64_t>(length));
    }
  }
  return n;
}

void HttpCarrier::complete(CURLcode code) {
  Transfer& t = transfer();
  long status = 0;
  // Status, messages and the sink's failure are gathered first, because release() gives up the
  // handle and finish() closes the sink.
  curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
  bool aborted = t.abortRequested.load(std::memory_order_relaxed);
  bool sinkRefused = code == CURLE_WRITE_ERROR && t.sink && !t.sink->failure().empty();
  std::string message = errorBuffer_[0] ? errorBuffer_ : curl_easy_strerror(code);
  std::string sinkFailure = sinkRefused ? t.sink->failure() : std::string();
  release();

  // The causes are tested in order: an abort wins even over a transfer curl completed, then the
  // size limit, then curl's own result. An error status of 400 or more is kept as such even if its
  // body passed the limit.
  if (aborted) {
    t.finish(WebResult::ConnectionFailure, status, kAbortedText);
    return;
  }
  if (!t.limitFailure.empty() && status < 400) {
    t.finish(WebResult::DataFailure, status, t.limitFailure);
    return;
  }
  WebResult outcome = classifyTransfer(code, status, gotResponse_);
  if (outcome == WebResult::HttpError) message = statusLine_;
  if (outcome == WebResult::Success) message.clear();
  if (sinkRefused) message = sinkFailure;
  t.finish(outcome, status, std::move(message));
}

void HttpCarrier::cancel() {
  long status = 0;
  // The handle is null when the transfer was aborted before start(); the status is then 0.
  if (easy_) curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
  release();
  transfer().finish(WebResult::ConnectionFailure, status, kAbortedText);
}

// Can be called repeatedly, since the pointers are nulled. The handle leaves the multi before its
// cleanup, as curl requires, and the header list goes last because the handle refers to it.
void HttpCarrier::release() {
  if (easy_) {
    curl_multi_remove_handle(multi_, easy_);
    curl_easy_cleanup(easy_);
    easy_ = nullptr;
  }
  if (headerList_) {
    curl_slist_free_all(headerList_);
    headerList_ = nullptr;
  }
}

}  // namespace platform::net
