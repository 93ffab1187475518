// Builds one release from a content folder: the bundle files, their hashes, the remote
// "PatchManifest.json" in the download-server layout, and the app-package folder with
// "Bundles/InstallPatchManifest.json" and the bundles shipped in the package; and, when the
// description lists hot-update modules, the encrypted modules and "HotfixDllManifest.json"
// under <download folder>/HotfixPatch.
//
//   PublishOptions    where to read and write
//   PublishedBundle   what was made for one bundle
//   PublishedModule   what was made for one hot-update module
//   PublishResult     the manifests and files of a run
//   publish()         the whole run (also what `vexil-publish` calls)
//   bundleDownloadName()  the hashed file name of a bundle on the download server
//
// The content folder holds a description file (release.json by default):
//   {
//     "Version": "1.0.3",                 the app version; the manifests' "Version"
//     "Bundles": [ {
//         "BundleName": "ui_main.ab",     plain file name, unique
//         "Assets": [ "ui/logo.png",      files of the content folder; the kind follows the
//                     {"File": "scenes/launch.scene.json", "Path": "Launch"} ],
//                                         extension (.txt text, .png texture, .mat.json material,
//                                         .prefab.json object template, .scene.json scene); the
//                                         asset path is "Path", else the file path
//         "Dependencies": ["base.ab"],    BundleNames of this release
//         "Group": "extras",              optional group (absent: none)
//         "OptionBundle": false, "ShaderBundle": false,
//         "InstallBundle": true           shipped in the app package
//     } ],
//     "HotfixDlls": [ {                   hot-update modules, in load order (absent: none, and
//                                         no module manifest is written)
//         "File": "libgame.so",           the module's plain bytes, in the modules folder
//         "DllName": "Game.dll.bytes",    plain file name, unique; the name it is stored under
//         "IsAot": false                  true: supplementary metadata; false: code
//     } ]
//   }
// Keys other than these are refused, so a typo fails the build instead of shipping.
//
// Modules are encrypted with AES-128-ECB-PKCS7 under the build's module key
// (vexil::build::kModuleKey); "DllMd5" is the MD5 of the encrypted bytes, and the file is
// written as name.<md5>.ext beside the module manifest.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "patchway/BundleManifest.h"

namespace Vexil::Publish {

class PublishError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct PublishOptions {
  std::filesystem::path content;     // the content folder
  std::filesystem::path serverRoot;  // root of the download server's files
  std::filesystem::path package;     // the app package's assets folder
  std::string sub = "vq6_new_test";  // release line under the server root (may hold "/")
  std::string platform = "Android";  // platform folder name: "Android", "IOS" or "Windows"
  std::string description = "release.json";  // description file inside the content folder
  std::filesystem::path modules = {};  // folder of the "HotfixDlls" files; empty: the content folder
  std::optional<std::string> createTime = {};  // the module manifest's "CreateTime"; absent: now (UTC)
};

struct PublishedBundle {
  std::string bundleName;
  std::string hash;  // MD5 of the bundle file, 32 lower-case hex digits
  std::int64_t size = 0;
  std::filesystem::path serverFile;                  // the hashed file on the server
  std::optional<std::filesystem::path> packageFile;  // the shipped copy, when it ships
};

struct PublishedModule {
  std::string dllName;
  std::string dllMd5;  // MD5 of the encrypted file, 32 lower-case hex digits
  bool isAot = false;
  std::int64_t size = 0;            // of the encrypted file
  std::filesystem::path serverFile;  // name.<md5>.ext under <download folder>/HotfixPatch
};

struct PublishResult {
  std::shared_ptr<Patchway::Runtime::BundleManifest> remoteManifest;   // "PatchManifest.json"
  std::shared_ptr<Patchway::Runtime::BundleManifest> installManifest;  // "InstallPatchManifest.json"
  std::filesystem::path downloadFolder;  // <serverRoot>/<sub>/Bundles/<platform>
  std::vector<PublishedBundle> bundles;  // in description order
  std::vector<PublishedModule> modules;  // in description order
  std::optional<std::filesystem::path> moduleManifest;  // "HotfixDllManifest.json", when written
};

// Builds everything; throws PublishError naming the file or key at fault. Files are
// replaced atomically, so a failed run leaves each output either old or new.
PublishResult publish(const PublishOptions& options);

// name + "." + hash + extension, where the extension is the last dot and what follows it
// (empty when there is no dot or the dot ends the name): ui_main.ab, 3f2a -> ui_main.3f2a.ab.
std::string bundleDownloadName(std::string_view bundleName, std::string_view hash);

// MD5 of the bytes as 32 lower-case hexadecimal digits.
std::string md5Hex(const std::vector<std::byte>& bytes);

}  // namespace Vexil::Publish
