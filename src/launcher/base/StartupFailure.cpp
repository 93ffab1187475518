#include "launcher/base/StartupFailure.h"

#include "platform/core/Application.h"

namespace Game {
namespace {
std::optional<std::string> g_reason;
}  // namespace

void StartupFailure::Report(std::string reason) {
  if (!g_reason) g_reason = std::move(reason);
  platform::Application::quit();
}

const std::optional<std::string>& StartupFailure::Reason() { return g_reason; }

void StartupFailure::Clear() { g_reason.reset(); }

}  // namespace Game
