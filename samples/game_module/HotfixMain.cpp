// The sample hot-update game module: what the launcher downloads, decrypts and loads before
// it opens the launch scene. Its one component, held by the launch scene, shows that the
// game's own code runs and that the launcher's bundle manager serves it: it loads a text
// asset and instantiates an object template through the live manager, and logs both.
// With QuitAfterSeconds above 0 the sample ends the app that long after it ran, so an
// unattended demo run ends by itself.
#include <string>

#include "framework/CDebug.h"
#include "patchway/BundleManager.h"
#include "patchway/PatchwayX.h"
#include "platform/core/Application.h"
#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/routine/Routine.h"
#include "platform/routine/Wait.h"
#include "platform/runtime/ModuleExport.h"
#include "platform/types/TypeInfo.h"

namespace {

class HotfixMain : public platform::Behaviour {
 public:
  static constexpr const char* kTypeName = "Game.HotfixMain";

  std::string AssetPath;     // a text asset in a bundle of the release
  std::string TemplatePath;  // an object template in a bundle of the release
  float QuitAfterSeconds = 0;  // 0: run until the app is ended from outside

 protected:
  void start() override {
    CDebug::Log("[Game] 热更新代码已运行");
    const auto manager = Patchway::Runtime::PatchwayX::BundleMgr();
    if (!manager) {
      CDebug::LogError("[Game] no bundle manager");
      return;
    }
    if (auto* text = manager->LoadAsset<platform::TextAsset>(AssetPath)) {
      CDebug::Log("[Game] 已加载资源 " + AssetPath + " : " + text->text());
    } else {
      CDebug::LogError("[Game] 资源加载失败 " + AssetPath);
    }
    if (platform::SceneObject* instance = manager->Instantiate(TemplatePath)) {
      CDebug::Log("[Game] 已实例化 " + instance->name() + " (" + std::to_string(instance->children().size()) +
                  " children)");
    } else {
      CDebug::LogError("[Game] 实例化失败 " + TemplatePath);
    }
    if (QuitAfterSeconds > 0) startRoutine(QuitLater());
  }

 private:
  platform::Routine QuitLater() {
    platform::WaitForSeconds wait{QuitAfterSeconds};
    co_yield wait;
    CDebug::Log("[Game] 示例结束");
    platform::Application::quit();
  }
};

}  // namespace

VEXIL_MODULE_REGISTER(types) {
  auto info = platform::TypeInfo::of<HotfixMain>(HotfixMain::kTypeName, {"platform.Behaviour"});
  info.field("AssetPath", &HotfixMain::AssetPath)
      .field("TemplatePath", &HotfixMain::TemplatePath)
      .field("QuitAfterSeconds", &HotfixMain::QuitAfterSeconds);
  types.add(std::move(info));
}
