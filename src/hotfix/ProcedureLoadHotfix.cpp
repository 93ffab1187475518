#include "hotfix/ProcedureLoadHotfix.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <unordered_map>

#include "framework/CDebug.h"
#include "hotfix/CryptoMgr.h"
#include "launcher/base/NativeUpdateUI.h"
#include "launcher/base/StartBMG.h"
#include "launcher/base/StartupOutcome.h"
#include "patchway/BundleManager.h"
#include "patchway/DownloadName.h"
#include "patchway/PatchwaySetting.h"
#include "patchway/PatchwayX.h"
#include "platform/core/Application.h"
#include "platform/crypto/Md5.h"
#include "platform/io/Files.h"
#include "platform/json/Json.h"
#include "platform/runtime/CodeModuleLoader.h"
#include "platform/runtime/SupplementaryMetadata.h"

namespace Game {
namespace {

using Patchway::Runtime::PatchwayX;
using platform::WebResult;

// A request for a module (a download or a stored file), whose body may be as large as a module.
platform::WebRequest::Ptr ModuleRequest(const std::string& address) {
  auto request = platform::WebRequest::get(address);
  request->setBodyLimit(vexil::build::kModuleBodyLimit);
  return request;
}

// The module's plaintext, decrypted in the request's own buffer (no second copy of the module).
std::vector<std::uint8_t> DecryptedBody(platform::WebRequest& request) {
  std::vector<std::uint8_t> body = request.takeData();
  body.resize(CryptoMgr::AesDecryptInPlace(body, CryptoMgr::_aesKetByte));
  return body;
}

constexpr std::size_t kDownloadAttempts = 3;
// What the log line and the dialog name in place of a result kind when a module is refused.
constexpr const char* kMd5Mismatch = "Md5Mismatch";
constexpr const char* kInvalidDllName = "InvalidDllName";
constexpr const char* kWriteFailed = "WriteFailed";
// Reasons of the loader's error dialog where the run cannot go on without a word otherwise.
constexpr const char* kManifestUnreadable = "ManifestUnreadable";
constexpr const char* kModuleRefused = "ModuleRefused";

NativeUpdateUI* Screen() { return NativeUpdateUI::Instance(); }

std::span<const std::uint8_t> AsBytes(std::span<const std::byte> bytes) {
  return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

std::string LocalFolder() { return PatchwayX::LocalHofixDllPath(); }

// "file://" + the stored file. The file reader decodes %XX, so a literal '%' is written as
// %25: the address then names exactly the file in the module folder.
std::string ReadAddressOf(const std::string& dllName) {
  const std::string path = LocalFolder() + "/" + dllName;
  std::string address = "file://";
  for (const char c : path) {
    if (c == '%') {
      address += "%25";
    } else {
      address += c;
    }
  }
  return address;
}

std::string Replace(std::string text, std::string_view placeholder, std::string_view value) {
  const auto at = text.find(placeholder);
  if (at != std::string::npos) text.replace(at, placeholder.size(), value);
  return text;
}

// "{0}" and "{1}" filled in.
std::string Format(std::string_view pattern, std::string_view first, std::string_view second = {}) {
  return Replace(Replace(std::string(pattern), "{0}", first), "{1}", second);
}

// The module manifest. Valid JSON that is no object, or whose "DllInfos" is no list, is no
// manifest: read leniently it would pass as one without modules, and the launch scene would
// open without the game's code.
ProcedureLoadHotfix::HotDllManifest ReadManifest(std::string_view text) {
  const boost::json::value root = platform::parseJson(text);
  const auto* object = root.if_object();
  if (object == nullptr) throw platform::JsonError("the module manifest must be a JSON object");
  if (const auto* infos = object->if_contains("DllInfos"); infos != nullptr && !infos->is_array() && !infos->is_null()) {
    throw platform::JsonError("\"DllInfos\" must be an array");
  }
  ProcedureLoadHotfix::HotDllManifest manifest;
  platform::JsonCodec<ProcedureLoadHotfix::HotDllManifest>::read(root, manifest, platform::JsonReadContext{});
  return manifest;
}

}  // namespace

// ---- records ------------------------------------------------------------------------------

std::string ProcedureLoadHotfix::DllInfo::ToString() const { return DllName + "(" + DllMd5 + ")"; }

// ---- helpers ------------------------------------------------------------------------------

std::string ProcedureLoadHotfix::ResultName(WebResult result) {
  switch (result) {
    case WebResult::Success: return "Success";
    case WebResult::ConnectionFailure: return "ConnectionError";
    case WebResult::HttpError: return "ProtocolError";
    case WebResult::DataFailure: return "DataProcessingError";
    case WebResult::InProgress: break;
  }
  return "InProgress";
}

std::string ProcedureLoadHotfix::DllDownloadName(const std::string& dllName, const std::string& dllMd5) {
  return Patchway::Runtime::HashedDownloadName(dllName, dllMd5);
}

bool ProcedureLoadHotfix::IsPlainDllName(const std::string& dllName) {
  if (dllName.empty() || dllName == ".") return false;
  if (dllName.find("..") != std::string::npos) return false;
  // Separators of every platform, drive prefixes ("C:") and NUL.
  return dllName.find_first_of(std::string_view("/\\:\0", 4)) == std::string::npos;
}

std::string ProcedureLoadHotfix::HotFixDllDownloadURL() {
  const auto* setting = PatchwayX::Setting();
  if (setting == nullptr) throw std::logic_error("ProcedureLoadHotfix: the update settings are not loaded");
  return setting->GetDownloadUrl() + "/HotfixPatch";
}

bool ProcedureLoadHotfix::IsEditor() { return s_editorStandIn.value_or(platform::Application::isEditor()); }

void ProcedureLoadHotfix::ShowUpdateError(const std::string& reason) {
  if (auto* screen = Screen()) {
    screen->Confirm("错误", "更新时发生了错误\n" + reason, [] { platform::Application::quit(); });
  }
}

// ---- the run ------------------------------------------------------------------------------

void ProcedureLoadHotfix::OnEnter(Vexil::ProcedureStateMachine& procedureOwner) {
  ProcedureBase::OnEnter(procedureOwner);
  PrepareHotfixDll();  // runs on by itself; the procedure does not wait for it
}

platform::Task<> ProcedureLoadHotfix::PrepareHotfixDll() {
  const auto* setting = PatchwayX::Setting();
  const bool enabled = setting == nullptr || setting->Enable();
  if (!(IsEditor() && !enabled)) {
    DllList localDlls = co_await CheckLocalHotfixMD5();
    auto [ok, aotDlls, hotfixDlls] = co_await DownloadDllFile(std::move(localDlls));
    if (!ok) co_return;
    co_await LoadMetadataForAOTAssembly(std::move(*aotDlls));
    if (!co_await LoadHotfixAssembly(std::move(*hotfixDlls))) co_return;
  }
  if (StartBMG* music = StartBMG::self.get()) music->Stop();
  StartAppDomain();
}

platform::Task<ProcedureLoadHotfix::DllList> ProcedureLoadHotfix::CheckLocalHotfixMD5() {
  DllList localDlls;
  const std::filesystem::path folder = LocalFolder();
  if (!platform::Files::folderExists(folder)) co_return localDlls;
  if (auto* screen = Screen()) {
    screen->HideDownloadProgress();
    screen->ShowTips("正在进行校验...");
  }
  // A module write killed half-way leaves its temporary: swept, and never hashed as a module.
  platform::Files::removeLeftoverTemporaries(folder);
  platform::Md5 md5;
  std::string hex;
  for (const auto& file : platform::Files::listFiles(folder)) {
    if (platform::Files::temporaryOwner(file.filename().string())) continue;
    auto read = platform::Files::readAllBytesAsync(file);
    try {
      co_await read;  // rethrows what the read raised
      md5.update(AsBytes(read->result()));
    } catch (const std::exception& error) {
      // Left out of the list: a module the manifest names is then fetched again.
      CDEBUG_LOG_ERROR("[Version]Read LocalDll " + file.filename().string() + " Failed : " + error.what());
      continue;
    }
    platform::Md5::toHex(md5.finish(), hex);
    localDlls.emplace_back(file.filename().string(), hex, false);
  }
  co_return localDlls;
}

platform::Task<ProcedureLoadHotfix::DownloadResult> ProcedureLoadHotfix::Download(std::string url, bool module) {
  WebResult result = WebResult::ConnectionFailure;
  for (std::size_t attempt = 0; attempt < kDownloadAttempts; ++attempt) {
    CDEBUG_LOG("Download File In " + url);
    auto request = module ? ModuleRequest(url) : platform::WebRequest::get(url);
    request->send();
    result = co_await request;
    if (result == WebResult::Success) co_return DownloadResult{std::move(request), result};
  }
  co_return DownloadResult{nullptr, result};
}

platform::Task<ProcedureLoadHotfix::DownloadDllResult> ProcedureLoadHotfix::DownloadDllFile(DllList localDlls) {
  const DownloadDllResult failed{false, std::nullopt, std::nullopt};
  const std::string remoteFolder = HotFixDllDownloadURL();
  auto [manifestResponse, manifestResult] = co_await Download(remoteFolder + "/" + kManifestName);
  if (manifestResult != WebResult::Success) {
    CDEBUG_LOG_ERROR(Format("[Patchway]Download HotfixDll.Manifest Failed : {0}", ResultName(manifestResult)));
    ShowUpdateError(ResultName(manifestResult));
    co_return failed;
  }

  DllList aotDlls;
  DllList hotfixDlls;
  std::unordered_map<std::string, DllInfo> localByName;
  for (auto& local : localDlls) localByName.insert_or_assign(local.DllName, local);

  const std::string folder = LocalFolder();
  if (!platform::Files::createFolders(folder)) {
    CDEBUG_LOG_ERROR("[Version]Create HotfixDll folder Failed : " + folder);
    ShowUpdateError(kWriteFailed);
    co_return failed;
  }

  HotDllManifest manifest;
  try {
    manifest = ReadManifest(manifestResponse->text());
  } catch (const std::exception& error) {
    CDEBUG_LOG_ERROR(std::string("[Patchway]Read HotfixDll.Manifest Failed : ") + error.what());
    ShowUpdateError(kManifestUnreadable);
    co_return failed;
  }
  if (manifest.CreateTime && !manifest.CreateTime->empty()) {
    CDEBUG_LOG("[Version]RemoteDll Manifest CreateTime:[" + *manifest.CreateTime + "]");
  }

  const std::size_t n = manifest.DllInfos.size();
  for (std::size_t i = 0; i < n; ++i) {
    const DllInfo& remote = manifest.DllInfos[i];
    (remote.IsAot ? aotDlls : hotfixDlls).push_back(remote);
    const auto local = localByName.find(remote.DllName);
    CDEBUG_LOG(Format("[Version]RemoteDll:{0},LocalDLL:{1}", remote.ToString(),
                      local == localByName.end() ? std::string("NULL") : local->second.ToString()));
    // A name that would leave the module folder is never fetched, written or loaded.
    if (!IsPlainDllName(remote.DllName)) {
      CDEBUG_LOG_ERROR(Format("[Version]Download {0} Failed : {1}", remote.DllName, kInvalidDllName));
      ShowUpdateError(kInvalidDllName);
      co_return failed;
    }
    if (local != localByName.end() && local->second.DllMd5 == remote.DllMd5) continue;

    if (auto* screen = Screen()) screen->ShowDownloadProgress("正在校验资源...", i, n);
    auto [response, result] = co_await Download(remoteFolder + "/" + DllDownloadName(remote.DllName, remote.DllMd5), true);
    if (result != WebResult::Success) {
      CDEBUG_LOG_ERROR(Format("[Version]Download {0} Failed : {1}", remote.DllName, ResultName(result)));
      ShowUpdateError(ResultName(result));
      co_return failed;
    }
    const auto& body = response->data();
    std::string hex;
    platform::Md5::toHex(platform::Md5::of(body), hex);
    if (hex != remote.DllMd5) {
      CDEBUG_LOG_ERROR(Format("[Version]Download {0} Failed : {1}", remote.DllName, kMd5Mismatch));
      ShowUpdateError(kMd5Mismatch);
      co_return failed;
    }
    std::vector<std::uint8_t> bytes = response->takeData();
    response.reset();  // one copy of the module in memory at a time
    // Written beside the target and renamed: a crash leaves the old module or the new one.
    auto write = platform::Files::writeAllBytesAsync(std::filesystem::path(folder) / remote.DllName, std::move(bytes));
    std::optional<std::string> writeError;
    try {
      co_await write;  // rethrows what the write raised
    } catch (const std::exception& error) {
      writeError = error.what();
    }
    if (writeError) {
      CDEBUG_LOG_ERROR(Format("[Version]Write {0} Failed : {1}", remote.DllName, *writeError));
      ShowUpdateError(kWriteFailed);
      co_return failed;
    }
  }

  if (auto* screen = Screen()) screen->ShowDownloadProgress("校验完毕", n, n);
  co_await platform::nextFrame();
  co_return DownloadDllResult{true, std::move(aotDlls), std::move(hotfixDlls)};
}

platform::Task<> ProcedureLoadHotfix::LoadMetadataForAOTAssembly(DllList resultAOTDlls) {
  if (IsEditor()) co_return;
  const std::size_t n = resultAOTDlls.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (auto* screen = Screen()) screen->ShowDownloadProgress("正在加载", i, n - 1);
    const platform::MetadataLoadResult code = co_await LoadMetadataAssembly(resultAOTDlls[i]);
    if (code != platform::MetadataLoadResult::Loaded) {
      CDEBUG_LOG_ERROR(Format("Load AOT dll:{0} Failed : {1}", resultAOTDlls[i].ToString(), platform::toString(code)));
    }
  }
  if (auto* screen = Screen()) screen->ShowDownloadProgress("正在加载", 1, 1);
}

platform::Task<platform::MetadataLoadResult> ProcedureLoadHotfix::LoadMetadataAssembly(DllInfo aotDll) {
  const std::string address = ReadAddressOf(aotDll.DllName);
  CDEBUG_LOG("Load Aot Dll at path:" + address);
  auto request = ModuleRequest(address);
  request->send();
  if (co_await request != WebResult::Success) co_return platform::MetadataLoadResult::NoMatchingAotModule;
  std::vector<std::uint8_t> image = DecryptedBody(*request);
  co_return platform::SupplementaryMetadata::load(image, platform::MetadataMode::Superset);
}

platform::Task<bool> ProcedureLoadHotfix::LoadHotfixAssembly(DllList hotfixDlls) {
  for (const DllInfo& dll : hotfixDlls) {
    const std::string address = ReadAddressOf(dll.DllName);
    CDEBUG_LOG("Load Hotfix Dll at path:" + address);
    auto request = ModuleRequest(address);
    request->send();
    const WebResult result = co_await request;
    if (result != WebResult::Success) {
      CDEBUG_LOG_ERROR(Format("Load Hotfix Dll [{0}] Failed : {1}", address, ResultName(result)));
      co_return false;
    }
    const std::vector<std::uint8_t> image = DecryptedBody(*request);
    request.reset();
    try {
      platform::CodeModuleLoader::load(image, dll.DllName);
    } catch (const platform::CodeModuleError& error) {
      // Code the runtime refuses is not run, and nothing after it either.
      CDEBUG_LOG_ERROR(Format("Load Hotfix Dll [{0}] Failed : {1}", address, error.what()));
      ShowUpdateError(kModuleRefused);
      co_return false;
    }
    CDEBUG_LOG("LoadHotfixAssembly succ " + dll.DllName);
  }
  co_return true;
}

void ProcedureLoadHotfix::StartAppDomain() {
  const auto manager = PatchwayX::BundleMgr();  // kept while the scene loads
  if (!manager) {
    CDEBUG_LOG_ERROR("ProcedureLoadHotfix: no bundle manager, the launch scene cannot load");
    return;
  }
  const std::string path = std::string(kLaunchScenePath) + kSceneFileExtension;
  // LoadScene passes a path no bundle holds to the package's silent log hook: say it here, or
  // the start-up would stop on the loading text without a word.
  if (manager->GetEntityByAssetPath(path) == nullptr) {
    CDEBUG_LOG_ERROR("ProcedureLoadHotfix: no bundle holds the launch scene " + path);
    return;
  }
  manager->LoadScene(path);
  StartupOutcome::HandedOver();
}

}  // namespace Game
