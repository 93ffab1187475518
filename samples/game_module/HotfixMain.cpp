// The sample hot-update game module: what the launcher downloads, decrypts and loads before
// it opens the launch scene. Its one component, held by the launch scene, shows that the
// game's own code runs and that the launcher's bundle manager serves it: it loads a text
// asset and instantiates an object template through the live manager, and logs both.
// It also uses the launcher's runtime support the way game code does: it creates one of its
// own types and calls a launcher method by name through the reflection invoker, and sends a
// load event through the event component and reads it back, logging each result.
// In a Kalvo channel build it logs in through the launcher's Kalvo bridge and logs the outcome.
// With QuitAfterSeconds above 0 the sample ends the app that long after it ran, so an
// unattended demo run ends by itself. With a GameServer address ("host:port") it also opens
// a TCP client to that game server through the launcher's ITcpClient, sends a greeting once
// the server accepts it, and logs what comes back.
#include <memory>
#include <string>
#include <vector>

#include "framework/CDebug.h"
#include "framework/ComponentRegistry.h"
#include "framework/EventComponent.h"
#include "hotfix/AdvancedDynamicInvoker.h"
#include "hotfix/LoadEventArgs.h"
#include "network/ConfigXML.h"
#include "network/ITcpClient.h"
#include "patchway/BundleManager.h"
#include "patchway/PatchwayX.h"
#include "platform/core/Application.h"
#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/reflection/Reflect.h"
#include "platform/reflection/ValueConvert.h"
#include "platform/routine/Routine.h"
#include "platform/routine/Task.h"
#include "platform/routine/Wait.h"
#include "platform/runtime/ModuleExport.h"
#include "platform/types/TypeInfo.h"
#include "sdk/KalvoSDK_NativeAPI.h"

namespace {

// The assembly this module's types are registered under.
constexpr const char* kAssembly = "Game.Logic";

// A type of the game's own, made by name through the invoker.
class Greeter : public platform::Reflected {
 public:
  static constexpr const char* kTypeName = "Game.Greeter";
  explicit Greeter(std::string name) : m_name(std::move(name)) {}
  std::string Greet() const { return "你好, " + m_name; }

 private:
  std::string m_name;
};

class HotfixMain : public platform::Behaviour {
 public:
  static constexpr const char* kTypeName = "Game.HotfixMain";

