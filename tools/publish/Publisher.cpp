/*
 * Turns a JSON release description into files for a patch server and an install package. publish()
 * reads and checks the whole description first, then prepares modules, then builds, hashes and
 * writes bundles one by one, and finally writes the manifests that refer to them. The bundle
 * entries created while reading are shared: the build loop fills in their hash and size, and both
 * manifests point at the same objects. Errors from the checks, reads and writes here go through
 * fail(), which prefixes nothing itself, so callers pass down a "where" text that grows as the
 * position becomes known.
 */
#include "publish/Publisher.h"

#include <openssl/evp.h>

#include <boost/json.hpp>
#include <chrono>
#include <cstring>
#include <ctime>
#include <set>
#include <unordered_set>

#include "patchway/DownloadName.h"
#include "platform/bundles/AssetPath.h"
#include "platform/bundles/BundleError.h"
#include "platform/bundles/BundleWriter.h"
#include "platform/bundles/AssetDecoder.h"
#include "platform/crypto/Aes.h"
#include "platform/io/Files.h"
#include "vexil/BuildSettings.h"

namespace Vexil::Publish {
namespace fs = std::filesystem;
namespace json = boost::json;
using Patchway::Runtime::Bundle;
using Patchway::Runtime::BundleManifest;

namespace {

// The remote manifest goes into the platform's download folder, the install manifest into the
// package's "Bundles" folder. The module manifest sits one level deeper than the remote one, for
// example root/sub/Bundles/Android/HotfixPatch/HotfixDllManifest.json.
constexpr std::string_view kRemoteManifestName = "PatchManifest.json";
constexpr std::string_view kInstallManifestName = "InstallPatchManifest.json";
constexpr std::string_view kModuleFolderName = "HotfixPatch";
constexpr std::string_view kModuleManifestName = "HotfixDllManifest.json";

struct AssetSource {
  fs::path file;     // relative to the content folder
  // Taken from "Path" when given, otherwise the file path with forward slashes. The kind is judged
  // by the file, never by this path.
  std::string path;  // the asset path inside the bundle
  platform::AssetKind kind;
};

struct BundleDescription {
  // Shared with the manifests, so a value set through this pointer shows up in both. It can be
  // changed through a const BundleDescription, since the constness does not reach the object
  // pointed at.
  std::shared_ptr<Bundle> entry;  // the manifest entry, Hash and Size filled after building
  std::vector<AssetSource> assets;
};

struct ModuleDescription {
  fs::path file;  // relative to the modules folder
  std::string dllName;
  bool isAot = false;
};

// Bundles and modules keep the order of the description, and the manifests are filled in that same
// order.
struct ReleaseDescription {
  std::string version;
  std::vector<BundleDescription> bundles;
  // Absent when the description has no "HotfixDlls": then no module manifest is written.
  std::optional<std::vector<ModuleDescription>> modules;
};

// The noreturn mark lets functions that return a value, such as kindOf, end in a call to fail()
// without a return statement.
[[noreturn]] void fail(const std::string& what) { throw PublishError(what); }

// Refuses keys the description does not define: a misspelt flag must not ship silently.
void checkKeys(const json::object& object, std::initializer_list<std::string_view> known, const std::string& where) {
  for (const auto& item : object) {
    bool ok = false;
    for (std::string_view key : known) ok = ok || item.key() == key;
    if (!ok) fail(where + ": unknown key \"" + std::string(item.key()) + "\"");
  }
}

// An absent key, a null and a non-string value fail alike. An empty text passes, so callers that
// cannot use one must check for it themselves.
std::string requireText(const json::object& object, std::string_view key, const std::string& where) {
  const json::value* value = object.if_contains(key);
  if (value == nullptr || !value->is_string()) fail(where + ": \"" + std::string(key) + "\" must be a text");
  return std::string(value->get_string());
}

// Only an absent key means false. A null, a number or the text "true" is refused rather than read
// as a flag.
bool optionalFlag(const json::object& object, std::string_view key, const std::string& where) {
  const json::value* value = object.if_contains(key);
  if (value == nullptr) return false;
  if (!value->is_bool()) fail(where + ": \"" + std::string(key) + "\" must be true or false");
  return value->get_bool();
}

// Returns nullptr for an absent key and a valid pointer for an empty array; readDescription relies
// on that difference for "HotfixDlls". The pointer leads into the parsed document, which must
// outlive its use.
const json::array* optionalArray(const json::object& object, std::string_view key, const std::string& where) {
  const json::value* value = object.if_contains(key);
  if (value == nullptr) return nullptr;
  if (!value->is_array()) fail(where + ": \"" + std::string(key) + "\" must be an array");
  return &value->get_array();
}

// A bundle name becomes a file name on the server and in the package: one plain name only.
void checkPlainName(const std::string& name, const std::string& where) {
  // The colon is refused along with both slashes, so a name cannot carry a drive prefix. Dots
  // inside a name are fine: "ui.main" passes, while "." and ".." do not.
  if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\:") != std::string::npos ||
      name.find('\0') != std::string::npos)
    fail(where + ": \"" + name + "\" is not a plain file name");
}

// A path inside the content folder: relative, no "..", no drive or root.
fs::path checkContentPath(const std::string& text, const std::string& where) {
  const fs::path path(text);
  // A backslash is refused on every platform, so descriptions must separate folders with "/". The
  // empty text needs its own test, because an empty path is relative and has no parts to object
  // to.
  if (text.empty() || path.is_absolute() || path.has_root_name() || text.find('\\') != std::string::npos ||
      text.find('\0') != std::string::npos)
    fail(where + ": \"" + text + "\" must be a relative path inside the content folder");
  // Compares whole parts, not characters: "a..b/c.txt" passes, and "a/../b.txt" is refused even
  // though it would end up inside the folder. This looks at the text only; links are resolved when
  // the file is read.
  for (const auto& part : path)
    if (part == "..") fail(where + ": \"" + text + "\" leaves the content folder");
  return path;
}

bool endsWith(std::string_view text, std::string_view suffix) {
  // The size test must come first: for a text shorter than the suffix the subtraction would wrap
  // around and substr would throw.
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Decides by the end of the lowered name, so "Hero.MAT.JSON" is a Material. A plain "data.json"
// matches none of the endings and fails, because JSON files need the double extension to tell
// their kinds apart.
platform::AssetKind kindOf(const std::string& file, const std::string& where) {
  const std::string lower = platform::lowerAssetPath(file);
  if (endsWith(lower, ".mat.json")) return platform::AssetKind::Material;
  if (endsWith(lower, ".prefab.json")) return platform::AssetKind::ObjectTemplate;
  if (endsWith(lower, ".scene.json")) return platform::AssetKind::Scene;
  if (endsWith(lower, ".txt")) return platform::AssetKind::Text;
  if (endsWith(lower, ".png")) return platform::AssetKind::Texture;
  fail(where + ": \"" + file + "\" has no known asset kind (.txt, .png, .mat.json, .prefab.json, .scene.json)");
}

// Accepts the short form "ui/a.txt" and the long form {"File": "ui/a.txt", "Path": "menu/title"}.
// The first is stored under "ui/a.txt", the second under "menu/title", and both are Text because
// of the file's ending.
AssetSource readAsset(const json::value& value, const std::string& where) {
  std::string file;
  std::optional<std::string> path;
  if (value.is_string()) {
    file = std::string(value.get_string());
  } else if (value.is_object()) {
    const auto& object = value.get_object();
    checkKeys(object, {"File", "Path"}, where);
    file = requireText(object, "File", where);
    // Kept as an optional so that an absent "Path" falls back to the file path, while a present
    // but empty one is refused below.
    if (object.contains("Path")) path = requireText(object, "Path", where);
  } else {
    fail(where + ": an asset is a file path or {\"File\", \"Path\"}");
  }
  const fs::path relative = checkContentPath(file, where);
  if (path && path->empty()) fail(where + ": empty asset path");
  return AssetSource{relative, path.value_or(relative.generic_string()), kindOf(file, where)};
}

BundleDescription readBundle(const json::value& value, const std::string& where) {
  if (!value.is_object()) fail(where + ": a bundle is an object");
  const auto& object = value.get_object();
  checkKeys(object,
            {"BundleName", "Assets", "Dependencies", "Group", "OptionBundle", "ShaderBundle", "InstallBundle"}, where);
  BundleDescription bundle;
  bundle.entry = std::make_shared<Bundle>();
  Bundle& entry = *bundle.entry;
  entry.BundleName = requireText(object, "BundleName", where);
  checkPlainName(*entry.BundleName, where + " BundleName");
  // From here on messages carry the name as well as the position, for example "Bundles[0] (ui)".
  // Before this line the name has not been read and checked, so only the position can be given.
  const std::string at = where + " (" + *entry.BundleName + ")";

  // Created even when the description has no "Assets", so the list is never null for code that
  // walks it. Dependencies below gets the same treatment, and readDescription dereferences it
  // without a test.
  entry.Assets = std::make_shared<std::vector<std::string>>();
  if (const auto* assets = optionalArray(object, "Assets", at)) {
    for (std::size_t i = 0; i < assets->size(); ++i) {
      AssetSource asset = readAsset((*assets)[i], at + " Assets[" + std::to_string(i) + "]");
      // Asset operations look paths up lower-cased; scenes are looked up as their callers write them.
      entry.Assets->push_back(asset.kind == platform::AssetKind::Scene ? asset.path
                                                                       : platform::lowerAssetPath(asset.path));
      // Must follow the push above, which still reads the path. The copy kept here has the
      // description's spelling, and that is what buildBundle hands to the writer.
      bundle.assets.push_back(std::move(asset));
    }
  }
  entry.Dependencies = std::make_shared<std::vector<std::string>>();
  if (const auto* dependencies = optionalArray(object, "Dependencies", at)) {
    for (const auto& name : *dependencies) {
      if (!name.is_string()) fail(at + ": \"Dependencies\" holds bundle names");
      entry.Dependencies->emplace_back(name.get_string());
    }
  }
  if (object.contains("Group")) entry.Group = requireText(object, "Group", at);
  entry.OptionBundle = optionalFlag(object, "OptionBundle", at);
  entry.ShaderBundle = optionalFlag(object, "ShaderBundle", at);
  entry.InstallBundle = optionalFlag(object, "InstallBundle", at);
  return bundle;
}

ModuleDescription readModule(const json::value& value, const std::string& where) {
  if (!value.is_object()) fail(where + ": a module is an object");
  const auto& object = value.get_object();
  checkKeys(object, {"File", "DllName", "IsAot"}, where);
  ModuleDescription module;
  // Only the form of the path is checked here. Whether the file exists and stays inside its folder
  // is found out in prepareModules.
  module.file = checkContentPath(requireText(object, "File", where), where + " File");
  module.dllName = requireText(object, "DllName", where);
  checkPlainName(module.dllName, where + " DllName");
  module.isAot = optionalFlag(object, "IsAot", where);
  return module;
}

ReleaseDescription readDescription(const fs::path& file) {
  const std::string where = file.string();
  std::string text;
  try {
    text = platform::Files::readAllText(file);
  } catch (const std::exception& error) {
    fail(where + ": cannot read the description: " + error.what());
  }
  json::value root;
  try {
    root = json::parse(text);
  } catch (const std::exception& error) {
    fail(where + ": not JSON: " + error.what());
  }
  if (!root.is_object()) fail(where + ": the description is an object");
  const auto& object = root.get_object();
  checkKeys(object, {"Version", "Bundles", "HotfixDlls"}, where);

  ReleaseDescription release;
  release.version = requireText(object, "Version", where);
  // Serves twice: insert() reports a repeated bundle name while reading, and the finished set then
  // answers the dependency check.
  std::set<std::string> names;
  if (const auto* bundles = optionalArray(object, "Bundles", where)) {
    for (std::size_t i = 0; i < bundles->size(); ++i) {
      auto bundle = readBundle((*bundles)[i], where + ": Bundles[" + std::to_string(i) + "]");
      if (!names.insert(*bundle.entry->BundleName).second)
        fail(where + ": bundle \"" + *bundle.entry->BundleName + "\" is listed twice");
      release.bundles.push_back(std::move(bundle));
    }
  }
  // A second pass, run once every name is known, so a bundle may depend on one listed after it.
  for (const auto& bundle : release.bundles)
    for (const auto& dependency : *bundle.entry->Dependencies)
      if (!names.contains(dependency))
        fail(where + ": bundle \"" + *bundle.entry->BundleName + "\" depends on \"" + dependency +
             "\", which the release does not list");
  if (const auto* modules = optionalArray(object, "HotfixDlls", where)) {
    // Makes the list present even if the array is empty. An empty "HotfixDlls" therefore still
    // leads to a module manifest, with no entries, while leaving the key out leads to none.
    release.modules.emplace();
    std::set<std::string> dllNames;
    for (std::size_t i = 0; i < modules->size(); ++i) {
      auto module = readModule((*modules)[i], where + ": HotfixDlls[" + std::to_string(i) + "]");
      if (!dllNames.insert(module.dllName).second) fail(where + ": module \"" + module.dllName + "\" is listed twice");
      release.modules->push_back(std::move(module));
    }
  }
  return release;
}

// The sub-path selects a folder under the server root; it must stay below it.
fs::path checkSubPath(const std::string& sub) {
  // Tested before the general check, so that an empty value gets its own message instead of the
  // one below.
  if (sub.empty()) fail("--sub: the sub-path is empty");
  try {
    return checkContentPath(sub, "--sub");
  } catch (const PublishError&) {
    // Replaces the message from checkContentPath, which speaks of the content folder, with one
    // that fits the server root.
    fail("--sub: \"" + sub + "\" must be a relative path below the server root");
  }
}

// The name becomes a folder in the download path and is compared exactly, so "android" is refused.
void checkPlatform(const std::string& platformName) {
  if (platformName != "Android" && platformName != "IOS" && platformName != "Windows")
    fail("--platform: \"" + platformName + "\" is not one of Android, IOS, Windows");
}

// A file of `root` named by a checked relative path; links must not lead out of `root`.
std::vector<std::byte> readInside(const fs::path& root, const fs::path& relative, const std::string& where) {
  const fs::path file = root / relative;
  std::error_code error;
  // The weak form accepts a path whose end does not exist, so a missing file gets as far as the
  // "is missing" message instead of failing here.
  const fs::path real = fs::weakly_canonical(file, error);
  const fs::path base = fs::weakly_canonical(root, error);
  // The base must be a leading run of the real path, compared part by part. With base
  // /srv/content, a real path /srv/content/a.txt uses up all of the base and passes;
  // /srv/content2/a.txt stops at "content" against "content2" and is refused, which a plain text
  // prefix test would have let through.
  const auto mismatch = std::mismatch(base.begin(), base.end(), real.begin(), real.end());
  if (error || mismatch.first != base.end()) fail(where + ": \"" + relative.generic_string() + "\" leaves its folder");
  if (!fs::is_regular_file(real)) fail(where + ": file \"" + relative.generic_string() + "\" is missing");
  try {
    return platform::Files::readAllBytes(real);
  } catch (const std::exception& e) {
    fail(where + ": cannot read \"" + relative.generic_string() + "\": " + e.what());
  }
}

// Does for assets what readInside does for modules, with messages that speak of assets and the
// content folder. The bytes are read from the resolved path, the same one that was tested.
std::vector<std::byte> readContentFile(const fs::path& content, const AssetSource& asset, const std::string& where) {
  const fs::path file = content / asset.file;
  // A link inside the content folder must not pull in a file from elsewhere.
  std::error_code error;
  const fs::path real = fs::weakly_canonical(file, error);
  const fs::path root = fs::weakly_canonical(content, error);
  const auto mismatch = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
  if (error || mismatch.first != root.end()) fail(where + ": \"" + asset.file.generic_string() + "\" leaves the content folder");
  if (!fs::is_regular_file(real)) fail(where + ": asset file \"" + asset.file.generic_string() + "\" is missing");
  try {
    return platform::Files::readAllBytes(real);
  } catch (const std::exception& e) {
    fail(where + ": cannot read \"" + asset.file.generic_string() + "\": " + e.what());
  }
}

// Assets are added in description order. The hash is taken later over the complete result, so it
// covers everything the writer produces.
std::vector<std::byte> buildBundle(const fs::path& content, const BundleDescription& bundle) {
  const std::string where = "bundle \"" + *bundle.entry->BundleName + "\"";
  platform::BundleWriter writer;
  for (const AssetSource& asset : bundle.assets) {
    std::vector<std::byte> payload = readContentFile(content, asset, where);
    try {
      // Must come before add(), which takes the payload by move. Reading stays outside this try
      // block because its errors already name the file.
      platform::checkPayload(asset.kind, payload);  // the same checks the loader makes
      writer.add(asset.kind, asset.path, std::move(payload));
    } catch (const platform::BundleError& error) {
      fail(where + ": asset \"" + asset.file.generic_string() + "\": " + error.what());
    }
  }
  return writer.bytes();
}

void writeFile(const fs::path& path, const std::vector<std::byte>& bytes) {
  try {
    if (!platform::Files::createFolders(path.parent_path())) fail(path.parent_path().string() + ": cannot create the folder");
    platform::Files::replaceAtomically(path, bytes);
  } catch (const PublishError&) {
    // Lets the folder message from fail() above through unchanged; the handler below would
    // otherwise wrap it in a second "cannot write". writeManifest does the same.
    throw;
  } catch (const std::exception& error) {
    fail(path.string() + ": cannot write: " + error.what());
  }
}

void writeManifest(const fs::path& path, const BundleManifest& manifest) {
  try {
    if (!platform::Files::createFolders(path.parent_path())) fail(path.parent_path().string() + ": cannot create the folder");
    manifest.WriteToFile(path);
  } catch (const PublishError&) {
    throw;
  } catch (const std::exception& error) {
    fail(path.string() + ": cannot write: " + error.what());
  }
}

// The text of "HotfixDllManifest.json": CreateTime, then DllInfos with DllName, DllMd5, IsAot.
std::string moduleManifestText(const std::string& createTime, const std::vector<PublishedModule>& modules) {
  // The object keeps its keys in the order they are inserted, so the order of these assignments is
  // the order in the file.
  json::object manifest;
  manifest["CreateTime"] = createTime;
  json::array infos;
  for (const PublishedModule& module : modules) {
    json::object info;
    info["DllName"] = module.dllName;
    info["DllMd5"] = module.dllMd5;
    info["IsAot"] = module.isAot;
    infos.push_back(std::move(info));
  }
  manifest["DllInfos"] = std::move(infos);
  return json::serialize(manifest);
}

std::string utcNow() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm parts{};
  gmtime_r(&now, &parts);
  // The text is 23 characters plus the terminator, so 32 bytes leave room.
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &parts);
  return text;
}

