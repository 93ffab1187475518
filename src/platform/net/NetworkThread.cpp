/*
 * Runs the asynchronous transfers on one thread around a curl multi handle. submit() queues a
 * transfer under a mutex and wakes the loop in run(), which makes a carrier for it by its address,
 * drives curl, pumps the carriers and drops those that have finished. The carriers belong to that
 * loop alone and need no lock; the mutex covers only the queue and the stop flag. At exit the
 * destructor sets the flag, wakes the loop and joins it.
 */
#include "platform/net/NetworkThread.h"

#include <curl/curl.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/net/AddressText.h"
#include "platform/net/Carrier.h"
#include "platform/net/FileCarrier.h"
#include "platform/net/HttpCarrier.h"

namespace platform::net {

namespace {

// Set once the constructor is done and cleared first in the destructor. wake() reads this rather
// than instance(), so waking never starts the thread.
std::atomic<NetworkThread*> running{nullptr};

// Fails its transfer at start: the address names nothing we can carry.
class UnsupportedCarrier final : public Carrier {
 public:
  using Carrier::Carrier;
  void start() override {
    transfer().finish(WebResult::ConnectionFailure, 0, "Unsupported address: " + transfer().url);
  }
  void cancel() override { transfer().finish(WebResult::ConnectionFailure, 0, kAbortedText); }
};

}  // namespace

void ensureCurlReady() {
  // Concurrent first callers wait here until the one initialization is over; getSync() comes from
  // other threads than the network thread.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::unique_ptr<Carrier> Carrier::forUrl(std::shared_ptr<Transfer> transfer, CURLM* multi) {
  // Refers into the transfer, so it is not read again once the pointer has been moved on.
  const std::string& url = transfer->url;
  if (startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://"))
    return std::make_unique<HttpCarrier>(std::move(transfer), multi);
  std::string path = FileCarrier::pathOf(url);
  if (!path.empty()) return std::make_unique<FileCarrier>(std::move(transfer), std::move(path));
  return std::make_unique<UnsupportedCarrier>(std::move(transfer));
}

struct NetworkThread::State {
  CURLM* multi = nullptr;
  std::mutex mutex;
  std::vector<std::shared_ptr<Transfer>> incoming;  // guarded by mutex
  bool stopping = false;                            // guarded by mutex
  std::vector<std::unique_ptr<Carrier>> carriers;   // network thread only
  std::thread thread;

  void run();
  void takeIncoming(bool& stop);
  void collectCompleted();
  void dropFinished();
};

NetworkThread& NetworkThread::instance() {
  static NetworkThread thread;
  return thread;
}

void NetworkThread::wake() {
  if (NetworkThread* self = running.load(std::memory_order_acquire))
    curl_multi_wakeup(self->state_->multi);
}

NetworkThread::NetworkThread() : state_(std::make_unique<State>()) {
  // Curl and the multi handle must be ready before the thread starts, because run() uses them at
  // once. The thread gets the State pointer, which stays valid as the State lives on the heap.
  ensureCurlReady();
  state_->multi = curl_multi_init();
  state_->thread = std::thread([s = state_.get()] { s->run(); });
  running.store(this, std::memory_order_release);
}

NetworkThread::~NetworkThread() {
  running.store(nullptr, std::memory_order_release);
  {
    std::lock_guard lock(state_->mutex);
    state_->stopping = true;
  }
  curl_multi_wakeup(state_->multi);
  // Joined before the multi handle is freed, because the loop still takes its easy handles off it
  // on the way out.
  state_->thread.join();
  curl_multi_cleanup(state_->multi);
}

void NetworkThread::submit(std::shared_ptr<Transfer> transfer) {
  {
    std::lock_guard lock(state_->mutex);
    state_->incoming.push_back(std::move(transfer));
  }
  curl_multi_wakeup(state_->multi);
}

void NetworkThread::State::takeIncoming(bool& stop) {
  std::vector<std::shared_ptr<Transfer>> batch;
  {
    std::lock_guard lock(mutex);
    // Only the swap happens under the lock. start() and cancel() can finish a transfer and run its
    // callbacks, and a callback that submits another transfer would otherwise block on this mutex.
    batch.swap(incoming);
    stop = stopping;
  }
  for (auto& transfer : batch) {
    carriers.push_back(Carrier::forUrl(std::move(transfer), multi));
    Carrier& carrier = *carriers.back();
    if (carrier.transfer().abortRequested.load(std::memory_order_relaxed))
      carrier.cancel();
    else
      carrier.start();
  }
}

void NetworkThread::State::collectCompleted() {
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    // Filled with the pointer that HttpCarrier::start() stored on the easy handle.
    HttpCarrier* carrier = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &carrier);
    CURLcode code = message->data.result;
    if (carrier) carrier->complete(code);  // removes the handle: `message` is gone after this
  }
}

// Finished carriers are erased only here, after the loops over `carriers`, so no loop has an
// element removed beneath it.
void NetworkThread::State::dropFinished() {
  std::erase_if(carriers, [](const std::unique_ptr<Carrier>& c) { return c->finished(); });
}

void NetworkThread::State::run() {
  bool stop = false;
  while (!stop) {
    takeIncoming(stop);
    if (stop) break;
    // Aborts are handled before curl runs, so an aborted transfer is cancelled even if no data is
    // arriving for it.
    for (auto& carrier : carriers)
      if (!carrier->finished() && carrier->transfer().abortRequested.load(std::memory_order_relaxed))
        carrier->cancel();
    int active = 0;
    curl_multi_perform(multi, &active);
    collectCompleted();
    bool busy = false;
    for (auto& carrier : carriers)
      if (!carrier->finished()) busy |= carrier->pump();
    dropFinished();
    // If any pump() asked for more work, the poll returns at once; otherwise it sleeps up to a
    // second, until socket activity or a wake-up. A wake-up sent before the poll begins is not
    // lost: curl makes the next poll return immediately.
    curl_multi_poll(multi, nullptr, 0, busy ? 0 : 1000, nullptr);
  }
  // Process exit: nobody is left to receive completions on the frame thread.
  for (auto& carrier : carriers) {
    if (carrier->finished()) continue;
    // Only this callback is removed; cancel() still closes the sink, sets `done` and wakes threads
    // blocked in waitFor().
    carrier->transfer().onFinished = nullptr;
    carrier->cancel();
  }
  // Destroyed on this thread while the multi handle still exists, since an HttpCarrier may use it
  // in its destructor.
  carriers.clear();
  std::lock_guard lock(mutex);
  incoming.clear();
}

}  // namespace platform::net