  std::string AssetPath;     // a text asset in a bundle of the release
  std::string TemplatePath;  // an object template in a bundle of the release
  float QuitAfterSeconds = 0;  // 0: run until the app is ended from outside
  std::string GameServer;      // "host:port" of a game server to greet over TCP; empty: none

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
      UseRuntimeSupport(instance);
    } else {
      CDebug::LogError("[Game] 实例化失败 " + TemplatePath);
    }
    if (KalvoSDK_NativeAPI::self) m_login = LoginThroughKalvo();
    if (!GameServer.empty()) StartTcpClient();
    if (QuitAfterSeconds > 0) startRoutine(QuitLater());
  }

  void update() override {
    if (m_tcp) m_tcp->ParseCommand();  // the client's handlers run here, on the frame thread
  }

 private:
  static constexpr std::uint16_t kGreeting = 1;

  void StartTcpClient() {
    const auto colon = GameServer.rfind(':');
    if (colon == std::string::npos) {
      CDebug::LogError("[Game] GameServer 应为 host:port : " + GameServer);
      return;
    }
    const std::string host = GameServer.substr(0, colon);
    const int port = std::stoi(GameServer.substr(colon + 1));
    Game::ConfigXML::xml = std::make_shared<Game::ConfigXML>(std::uint8_t{1}, std::vector<std::uint8_t>{0x5A, 0xA5}, 1,
                                                             0, 0, 0, 0, std::string("vexil-demo"));
    m_tcp = std::make_unique<Game::ITcpClient>();
    m_tcp->onSecurityConnectEvent = [this](Game::ITcpClient& tcp, std::int32_t, std::int32_t, std::int32_t) {
      CDebug::Log("[Game] 已连接游戏服务器 " + GameServer);
      tcp.begin(kGreeting);
      tcp.sss("你好，服务器");
      tcp.sss(std::int32_t{42});
      tcp.end();
    };
    m_tcp->onCommand = [](Game::ITcpClient& tcp, std::int32_t, std::int32_t, std::int32_t cmd) {
      std::string text;
      std::int32_t number = 0;
      tcp.read(text);
      tcp.read(number);
      CDebug::Log("[Game] 收到服务器消息 " + std::to_string(cmd) + ": " + text + " / " + std::to_string(number));
    };
    m_tcp->onDisConnectEvent = [](Game::ITcpClient&, std::int32_t, std::int32_t, std::int32_t reason) {
      CDebug::Log("[Game] 与游戏服务器断开 " + std::to_string(reason));
    };
    m_tcp->onExceptEvent = [](Game::ITcpClient&, std::int32_t, std::int32_t, std::int32_t code) {
      CDebug::LogWarning("[Game] 网络异常 " + std::to_string(code));
    };
    m_tcp->RunClient(host, port);
  }

  void UseRuntimeSupport(platform::SceneObject* instance) {
    using Game::AdvancedDynamicInvoker;
    using platform::Value;
    using platform::ValueConvert;
    try {
      const std::vector<Value> args{Value("Vexil")};
      const Value greeter = AdvancedDynamicInvoker::CreateInstance(kAssembly, Greeter::kTypeName, args);
      const Value greeting = AdvancedDynamicInvoker::InvokeMethod(greeter, "Greet");
      CDebug::Log("[Game] 反射创建 " + greeter.typeName() + ": " + ValueConvert::to<std::string>(greeting));
      const Value platformName =
          AdvancedDynamicInvoker::InvokeStaticMethod("Vexil", "Vexil.HotPlatform", "GetPlatformPath");
      CDebug::Log("[Game] 反射调用 Vexil.HotPlatform.GetPlatformPath: " + ValueConvert::to<std::string>(platformName));
    } catch (const std::exception& error) {
      CDebug::LogError(std::string("[Game] 反射调用失败: ") + error.what());
    }

    using Vexil::Resources::LoadPrefabSuccessEventArgs;
    auto* events = Vexil::ComponentRegistry::GetComponent<Vexil::EventComponent>();
    if (!events) events = addComponent<Vexil::EventComponent>();  // an app without the framework's root object
    const int id = LoadPrefabSuccessEventArgs::EventId;
    const auto handler = events->Subscribe(id, [](const void*, Vexil::EventArgumentBase& e) {
      if (const auto* loaded = dynamic_cast<const LoadPrefabSuccessEventArgs*>(&e)) {
        CDebug::Log("[Game] 收到加载事件 " + loaded->Name.value_or("") + " -> " +
                    (loaded->obj ? loaded->obj->name() : "null") + " (FindId " + std::to_string(loaded->FindId) + ")");
      }
    });
    events->DispatchNow(this, LoadPrefabSuccessEventArgs::Create(TemplatePath, instance->name(), 1, instance, Value()));
    events->Unsubscribe(id, handler);
  }

  // The SDK answers on a later frame; the token stays with the game, never in the log.
  platform::Task<> LoginThroughKalvo() {
    CDebug::Log("[Game] 通过 Kalvo 渠道登录");
    KalvoSDK_NativeAPI::LoginResult result;
    std::string failure;
    try {
      result = co_await KalvoSDK_NativeAPI::self->OnLogin();
    } catch (const std::exception& error) {
      failure = error.what();
    }
    if (!failure.empty()) {
      CDebug::LogError("[Game] Kalvo 登录失败: " + failure);
    } else if (result.success) {
      CDebug::Log("[Game] Kalvo 登录成功, umid " + result.umid.value_or(""));
    } else {
      CDebug::Log("[Game] Kalvo 登录失败: " + result.errorMsg.value_or(""));
    }
  }

  platform::Routine QuitLater() {
    platform::WaitForSeconds wait{QuitAfterSeconds};
    co_yield wait;
    CDebug::Log("[Game] 示例结束");
    platform::Application::quit();
  }

  platform::Task<> m_login;
  std::unique_ptr<Game::ITcpClient> m_tcp;
};

}  // namespace

VEXIL_MODULE_REGISTER(types) {
  auto info = platform::TypeInfo::of<HotfixMain>(HotfixMain::kTypeName, {"platform.Behaviour"});
  info.field("AssetPath", &HotfixMain::AssetPath)
      .field("TemplatePath", &HotfixMain::TemplatePath)
      .field("QuitAfterSeconds", &HotfixMain::QuitAfterSeconds)
      .field("GameServer", &HotfixMain::GameServer);
  types.add(std::move(info));

  auto greeter = platform::TypeInfo::abstractOf<Greeter>(Greeter::kTypeName);
  greeter.inAssembly(kAssembly);
  platform::Reflect<Greeter>(greeter).constructor<std::string>().method("Greet", &Greeter::Greet);
  types.add(std::move(greeter));
}
