// AppEntry: the entry component on the framework's root object "Vexil". At creation it loads
// the package configuration (the live one for the whole run, PkgConfig), logs it, fetches the
// framework's components into static slots and keeps its object across scene loads. After
// every frame's updates it runs the idle collection: when more than two minutes (120,000 ms)
// passed since the idle mark it logs, moves both time marks to now, and asks the engine to
// unload unreferenced assets and to collect garbage. Its statics are the global access point
// for the downloaded code.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "launcher/base/PackageInfo.h"
#include "launcher/base/ServerData.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"

namespace Vexil {
class BaseComponent;
class StateMachineComponent;
class ProcedureComponent;
class ObjectPoolComponent;
}  // namespace Vexil

namespace Game {

class AppEntry : public platform::Behaviour {
 public:
  static constexpr const char* kTypeName = "Game.AppEntry";
  // The idle collection runs when the idle mark lies more than this far in the past.
  static constexpr std::int64_t kIdleThresholdMs = 120000;

  // The live package configuration.
  static const std::shared_ptr<Package::PackageInfo>& PkgConfig() { return s_PkgConfig; }
  static void PkgConfig(std::shared_ptr<Package::PackageInfo> config) { s_PkgConfig = std::move(config); }

  // The framework components fetched at creation (null when not registered then).
  static Vexil::BaseComponent* Base();
  static Vexil::StateMachineComponent* Fsm();
  static Vexil::ProcedureComponent* Procedure();
  static Vexil::ObjectPoolComponent* OjbectPool();

  // Obsolete: code built against the launcher cannot use them (warnings are errors).
  [[deprecated("作废")]] static std::vector<ServerData> GameServerList;
  [[deprecated("作废")]] static std::int32_t LastLoginServerId;
  // Nothing in the launcher sets or reads these two.
  static inline platform::Ref<platform::SceneObject> confirmUIGo{};
  static inline platform::Ref<platform::SceneObject> updateUIGo{};

  // Wall-clock time now, in UTC milliseconds since 1970-01-01 00:00.
  static std::int64_t Ticktime();
  // The same count for a given instant: 100 ns ticks since 0001-01-01 less the ticks of
  // 1970-01-01, divided by 10,000 truncating toward zero.
  static std::int64_t TicktimeOf(std::chrono::system_clock::time_point instant);
  // Where Ticktime reads the wall clock (null: the system clock). For tests.
  using WallClock = std::chrono::system_clock::time_point (*)();
  static void SetWallClock(WallClock clock);

  // Time of the last idle collection.
  std::int64_t GCTime() const { return _GcTime; }
  void GCTime(std::int64_t value) { _GcTime = value; }
  // The idle mark; writing it postpones the next idle collection.
  std::int64_t IdleTime() const { return _idleTime; }
  void IdleTime(std::int64_t value) { _idleTime = value; }

  // Asks the engine to quit the app.
  static void QuitGame();

 protected:
  void onCreate() override;
  void afterUpdate() override;

 private:
  static inline std::shared_ptr<Package::PackageInfo> s_PkgConfig{};
  static inline platform::Ref<Vexil::BaseComponent> s_Base{};
  static inline platform::Ref<Vexil::ProcedureComponent> s_Procedure{};
  static inline platform::Ref<Vexil::StateMachineComponent> s_Fsm{};
  static inline platform::Ref<Vexil::ObjectPoolComponent> s_OjbectPool{};

  std::int64_t _GcTime = 0;
  std::int64_t _idleTime = 0;
};

}  // namespace Game
