#include "launcher/startup/ProcedureCheckGameVersion.h"

#include <chrono>
#include <exception>
#include <memory>
#include <string_view>

#include "framework/CDebug.h"
#include "hotfix/ProcedureLoadHotfix.h"
#include "launcher/base/AppEntry.h"
#include "launcher/base/Definition/ForceUpdateVerifyData.h"
#include "launcher/base/NativeUpdateUI.h"
#include "launcher/base/PackageInfo.h"
#include "patchway/PatchwaySetting.h"
#include "patchway/PatchwayX.h"
#include "platform/core/Application.h"
#include "platform/io/Preferences.h"
#include "platform/io/Resources.h"
#include "platform/json/Json.h"
#include "platform/net/HttpClient.h"
#include "sdk/OrvikSdkWrapper.h"

namespace Game {

namespace {

using Patchway::Runtime::PatchwaySetting;
using Patchway::Runtime::PatchwayX;

constexpr const char* kFailedExchange = "Empty";

bool Contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// The package number plus the channel type, wrapping like the 32-bit arithmetic of the server side.
std::int32_t AddWrapping(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

}  // namespace

ProcedureCheckGameVersion::~ProcedureCheckGameVersion() { StopListening(); }

bool ProcedureCheckGameVersion::IsCheckEnabled(const PatchwaySetting& settings) const { return settings.Enable(); }

void ProcedureCheckGameVersion::OnEnter(Vexil::ProcedureStateMachine& procedureOwner) {
  ProcedureBase::OnEnter(procedureOwner);
  NativeUpdateUI* visual = NativeUpdateUI::Instance();
  if (visual == nullptr) {
    CDEBUG_LOG_ERROR("ProcedureCheckGameVersion: there is no update screen (NativeUpdateUI)");
    return;
  }
  const auto* settings = platform::Resources::load<PatchwaySetting>(PatchwaySetting::kAssetName);
  if (settings == nullptr) {
    CDEBUG_LOG_ERROR("ProcedureCheckGameVersion: settings asset \"PatchwaySettings\" not found");
    return;
  }
  const std::shared_ptr<Package::PackageInfo> config = AppEntry::PkgConfig();
  if (config == nullptr) {
    CDEBUG_LOG_ERROR("ProcedureCheckGameVersion: there is no package configuration (AppEntry.PkgConfig)");
    return;
  }

  std::optional<std::string> copyright = config->CopyRightTips;
  if (IsCheckEnabled(*settings)) {
    if (!CheckMainVersion(*visual, *config, copyright)) return;  // its dialog is up
    ReloadPackageConfig();
  }

  StopListening();
  m_settingLoadedHandler = PatchwayX::OnSettingLoaded().add(&ProcedureCheckGameVersion::OnSettingLoaded);
  PatchwayX::BeginCoroutine(PatchwayX::StartPatchway(NativeUpdateUI::Instance()));
}

void ProcedureCheckGameVersion::OnUpdate(Vexil::ProcedureStateMachine& procedureOwner, float gameDelta,
                                         float realDelta) {
  ProcedureBase::OnUpdate(procedureOwner, gameDelta, realDelta);
  NativeUpdateUI* visual = NativeUpdateUI::Instance();
  if (visual == nullptr || !visual->UpdateDown()) return;

  if (!procedureOwner.HasState<ProcedureLoadHotfix>()) {
    // The procedure list is a setting of the root object's template.
    if (!m_reportedMissingNext) {
      CDEBUG_LOG_ERROR(std::string("ProcedureCheckGameVersion: ") + ProcedureLoadHotfix::kTypeName +
                       " is not among the procedures");
      m_reportedMissingNext = true;
    }
    return;
  }
  ChangeState<ProcedureLoadHotfix>(procedureOwner);
}

void ProcedureCheckGameVersion::OnDestroy(Vexil::ProcedureStateMachine& procedureOwner) {
  StopListening();
  ProcedureBase::OnDestroy(procedureOwner);
}

void ProcedureCheckGameVersion::StopListening() {
  if (m_settingLoadedHandler) PatchwayX::OnSettingLoaded().remove(*m_settingLoadedHandler);
  m_settingLoadedHandler.reset();
}

bool ProcedureCheckGameVersion::CheckMainVersion(NativeUpdateUI& visualUI, const Package::PackageInfo& packageInfo,
                                                 std::optional<std::string>& copyright) {
  copyright = packageInfo.CopyRightTips;
  visualUI.HideDownloadProgress();
  visualUI.SetVersion(platform::Application::version(), "N/A");
  visualUI.ShowTips("正在验证版本...");

  std::int32_t packageNo = packageInfo.PackageID;
  const std::string hotfixInterface = packageInfo.HotfixInterface.value_or("");
  if (Contains(hotfixInterface, "Orvik") && Contains(hotfixInterface, "JuHe")) {
    packageNo = AddWrapping(packageNo, Orvik::OrvikSdkWrapper::getInstance().getChannelType());
  }
  const std::string url = packageInfo.WebServer.value_or("") + "/versionEvent/comparision?packageNo=" +
                          std::to_string(packageNo) + "&versionNo=" + platform::Application::version() +
                          "&channelId=0";

  _httpRequestTimes = kHttpRequestTimes;
  std::string text;
  try {
    text = HttpGet(url);
  } catch (const platform::InvalidAddress& error) {
    // No request can be made of this address, so there is nothing to retry.
    CDEBUG_LOG_ERROR(error.what());
    ShowNetworkFailure(visualUI);
    return false;
  }
  if (text == kFailedExchange) {
    ShowNetworkFailure(visualUI);
    return false;
  }

  ForceUpdateVerifyData reply;
  try {
    reply = platform::fromJsonStrict<ForceUpdateVerifyData>(text);
  } catch (const platform::JsonError&) {
    ShowNetworkFailure(visualUI);
    return false;
  }
  if (reply.code != 0 || !reply.data) {
    ShowNetworkFailure(visualUI);
    return false;
  }
  const VerifyData& data = *reply.data;

  if (data.copyright && !data.copyright->empty()) copyright = data.copyright;

  if (data.eventCode == 2) {
    visualUI.OnError(data.message.value_or(""), "退出", [] { AppEntry::QuitGame(); }, "错误");
    return false;
  }
  if (data.eventCode == 1) {
    visualUI.OnError("当前版本需要更新", "更新", [url = data.url.value_or("")] { platform::Application::openURL(url); },
                     "更新");
    return false;
  }

  CDEBUG_LOG("audit test: " + text);
  const bool audit = data.is_sh == 1;
  try {
    platform::Preferences::setInt(Package::PackageInfo::kAppleAuditKey, audit ? 1 : 0);
    if (!audit) platform::Preferences::setString(Package::PackageInfo::kPackageInfoJsonKey, data.content_json.value_or(""));
  } catch (const std::exception& error) {
    // A data folder that cannot be written: the start-up cannot keep the verdict, and says so
    // instead of standing on its message line.
    CDEBUG_LOG_ERROR(std::string("ProcedureCheckGameVersion: the verdict cannot be stored: ") + error.what());
    visualUI.OnError(std::string("无法写入数据目录: ") + error.what(), "退出", [] { AppEntry::QuitGame(); }, "错误");
    return false;
  }
  return true;
}

void ProcedureCheckGameVersion::ShowNetworkFailure(NativeUpdateUI& visualUI) {
  visualUI.OnError("网络连接失败", "退出", [] { AppEntry::QuitGame(); }, "错误");
}

std::string ProcedureCheckGameVersion::HttpGet(const std::string& url) {
  CDEBUG_LOG("HttpGet=>" + url);
  const platform::HttpResponse response =
      platform::HttpClient::getSync(url, std::chrono::milliseconds(kResponseTimeoutMs));
  if (response.ok()) return response.body;

  if (_httpRequestTimes < 1) {
    CDEBUG_LOG_ERROR(response.error);
    return kFailedExchange;
  }
  --_httpRequestTimes;
  CDEBUG_LOG("HttpRequestTimes = " + std::to_string(_httpRequestTimes));
  return HttpGet(url);
}

void ProcedureCheckGameVersion::ReloadPackageConfig() {
  // Create refuses a stored copy that is not JSON or no JSON object, with the reader's message.
  std::shared_ptr<Package::PackageInfo> reloaded;
  std::optional<std::string> problem;
  try {
    reloaded = Package::PackageInfo::Create(false);
    if (reloaded == nullptr) problem = "nothing to read";
  } catch (const std::exception& error) {
    problem = error.what();
  }
  if (reloaded != nullptr) {
    AppEntry::PkgConfig(std::move(reloaded));
    return;
  }
  CDEBUG_LOG_ERROR("The server's package configuration is not a package record (" + *problem +
                   "); the app package's configuration stays live");
}

void ProcedureCheckGameVersion::OnSettingLoaded() {
  PatchwaySetting* setting = PatchwayX::Setting();
  const std::shared_ptr<Package::PackageInfo>& config = AppEntry::PkgConfig();
  if (setting == nullptr || config == nullptr) {
    CDEBUG_LOG_ERROR("ProcedureCheckGameVersion: no settings or package configuration to redirect");
    return;
  }
  const std::string old = setting->RootPath + "/" + setting->SubPath;
  setting->RootPath = config->PatchDownloadRoot.value_or("");
  setting->SubPath = config->PatchDownloadSub.value_or("");
  CDEBUG_LOG("已根据Package配置,重定向Patchway的热更地址 " + old + "===>" + setting->RootPath + "/" + setting->SubPath);
}

}  // namespace Game
