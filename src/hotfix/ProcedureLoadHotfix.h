// ProcedureLoadHotfix: the last start-up procedure. Entering it starts one run on the frame
// loop that brings the hot-update modules up to date and hands over to the downloaded code:
//
//   [Records]   DllInfo (one module: name, MD5 of the stored bytes, metadata or code),
//               HotDllManifest ("HotfixDllManifest.json": CreateTime, DllInfos)
//   [Run]       PrepareHotfixDll: editor gate -> hash the stored modules -> manifest and changed
//               modules from <download address>/HotfixPatch -> supplementary metadata ->
//               code modules, in manifest order -> music stop and the launch scene
//
// Stored modules are AES-128-ECB-PKCS7 under the build's module key; their MD5 is taken over
// the stored (encrypted) bytes. A module name from the manifest must be a plain file name:
// anything else is refused like a module whose bytes do not match its MD5. The procedure
// never changes to another one and holds no state; the run's state lives in its tasks.
// Frame thread only.
#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <boost/describe/class.hpp>

#include "launcher/base/ProcedureBase.h"
#include "platform/net/WebRequest.h"
#include "platform/net/WebResult.h"
#include "platform/routine/Task.h"
#include "platform/runtime/MetadataLoadResult.h"

namespace Game {

class ProcedureLoadHotfix : public ProcedureBase {
 public:
  static constexpr const char* kTypeName = "Game.ProcedureLoadHotfix";
  // Path of the launch scene in its bundle: the scene's name plus the scene-file extension.
  static constexpr const char* kLaunchScenePath = "Assets/GameAssets/Scenes/LaunchScenes/LaunchScene";
  static constexpr const char* kSceneFileExtension = ".scene.json";
  static constexpr const char* kManifestName = "HotfixDllManifest.json";

  // ---- [Records] -----------------------------------------------------------------------
  // One module of the module manifest, or one stored file.
  class DllInfo {
   public:
    std::string DllName;  // plain file name with its extension; the stored file's name
    std::string DllMd5;   // MD5 of the stored (encrypted) bytes, 32 lower-case hex digits
    bool IsAot = false;   // true: supplementary metadata; false: a code module

    DllInfo() = default;
    DllInfo(std::string dllName, std::string dllMd5, bool isAot)
        : DllName(std::move(dllName)), DllMd5(std::move(dllMd5)), IsAot(isAot) {}
    // DllName + "(" + DllMd5 + ")", as log lines show it.
    std::string ToString() const;

    BOOST_DESCRIBE_CLASS(DllInfo, (), (DllName, DllMd5, IsAot), (), ())
  };

  // "HotfixDllManifest.json": when it was made (only logged) and the modules in load order.
  class HotDllManifest {
   public:
    std::optional<std::string> CreateTime;
    std::vector<DllInfo> DllInfos;

    BOOST_DESCRIBE_CLASS(HotDllManifest, (), (CreateTime, DllInfos), (), ())
  };

  ProcedureLoadHotfix() = default;

  // The name under which log lines and the error dialog show a result kind ("Success",
  // "ConnectionError", "ProtocolError", "DataProcessingError").
  static std::string ResultName(platform::WebResult result);
  // The address a module is fetched from under the remote folder: name.<md5>.ext
  // (Logic.dll.bytes, m -> Logic.dll.m.bytes).
  static std::string DllDownloadName(const std::string& dllName, const std::string& dllMd5);
  // True when a manifest's module name is a plain file name that stays in the module folder.
  static bool IsPlainDllName(const std::string& dllName);

 protected:
  // Runs the base's entry, starts the run without waiting for it, and returns.
  void OnEnter(Vexil::ProcedureStateMachine& procedureOwner) override;

 private:
  friend class ProcedureLoadHotfixTestAccess;

  using DllList = std::vector<DllInfo>;
  // (response, result kind): the finished request on success, absent otherwise.
  using DownloadResult = std::pair<platform::WebRequest::Ptr, platform::WebResult>;
  // (ok, metadata modules, code modules); both lists absent when ok is false.
  using DownloadDllResult = std::tuple<bool, std::optional<DllList>, std::optional<DllList>>;

  // The whole run; started and not awaited.
  static platform::Task<> PrepareHotfixDll();
  // One DllInfo per file stored in the module folder (IsAot false).
  static platform::Task<DllList> CheckLocalHotfixMD5();
  // The manifest, then every listed module whose stored copy is missing or differs.
  static platform::Task<DownloadDllResult> DownloadDllFile(DllList localDlls);
  // A GET of `url`, up to 3 attempts in a row.
  // `module`: the body may be as large as a module (else a manifest's limit holds).
  static platform::Task<DownloadResult> Download(std::string url, bool module = false);
  // Hands every metadata module to the runtime (not inside the editor).
  static platform::Task<> LoadMetadataForAOTAssembly(DllList resultAOTDlls);
  // Reads, decrypts and hands one metadata module to the runtime; the loader's code.
  static platform::Task<platform::MetadataLoadResult> LoadMetadataAssembly(DllInfo aotDll);
  // Reads, decrypts and loads the code modules in order; true when all were loaded.
  static platform::Task<bool> LoadHotfixAssembly(DllList hotfixDlls);
  // Loads the launch scene through the live bundle manager (synchronously).
  static void StartAppDomain();

  // The bundle download address + "/HotfixPatch".
  static std::string HotFixDllDownloadURL();
  // The engine's editor test (tests may stand in for the editor).
  static bool IsEditor();
  // The "错误" dialog whose "确定" quits the app, after a module could not be taken.
  static void ShowUpdateError(const std::string& reason);

  // Stands in for the engine's editor test when set (tests only).
  static inline std::optional<bool> s_editorStandIn{};
};

}  // namespace Game
