/*
 * Keeps a bounded number of listed requests running and hands the ended ones out in list order.
 * The network thread enters through onEnded(), the taker through takeNext(), and both call fill()
 * to start whatever now fits. A request counts as running until it ends, then as waiting until it
 * is taken or dropped. A stop lowers `stopAt`, which both sides treat as the end of the list.
 */
#include "platform/net/RequestWindow.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {

struct RequestWindow::State : std::enable_shared_from_this<State> {
  State(std::size_t count, Options given, MakeRequest maker)
      : options(given), make(std::move(maker)), requests(count), ended(count, false) {
    // With zero in flight fill() could never start anything, so at least one is allowed.
    options.inFlight = std::max<std::size_t>(1, given.inFlight);
  }

  // Starts requests while the window and the read-ahead have room. Under `mutex`.
  void fill() {
    const std::size_t limit = std::min(requests.size(), stopAt);
    // With inFlight 2 and readAhead 1, one running and two waiting make 3, so nothing starts until
    // the taker removes one, although only one is running.
    while (nextToStart < limit && running < options.inFlight &&
           running + waiting < options.inFlight + options.readAhead) {
      const std::size_t index = nextToStart++;
      WebRequest::Ptr request = make(index);
      // The state owns the requests and their hooks refer back to it; a strong pointer would form
      // a cycle. The weak one also makes a request that ends after the state is gone harmless.
      request->setFinishHook([weak = weak_from_this(), index] {
        if (auto self = weak.lock()) self->onEnded(index);
      });
      ++running;
      requests[index] = request;
      request->send();
    }
  }

  // Network thread: a request has ended.
  void onEnded(std::size_t index) {
    std::lock_guard lock(mutex);
    --running;
    // A request at or past the stop was already dropped from the window: it gives back its running
    // place but never becomes waiting.
    if (index < stopAt) {
      ended[index] = true;
      ++waiting;
      if (options.stopAfterFailure && requests[index] && requests[index]->result() != WebResult::Success)
        stopFromLocked(index + 1);
    }
    fill();
  }

  // See RequestWindow::stopFrom. Under `mutex`.
  void stopFromLocked(std::size_t first) {
    // The stop only ever moves towards the front; a later position changes nothing.
    if (first >= stopAt) return;
    // Computed from the old stop, since positions past it were dealt with earlier. With 6 started,
    // stopFrom(3) handles 3 to 5, and a later stopFrom(1) only 1 and 2.
    const std::size_t end = std::min(nextToStart, stopAt);
    stopAt = first;
    for (std::size_t i = first; i < end; ++i) {
      WebRequest::Ptr request = std::move(requests[i]);
      // An empty slot was already taken by the taker.
      if (!request) continue;
      if (ended[i]) {
        ended[i] = false;
        --waiting;
      } else {
        // It still counts as running until it really ends, and `stopped` keeps it alive until
        // then.
        request->requestAbort();
        stopped.push_back(std::move(request));
      }
    }
  }

  mutable std::mutex mutex;  // guards everything below
  Options options;
  MakeRequest make;
  std::vector<WebRequest::Ptr> requests;  // by list position: null before start and once taken
  std::vector<bool> ended;
  std::size_t nextToStart = 0;
  std::size_t nextToTake = 0;
  std::size_t running = 0;  // started, not ended (stopped ones too)
  std::size_t waiting = 0;  // ended, not taken
  std::size_t stopAt = static_cast<std::size_t>(-1);
  std::vector<WebRequest::Ptr> stopped;  // aborted; kept until they have ended
  bool started = false;
};

RequestWindow::RequestWindow(std::size_t count, Options options, MakeRequest make)
    : m_state(std::make_shared<State>(count, options, std::move(make))) {}

RequestWindow::~RequestWindow() { stop(); }

void RequestWindow::start() {
  std::lock_guard lock(m_state->mutex);
  if (m_state->started) return;
  m_state->started = true;
  m_state->fill();
}

WebRequest::Ptr RequestWindow::takeNext() {
  std::lock_guard lock(m_state->mutex);
  State& s = *m_state;
  const std::size_t index = s.nextToTake;
  // The bounds come first, because `ended` has no entry past the list.
  if (index >= s.requests.size() || index >= s.stopAt || !s.ended[index]) return nullptr;
  WebRequest::Ptr request = std::move(s.requests[index]);
  ++s.nextToTake;
  --s.waiting;
  // Taking frees a read-ahead place, which may be all that held the next request back.
  s.fill();
  return request;
}

std::size_t RequestWindow::nextIndex() const {
  std::lock_guard lock(m_state->mutex);
  return m_state->nextToTake;
}

bool RequestWindow::allTaken() const {
  std::lock_guard lock(m_state->mutex);
  // Compares with the whole list, not the stop, so it stays false after a stop that leaves
  // positions untaken.
  return m_state->nextToTake >= m_state->requests.size();
}

std::uint64_t RequestWindow::bytesInFlight() const {
  std::lock_guard lock(m_state->mutex);
  const State& s = *m_state;
  std::uint64_t bytes = 0;
  // Covers only started, untaken positions before the stop; aborted requests are not counted.
  for (std::size_t i = s.nextToTake; i < s.nextToStart && i < s.stopAt; ++i)
    if (s.requests[i]) bytes += s.requests[i]->downloadedBytes();
  return bytes;
}

std::size_t RequestWindow::startedCount() const {
  std::lock_guard lock(m_state->mutex);
  return m_state->nextToStart;
}

void RequestWindow::stopFrom(std::size_t first) {
  std::lock_guard lock(m_state->mutex);
  m_state->stopFromLocked(first);
}

bool RequestWindow::stoppedRequestsEnded() const {
  std::lock_guard lock(m_state->mutex);
  // True at once when nothing was stopped.
  return std::all_of(m_state->stopped.begin(), m_state->stopped.end(),
                     [](const WebRequest::Ptr& request) { return request->isDone(); });
}

}  // namespace platform
