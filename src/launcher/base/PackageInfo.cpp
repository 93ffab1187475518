#include "launcher/base/PackageInfo.h"

#include <boost/json/object.hpp>
#include <filesystem>
#include <thread>

#include "platform/io/AppFolders.h"
#include "platform/io/Preferences.h"
#include "platform/net/WebRequest.h"

namespace Game::Package {

template <class Self, class Visit>
void PackageInfo::ForEachField(Self& self, Visit&& visit) {
  visit("PackageID", self.PackageID);
  visit("Group", self.Group);
  visit("WebServer", self.WebServer);
  visit("Platform", self.Platform);
  visit("SplashConfig", self.SplashConfig);
  visit("m_MinSDK", self.m_MinSDK);
  visit("m_targetSDK", self.m_targetSDK);
  visit("Description", self.Description);
  visit("PatchDownloadRoot", self.PatchDownloadRoot);
  visit("UploadMode", self.UploadMode);
  visit("PatchDownloadSub", self.PatchDownloadSub);
  visit("ConfigDownloadRoot", self.ConfigDownloadRoot);
  visit("PackageName", self.PackageName);
  visit("ProductName", self.ProductName);
  visit("Version", self.Version);
  visit("NormalTips", self.NormalTips);
  visit("CopyRightTips", self.CopyRightTips);
  visit("IconPath", self.IconPath);
  visit("HotfixInterface", self.HotfixInterface);
  visit("HotfixInterfaceJson", self.HotfixInterfaceJson);
  visit("PluginFolderPath", self.PluginFolderPath);
  visit("Obsolete", self.Obsolete);
}

namespace {

// A file:// address for a local path; bytes outside the unreserved set are percent-encoded,
// so a '%' or '#' in a folder name reaches the file reader unchanged.
std::string fileUrl(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (const char byte : path) {
    const auto c = static_cast<unsigned char>(byte);
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                 c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 0xF];
    }
  }
  return url;
}

// Reads the file in the app package through a web request, waiting on this thread. The
// request's outcome is not examined: a missing file gives an empty text.
std::string readPackageFile() {
  // An address holds an absolute path; a folder given relative to the working folder is made so.
  const auto folder = std::filesystem::absolute(platform::AppFolders::packageAssetsFolder());
  auto request = platform::WebRequest::get(fileUrl(folder.string() + "/" + PackageInfo::kFileName));
  request->send();
  while (!request->isDone()) std::this_thread::yield();
  return request->text();
}

}  // namespace

std::shared_ptr<PackageInfo> PackageInfo::Create(bool native) {
  std::string text;
  if (!native && platform::Preferences::getInt(kAppleAuditKey, 0) != 1) {
    text = platform::Preferences::getString(kPackageInfoJsonKey, "");
  }
  if (text.empty()) text = readPackageFile();
  if (text.empty()) return nullptr;
  // JSON that is no object (an array, a number, null) is no package record: read leniently it
  // would pass as a record of defaults, so it fails like text that is not JSON.
  const boost::json::value value = platform::parseJson(text);
  if (!value.is_object()) platform::detail::throwJsonKind("a package record (a JSON object)", value);
  auto info = std::make_shared<PackageInfo>();
  platform::JsonCodec<PackageInfo>::read(value, *info, platform::JsonReadContext{});
  return info;
}

std::string PackageInfo::ToJson() const { return platform::toJson(*this, platform::Indent::Pretty); }

}  // namespace Game::Package

void platform::JsonCodec<Game::Package::PackageInfo>::read(const boost::json::value& v,
                                                          Game::Package::PackageInfo& out,
                                                          const JsonReadContext& ctx) {
  const auto* object = v.if_object();
  if (object == nullptr) {
    if (ctx.strict() && !v.is_null()) detail::throwJsonKind("an object", v);
    return;
  }
  Game::Package::PackageInfo::ForEachField(out, [&](const char* key, auto& field) {
    const auto* found = object->if_contains(key);
    if (found == nullptr) return;
    try {
      JsonCodec<std::remove_cvref_t<decltype(field)>>::read(*found, field, ctx);
    } catch (const JsonError& error) {
      throw JsonError(std::string("\"") + key + "\": " + error.what());
    }
  });
}

boost::json::value platform::JsonCodec<Game::Package::PackageInfo>::write(const Game::Package::PackageInfo& in) {
  boost::json::object object;
  Game::Package::PackageInfo::ForEachField(in, [&](const char* key, const auto& field) {
    object.emplace(key, JsonCodec<std::remove_cvref_t<decltype(field)>>::write(field));
  });
  return object;
}
