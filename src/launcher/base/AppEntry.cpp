#include "launcher/base/AppEntry.h"

#include <atomic>

#include "framework/BaseComponent.h"
#include "framework/CDebug.h"
#include "framework/ComponentRegistry.h"
#include "framework/StateMachineComponent.h"
#include "framework/ObjectPoolComponent.h"
#include "framework/ProcedureComponent.h"
#include "platform/core/Application.h"

namespace Game {
namespace {

// Tick count of 1970-01-01 00:00 in 100 ns ticks since 0001-01-01.
constexpr std::int64_t kUnixEpochTicks = 621355968000000000;
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>;

std::atomic<AppEntry::WallClock> g_wallClock{nullptr};

}  // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
std::vector<ServerData> AppEntry::GameServerList{};
std::int32_t AppEntry::LastLoginServerId = 0;
#pragma GCC diagnostic pop

std::int64_t AppEntry::TicktimeOf(std::chrono::system_clock::time_point instant) {
  const std::int64_t ticks = std::chrono::floor<Ticks>(instant.time_since_epoch()).count() + kUnixEpochTicks;
  return (ticks - kUnixEpochTicks) / 10000;
}

std::int64_t AppEntry::Ticktime() {
  WallClock clock = g_wallClock.load(std::memory_order_relaxed);
  return TicktimeOf(clock != nullptr ? clock() : std::chrono::system_clock::now());
}

void AppEntry::SetWallClock(WallClock clock) { g_wallClock.store(clock); }

Vexil::BaseComponent* AppEntry::Base() { return s_Base.get(); }
Vexil::StateMachineComponent* AppEntry::Fsm() { return s_Fsm.get(); }
Vexil::ProcedureComponent* AppEntry::Procedure() { return s_Procedure.get(); }
Vexil::ObjectPoolComponent* AppEntry::OjbectPool() { return s_OjbectPool.get(); }

void AppEntry::QuitGame() { platform::Application::quit(); }

void AppEntry::onCreate() {
  s_PkgConfig = Package::PackageInfo::Create(true);
  CDEBUG_LOG("已加载包配置:\n" + (s_PkgConfig ? s_PkgConfig->ToString() : std::string()));

  s_Base = Vexil::ComponentRegistry::GetComponent<Vexil::BaseComponent>();
  s_Procedure = Vexil::ComponentRegistry::GetComponent<Vexil::ProcedureComponent>();
  s_Fsm = Vexil::ComponentRegistry::GetComponent<Vexil::StateMachineComponent>();
  s_OjbectPool = Vexil::ComponentRegistry::GetComponent<Vexil::ObjectPoolComponent>();

  sceneObject()->keepAcrossSceneLoads();
}

void AppEntry::afterUpdate() {
  if (Ticktime() - _idleTime <= kIdleThresholdMs) return;
  CDEBUG_LOG("待机超过2分钟，手动调用GC");
  _idleTime = Ticktime();
  _GcTime = Ticktime();
  platform::Application::unloadUnusedAssets();
  platform::Application::collectGarbage();
}

}  // namespace Game
