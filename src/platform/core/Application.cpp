#include "platform/core/Application.h"

#include <atomic>
#include <mutex>
#include <utility>

#include "platform/core/World.h"
#include "platform/io/Resources.h"
#include "platform/log/Log.h"
#include "platform/PlatformSettings.h"

namespace platform {

namespace {
struct DoneOperation final : AsyncOperation {
  bool isDone() const override { return true; }
};

struct State {
  std::atomic<bool> quit{false};
  std::mutex mutex;
  std::vector<std::string> urls;
  std::vector<std::pair<std::size_t, std::function<void()>>> unloadHandlers;
  std::size_t nextId = 1;
  std::atomic<std::size_t> unloadCount{0};
  std::atomic<std::size_t> gcCount{0};
};

State& state() {
  static State s;
  return s;
}
}  // namespace

void Application::quit() { state().quit.store(true); }

bool Application::quitRequested() { return state().quit.load(); }

void Application::openURL(std::string_view url) {
  {
    std::lock_guard lock(state().mutex);
    state().urls.emplace_back(url);
  }
  Log::write(LogLevel::Log, "Open URL: " + std::string(url));
}

std::vector<std::string> Application::openedURLs() {
  std::lock_guard lock(state().mutex);
  return state().urls;
}

std::string Application::version() { return platform::build::kAppVersion; }

bool Application::isDebugBuild() { return platform::build::kDebugBuild; }

std::shared_ptr<AsyncOperation> Application::unloadUnusedAssets() {
  state().unloadCount.fetch_add(1);
  std::vector<std::function<void()>> handlers;
  {
    std::lock_guard lock(state().mutex);
    for (auto& [id, handler] : state().unloadHandlers) handlers.push_back(handler);
  }
  for (auto& handler : handlers) {
    try {
      handler();
    } catch (const std::exception& error) {
      Log::exception(error);
    }
  }
  Resources::unloadUnused();
  return std::make_shared<DoneOperation>();
}

std::size_t Application::addUnloadUnusedHandler(std::function<void()> handler) {
  std::lock_guard lock(state().mutex);
  const std::size_t id = state().nextId++;
  state().unloadHandlers.emplace_back(id, std::move(handler));
  return id;
}

void Application::removeUnloadUnusedHandler(std::size_t id) {
  std::lock_guard lock(state().mutex);
  std::erase_if(state().unloadHandlers, [id](const auto& entry) { return entry.first == id; });
}

std::size_t Application::unloadUnusedAssetsCount() { return state().unloadCount.load(); }

void Application::collectGarbage() {
  state().gcCount.fetch_add(1);
  Resources::dropDestroyed();
}

std::size_t Application::collectGarbageCount() { return state().gcCount.load(); }

namespace detail {
void resetApplication() {
  State& s = state();
  s.quit.store(false);
  std::lock_guard lock(s.mutex);
  s.urls.clear();
  s.unloadHandlers.clear();
  s.unloadCount.store(0);
  s.gcCount.store(0);
}
}  // namespace detail

}  // namespace platform
