/*
 * Keeps the requester's end of one Transfer, which the network thread holds as well. The factories
 * write its settings and the setters may still change them until send() submits it; after that the
 * two sides meet through its atomics, and the outcome is read once `done` is seen. Handlers given
 * to onCompleted never run on the network thread: its finish callback posts a delivery to
 * MainThread, which runs them there if the request still exists. abort() and requestAbort() raise
 * the same flag, but abort() also waits.
 */
#include "platform/net/WebRequest.h"

#include <cassert>

#include "platform/core/MainThread.h"
#include "platform/net/Carrier.h"
#include "platform/net/NetworkThread.h"
#include "platform/net/Transfer.h"
#include "platform/PlatformSettings.h"

namespace platform {

namespace {
// Bound on how long abort() waits for the network thread to let go of the request.
constexpr long kAbortWaitMs = 5000;
}  // namespace

WebRequest::Ptr WebRequest::get(std::string url) {
  // The overload below sets no body limit, so the memory bound is added here and a sink passed in
  // by the caller stays unbounded.
  Ptr request = get(std::move(url), std::make_unique<MemorySink>());
  request->transfer_->bodyLimit = platform::build::kMemoryBodyLimit;
  return request;
}

WebRequest::Ptr WebRequest::get(std::string url, std::unique_ptr<BodySink> sink) {
  auto transfer = std::make_shared<net::Transfer>();
  transfer->url = std::move(url);
  // A null sink becomes a MemorySink, so data() and sink() can dereference it without a check.
  transfer->sink = sink ? std::move(sink) : std::make_unique<MemorySink>();
  transfer->connectTimeoutMs = platform::build::kNetConnectTimeoutMs;
  transfer->lowSpeedBytes = platform::build::kNetLowSpeedBytes;
  transfer->lowSpeedSeconds = platform::build::kNetLowSpeedSeconds;
  return Ptr(new WebRequest(std::move(transfer)));
}

WebRequest::Ptr WebRequest::download(std::string url, std::filesystem::path file) {
  return get(std::move(url), std::make_unique<FileSink>(std::move(file)));
}

WebRequest::Ptr WebRequest::postJson(std::string url, std::string json) {
  Ptr request = get(std::move(url));  // the reply is held in memory under the memory limit
  request->transfer_->method = "POST";
  request->transfer_->body = std::move(json);
  request->transfer_->headers.push_back("Content-Type: application/json");
  return request;
}

// `wantsCompletion_` is an object of its own because the finish callback reads it on the network
// thread, possibly after this request is gone.
WebRequest::WebRequest(std::shared_ptr<net::Transfer> transfer)
    : transfer_(std::move(transfer)), wantsCompletion_(std::make_shared<std::atomic<bool>>(false)) {}

WebRequest::~WebRequest() {
  // The network thread keeps the transfer alive until it lets go; we only ask it to stop.
  if (sent_ && !transfer_->done.load(std::memory_order_acquire)) {
    transfer_->abortRequested.store(true, std::memory_order_relaxed);
    net::NetworkThread::wake();
  }
}

void WebRequest::setTimeout(std::chrono::milliseconds timeout) {
  // Ignored once sent: these fields have no lock, and the network thread may be reading them.
  if (!sent_) transfer_->timeoutMs = static_cast<long>(timeout.count());
}

void WebRequest::setBodyLimit(std::uint64_t bytes) {
  if (!sent_) transfer_->bodyLimit = bytes;
}

void WebRequest::setLowSpeedLimit(long bytesPerSecond, long seconds) {
  if (sent_) return;
  transfer_->lowSpeedBytes = bytesPerSecond;
  transfer_->lowSpeedSeconds = seconds;
}

void WebRequest::setFinishHook(std::function<void()> hook) {
  if (!sent_) transfer_->finishHook = std::move(hook);
}

void WebRequest::send() {
  if (sent_) return;
  sent_ = true;
  // A strong pointer here would close a circle (request, transfer, callback, request), and the
  // destructor that asks for the stop would not run.
  std::weak_ptr<WebRequest> self = weak_from_this();
  transfer_->onFinished = [self, wants = wantsCompletion_] {
    if (!wants->load()) return;
    MainThread::post([self] {
      if (auto request = self.lock()) request->deliverCompletions();
    });
  };
  // Submitted last, since the network thread may finish the transfer at once and needs
  // `onFinished` in place.
  net::NetworkThread::instance().submit(transfer_);
}

void WebRequest::abort() {
  if (isDone()) return;
  if (!sent_) {
    // Never handed over: end it here, on the caller's thread.
    sent_ = true;
    // `onFinished` was never set on this path, so the handlers already added are posted by hand
    // below. With `sent_` raised, a later send() does nothing.
    transfer_->finish(WebResult::ConnectionFailure, 0, net::kAbortedText, false);
    if (!completions_.empty()) postDelivery();
    return;
  }
  transfer_->abortRequested.store(true, std::memory_order_relaxed);
  net::NetworkThread::wake();
  // Gives up after kAbortWaitMs, so a busy network thread can hold the caller for 5 seconds at
  // most.
  transfer_->waitFor(kAbortWaitMs);
}

void WebRequest::requestAbort() {
  if (isDone()) return;
  if (!sent_) {
    // An unsent request ends on the spot, so this call does not block either.
    abort();
    return;
  }
  transfer_->abortRequested.store(true, std::memory_order_relaxed);
  net::NetworkThread::wake();
}

void WebRequest::onCompleted(Completion completion) {
  assert(MainThread::isCurrent() && "WebRequest::onCompleted is for the frame thread");
  if (!completion) return;
  completions_.push_back(std::move(completion));
  wantsCompletion_->store(true);
  // The check comes after the flag is raised: the other way round, a request ending in between
  // would see no wish for a delivery and nobody would post one. If both sides post, the second
  // delivery finds an empty list.
  if (isDone()) postDelivery();
}

void WebRequest::postDelivery() {
  MainThread::post([self = weak_from_this()] {
    if (auto request = self.lock()) request->deliverCompletions();
  });
}

void WebRequest::deliverCompletions() {
  std::vector<Completion> due;
  // Emptied before the calls, so a handler that adds another does not disturb the loop, and no
  // handler runs twice.
  due.swap(completions_);
  for (Completion& completion : due) completion(*this);
}

bool WebRequest::isDone() const { return transfer_->done.load(std::memory_order_acquire); }

bool WebRequest::waitFor(std::chrono::milliseconds timeout) const {
  return transfer_->waitFor(static_cast<long>(timeout.count()));
}

WebResult WebRequest::result() const { return isDone() ? transfer_->result : WebResult::InProgress; }

// Returns a reference, so the empty text needs a lifetime of its own.
const std::string& WebRequest::error() const {
  static const std::string none;
  return isDone() ? transfer_->error : none;
}

long WebRequest::responseCode() const { return isDone() ? transfer_->responseCode : 0; }

std::uint64_t WebRequest::downloadedBytes() const {
  return transfer_->received.load(std::memory_order_relaxed);
}

std::int64_t WebRequest::expectedBytes() const {
  return transfer_->expected.load(std::memory_order_relaxed);
}

float WebRequest::downloadProgress() const {
  if (isDone()) return 1.0f;
  std::int64_t expected = expectedBytes();
  // Covers both unknown (-1) and an announced size of 0, which would divide by zero. With 300 of
  // 1200 bytes the share is 0.25; more bytes than announced still give 1.
  if (expected <= 0) return 0.0f;
  double share = static_cast<double>(downloadedBytes()) / static_cast<double>(expected);
  return static_cast<float>(share < 1.0 ? share : 1.0);
}

const std::vector<std::uint8_t>& WebRequest::data() const {
  static const std::vector<std::uint8_t> none;
  return isDone() ? transfer_->sink->bytes() : none;
}

std::string WebRequest::text() const {
  const auto& bytes = data();
  return std::string(bytes.begin(), bytes.end());
}

std::vector<std::uint8_t> WebRequest::takeData() {
  if (!isDone()) return {};
  return transfer_->sink->takeBytes();
}

std::string_view WebRequest::textView() const {
  // The view points into the sink's bytes: it must not be used after the request is gone or
  // takeData() has moved them out.
  const auto& bytes = data();
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

BodySink& WebRequest::sink() const { return *transfer_->sink; }

const std::string& WebRequest::url() const { return transfer_->url; }

}  // namespace platform
