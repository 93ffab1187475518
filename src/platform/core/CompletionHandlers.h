// The handlers an operation runs once when it is done (see InstantiateOperation and
// SceneLoadOperation::onCompleted): added while pending, run at once when already done.
#pragma once

#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "platform/log/Log.h"

namespace platform {

template <class Operation>
class CompletionHandlers {
 public:
  using Handler = std::function<void(Operation&)>;

  // Runs `handler` on `operation` now when `done`; otherwise keeps it for run().
  void add(Handler handler, Operation& operation, bool done) {
    if (done) {
      handler(operation);
      return;
    }
    m_handlers.push_back(std::move(handler));
  }

  // Runs every kept handler once, in the order added; one that throws is logged and the
  // others still run.
  void run(Operation& operation) {
    auto handlers = std::move(m_handlers);
    m_handlers.clear();
    for (auto& handler : handlers) {
      try {
        handler(operation);
      } catch (const std::exception& error) {
        Log::exception(error);
      }
    }
  }

 private:
  std::vector<Handler> m_handlers;
};

}  // namespace platform