// The module key from the build settings; it never appears in output or messages.
std::span<const std::uint8_t> moduleKey() {
  // Returns a view of the setting, not a copy. The cast only changes the character type to the one
  // the cipher call takes.
  const std::string_view key = vexil::build::kModuleKey;
  return {reinterpret_cast<const std::uint8_t*>(key.data()), key.size()};
}

// Carries a module from preparation to writing: the published part already holds its hash, size
// and target path, so writeModules has nothing left to work out.
struct PreparedModule {
  PublishedModule published;
  std::vector<std::byte> bytes;  // encrypted
};

// Reads and encrypts every module before anything is written, so a bad module fails the run
// with no output changed.
std::vector<PreparedModule> prepareModules(const PublishOptions& options, const std::vector<ModuleDescription>& modules,
                                           const fs::path& downloadFolder) {
  const fs::path folder = downloadFolder / kModuleFolderName;
  // Without a modules folder of its own, a run takes module files from the content folder, and
  // readInside then guards that folder instead.
  const fs::path source = options.modules.empty() ? options.content : options.modules;
  std::vector<PreparedModule> prepared;
  for (const ModuleDescription& module : modules) {
    const std::string where = "module \"" + module.dllName + "\"";
    const std::vector<std::byte> plain = readInside(source, module.file, where);
    std::vector<std::uint8_t> encrypted;
    try {
      encrypted = platform::Aes::encrypt({reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size()}, moduleKey());
    } catch (const std::exception& error) {
      fail(where + ": cannot encrypt: " + error.what());
    }
    PreparedModule item;
    item.bytes.resize(encrypted.size());
    std::memcpy(item.bytes.data(), encrypted.data(), encrypted.size());
    // Hash and size describe the encrypted bytes, the ones a client downloads, not the plain
    // module. The server path stays empty here because its name is made from the hash just
    // computed.
    item.published = {module.dllName, md5Hex(item.bytes), module.isAot, static_cast<std::int64_t>(item.bytes.size()), {}};
    item.published.serverFile = folder / bundleDownloadName(module.dllName, item.published.dllMd5);
    prepared.push_back(std::move(item));
  }
  return prepared;
}

