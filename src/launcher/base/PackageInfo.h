// PackageInfo: the package configuration record (web server, download location, channel
// interface, splash steps) and its two sources: the file "PackageInfo.json" in the app
// package's read-only assets folder, or the server's copy kept in the preference
// "PackageInfoJson" (outside store-audit mode, "AppleAudit" != 1).
//
// JSON form: one object, keys = field names in declaration order (the two private SDK levels
// included); texts as strings (absent = null), enumerations as numbers.
#pragma once

#include <boost/json/value.hpp>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "launcher/base/SplashProcedureConfig.h"
#include "platform/json/Json.h"

namespace Game::Package {

class PackageInfo {
 public:
  enum class EnumUploadMode : std::int32_t { Direct = 0, Pending = 1 };

  // Preference keys.
  static constexpr const char* kPackageInfoJsonKey = "PackageInfoJson";
  static constexpr const char* kAppleAuditKey = "AppleAudit";
  // The file in the app package's read-only assets folder.
  static constexpr const char* kFileName = "PackageInfo.json";

  std::int32_t PackageID = 0;
  std::optional<std::string> Group;
  std::optional<std::string> WebServer;
  std::int32_t Platform = 0;  // the engine's run-time platform code
  std::optional<std::vector<Splash::SplashProcedureConfig>> SplashConfig;

 private:
  std::int32_t m_MinSDK = 22;
  std::int32_t m_targetSDK = 0;

 public:
  std::optional<std::string> Description;
  std::optional<std::string> PatchDownloadRoot;
  EnumUploadMode UploadMode = EnumUploadMode::Direct;
  std::optional<std::string> PatchDownloadSub;
  std::optional<std::string> ConfigDownloadRoot = std::string("Vireo3_Config_Root");
  std::optional<std::string> PackageName;
  std::optional<std::string> ProductName;
  std::optional<std::string> Version;
  std::optional<std::string> NormalTips = std::string(kDefaultNormalTips);
  std::optional<std::string> CopyRightTips;
  std::optional<std::string> IconPath;
  std::optional<std::string> HotfixInterface;
  std::optional<std::string> HotfixInterfaceJson;
  std::optional<std::string> PluginFolderPath;
  bool Obsolete = false;

  // A new record: native true reads the file in the app package (blocking the caller until
  // it is read); false reads the stored server copy unless audit mode is on or none is stored.
  // Null when the text is empty (a missing or unreadable file). Throws platform::JsonError
  // when the text is not JSON, or JSON that is no object.
  static std::shared_ptr<PackageInfo> Create(bool native = true);

  // True when UploadMode is Pending.
  bool PendingMode() const { return UploadMode == EnumUploadMode::Pending; }
  // The JSON form, indented (one key a line).
  std::string ToJson() const;
  // The text form: the same indented JSON.
  std::string ToString() const { return ToJson(); }

  std::int32_t MinSDK() const { return m_MinSDK; }
  std::int32_t TargetSDK() const { return m_targetSDK; }

  static constexpr const char* kDefaultNormalTips =
      "根据国家新闻出版署发布的<关于未成年人沉迷网络游戏的通知><关于进一步严格管理 "
      "切实防止未成年人沉迷网络游戏的通知>. 所有用户必须用本人身份信息进行实名登记. "
      "未成年人将纳入防沉迷限制.本游戏适合16周岁及以上用户.";

 private:
  friend struct platform::JsonCodec<PackageInfo>;
  // Visits every field with its JSON key, in declaration order.
  template <class Self, class Visit>
  static void ForEachField(Self& self, Visit&& visit);
};

}  // namespace Game::Package

// The record's JSON form: the fields in declaration order, private ones in their place.
template <>
struct platform::JsonCodec<Game::Package::PackageInfo> {
  static void read(const boost::json::value& v, Game::Package::PackageInfo& out, const JsonReadContext& ctx);
  static boost::json::value write(const Game::Package::PackageInfo& in);
};