// Writes the modules, then the module manifest (last, as for bundles).
void writeModules(const PublishOptions& options, std::vector<PreparedModule> prepared, PublishResult& result) {
  for (PreparedModule& item : prepared) {
    writeFile(item.published.serverFile, item.bytes);
    // The move must follow the write, which still needs the path. result.modules has to be
    // complete before the manifest text below is built from it.
    result.modules.push_back(std::move(item.published));
  }
  // A given createTime replaces the clock, which makes the manifest text repeatable for the same
  // modules.
  const std::string text = moduleManifestText(options.createTime.value_or(utcNow()), result.modules);
  result.moduleManifest = result.downloadFolder / kModuleFolderName / kModuleManifestName;
  writeFile(*result.moduleManifest, std::vector<std::byte>(reinterpret_cast<const std::byte*>(text.data()),
                                                           reinterpret_cast<const std::byte*>(text.data()) + text.size()));
}

}  // namespace

// Bundles and modules both get their server names here, so the naming rule lives in
// HashedDownloadName alone. The hash is part of the input and must be known first.
std::string bundleDownloadName(std::string_view bundleName, std::string_view hash) {
  return Patchway::Runtime::HashedDownloadName(bundleName, hash);
}

// Gives 32 lower-case digits for the 16 bytes of an MD5, high half first: a byte 0xAF becomes
// "af".
std::string md5Hex(const std::vector<std::byte>& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1) fail("MD5 failed");
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (unsigned int i = 0; i < length; ++i) {
    text += kHex[digest[i] >> 4];
    text += kHex[digest[i] & 0x0F];
  }
  return text;
}

PublishResult publish(const PublishOptions& options) {
  checkPlatform(options.platform);
  const fs::path sub = checkSubPath(options.sub);
  // The description is itself named by a path inside the content folder and follows the same rules
  // as an asset path.
  const ReleaseDescription release = readDescription(options.content / checkContentPath(options.description, "--description"));

  PublishResult result;
  result.downloadFolder = options.serverRoot / sub / "Bundles" / options.platform;
  result.remoteManifest = std::make_shared<BundleManifest>();
  result.remoteManifest->Version = release.version;
  result.remoteManifest->Bundles.emplace();
  result.installManifest = std::make_shared<BundleManifest>();
  result.installManifest->Version = release.version;
  result.installManifest->Bundles.emplace();
  const fs::path packageBundles = options.package / "Bundles";
  std::vector<PreparedModule> modules;
  // Runs before the first write. The encrypted modules stay in memory until the bundles and their
  // manifests are on disk.
  if (release.modules) modules = prepareModules(options, *release.modules, result.downloadFolder);

  for (const BundleDescription& bundle : release.bundles) {
    // Each bundle is built and written before the next one is read. If a later bundle fails, files
    // already written stay, but neither manifest has been touched yet.
    const std::vector<std::byte> bytes = buildBundle(options.content, bundle);
    Bundle& entry = *bundle.entry;
    // Sets the values on the shared entry, so they must be in place before the manifests are
    // written. The server file name below is made from this hash too.
    entry.Hash = md5Hex(bytes);
    entry.Size = static_cast<std::int64_t>(bytes.size());

    PublishedBundle published{*entry.BundleName, *entry.Hash, entry.Size,
                              result.downloadFolder / bundleDownloadName(*entry.BundleName, *entry.Hash), {}};
    writeFile(published.serverFile, bytes);
    if (entry.InstallBundle) {
      // The package copy keeps the plain bundle name, while the server copy has the name made from
      // the hash. The bytes are the same.
      published.packageFile = packageBundles / *entry.BundleName;
      writeFile(*published.packageFile, bytes);
      result.installManifest->Bundles->push_back(bundle.entry);
    }
    // The remote manifest lists every bundle, including those that ship in the package; the
    // install manifest holds only the ones marked "InstallBundle".
    result.remoteManifest->Bundles->push_back(bundle.entry);
    result.bundles.push_back(std::move(published));
  }
  // Manifests last: a server never lists a bundle whose file is not there yet.
  writeManifest(result.downloadFolder / kRemoteManifestName, *result.remoteManifest);
  // Written even when no bundle is marked for the package, so the package then gets a manifest
  // with an empty list.
  writeManifest(packageBundles / kInstallManifestName, *result.installManifest);

  // Tests the description rather than the prepared list, so an empty "HotfixDlls" still gets its
  // manifest written.
  if (release.modules) writeModules(options, std::move(modules), result);
  return result;
}

}  // namespace Vexil::Publish
