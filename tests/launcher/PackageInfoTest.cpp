// The package configuration: its JSON form (keys in declaration order, the private SDK
// levels in their place), the choice of source in Create, and its failures.
#include "launcher/base/PackageInfo.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <fstream>

#include "launcher/LauncherFixture.h"
#include "platform/io/AppFolders.h"
#include "platform/io/Preferences.h"
#include "platform/json/JsonError.h"

namespace {

using Game::Package::PackageInfo;
using vexil_test::LauncherTest;

TEST(PackageInfoJsonTest, WritesEveryFieldInDeclarationOrderWithItsDefault) {
  PackageInfo info;
  // The output is parsed again so that the key and value checks do not depend on spacing.
  // Boost.JSON objects keep insertion order, so walking the object gives the keys in the order
  // they were written.
  const auto value = boost::json::parse(info.ToJson());
  std::vector<std::string> keys;
  for (const auto& entry : value.as_object()) keys.emplace_back(entry.key());
  EXPECT_EQ(keys, (std::vector<std::string>{
                      "PackageID", "Group", "WebServer", "Platform", "SplashConfig", "m_MinSDK", "m_targetSDK",
                      "Description", "PatchDownloadRoot", "UploadMode", "PatchDownloadSub", "ConfigDownloadRoot",
                      "PackageName", "ProductName", "Version", "NormalTips", "CopyRightTips", "IconPath",
                      "HotfixInterface", "HotfixInterfaceJson", "PluginFolderPath", "Obsolete"}));
  const auto& object = value.as_object();
  EXPECT_EQ(object.at("PackageID"), 0);
  // Fields without a value are written as null and not left out, which is why the key list above
  // is complete even for a new record.
  EXPECT_TRUE(object.at("Group").is_null());
  EXPECT_TRUE(object.at("SplashConfig").is_null());
  EXPECT_EQ(object.at("m_MinSDK"), 22);
  EXPECT_EQ(object.at("m_targetSDK"), 0);
  EXPECT_EQ(object.at("UploadMode"), 0);
  EXPECT_EQ(object.at("ConfigDownloadRoot"), "Vireo3_Config_Root");
  EXPECT_EQ(object.at("NormalTips"), PackageInfo::kDefaultNormalTips);
  EXPECT_EQ(object.at("Obsolete"), false);
  // Indented: one key a line.
  EXPECT_NE(info.ToString().find("\n    \"PackageID\": 0,\n"), std::string::npos);
  EXPECT_EQ(info.ToString(), info.ToJson());
}

TEST(PackageInfoJsonTest, ReadsByNameKeepsDefaultsForMissingKeysAndRoundTrips) {
  PackageInfo info;
  // Reads into an existing record: keys found in the text overwrite its fields, the unknown key is
  // passed over, and fields that are not mentioned, such as m_MinSDK and WebServer, stay as
  // constructed.
  platform::fromJsonInto(R"({"PackageID": 1007, "m_targetSDK": 33, "UploadMode": 1, "Obsolete": true,
                              "Unknown": "ignored",
                              "SplashConfig": [{"ProcedureTypeFullName": "Game.Splash.Splash_Image",
                                                "ProcedureJson": "{\"Duration\":2.0}"}]})",
                         info);
  EXPECT_EQ(info.PackageID, 1007);
  EXPECT_EQ(info.TargetSDK(), 33);
  EXPECT_EQ(info.MinSDK(), 22);
  EXPECT_TRUE(info.PendingMode());
  EXPECT_TRUE(info.Obsolete);
  EXPECT_FALSE(info.WebServer.has_value());
  ASSERT_TRUE(info.SplashConfig.has_value());
  ASSERT_EQ(info.SplashConfig->size(), 1u);
  // ProcedureJson is JSON text carried inside a string. Its quotes are unescaped once, and the
  // content is not parsed any further.
  EXPECT_EQ((*info.SplashConfig)[0].ProcedureJson, "{\"Duration\":2.0}");

  PackageInfo again;
  platform::fromJsonInto(info.ToJson(), again);
  // ToJson covers all the fields, so equal text after a second reading means that none was lost or
  // changed on the way.
  EXPECT_EQ(again.ToJson(), info.ToJson());
  const auto written = boost::json::parse(info.ToJson());
  // On writing, the inner JSON must stay a quoted string; as a nested object it would no longer
  // match the form that was read above.
  EXPECT_TRUE(written.at("SplashConfig").at(0).at("ProcedureJson").is_string());
}

TEST(PackageInfoJsonTest, PendingModeOnlyForUploadModeOne) {
  // The row with 2 shows that the mode is compared with 1 and not merely tested for being
  // non-zero.
  const std::pair<int, bool> cases[] = {{0, false}, {1, true}, {2, false}};
  for (auto [mode, pending] : cases) {
    PackageInfo info;
    info.UploadMode = static_cast<PackageInfo::EnumUploadMode>(mode);
    EXPECT_EQ(info.PendingMode(), pending) << mode;
  }
}

class PackageInfoCreateTest : public LauncherTest {};

TEST_F(PackageInfoCreateTest, ChoosesTheFileOrTheStoredServerCopy) {
  // File and stored copy differ only in PackageID, 1 against 2, so the number in the result names
  // the source that was read.
  writeAsset("PackageInfo.json", R"({"PackageID": 1})");
  const std::string stored = R"({"PackageID": 2})";
  struct Case {
    const char* name;
    bool native;
    std::optional<int> audit;
    std::optional<std::string> copy;
    int expected;
  };
  // The stored copy is used only if native is false, the audit flag is 0 or absent, and the copy
  // is not empty. The third row meets all of this and gives 2; the fifth differs only in its audit
  // flag of 1 and gives 1.
  const Case cases[] = {
      {"native ignores the preferences", true, 0, stored, 1},
      {"native ignores them in audit mode too", true, 1, stored, 1},
      {"server copy outside audit mode", false, 0, stored, 2},
      {"server copy with no audit flag", false, std::nullopt, stored, 2},
      {"audit mode reads the file", false, 1, stored, 1},
      {"no stored copy reads the file", false, 0, std::nullopt, 1},
      {"an empty stored copy reads the file", false, 0, std::string(), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Preferences outlast a loop pass. Without clearing them, a flag or copy from the row before
    // would still be there for rows that leave theirs unset.
    platform::Preferences::deleteAll();
    if (c.audit) platform::Preferences::setInt(PackageInfo::kAppleAuditKey, *c.audit);
    if (c.copy) platform::Preferences::setString(PackageInfo::kPackageInfoJsonKey, *c.copy);
    auto info = PackageInfo::Create(c.native);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->PackageID, c.expected);
  }
}

TEST_F(PackageInfoCreateTest, MissingOrEmptyFileGivesNoRecordAndBadJsonRaises) {
  EXPECT_EQ(PackageInfo::Create(true), nullptr);
  writeAsset("PackageInfo.json", "");
  // An empty file counts the same as a missing one, so callers must expect null; only text that is
  // present but malformed raises an error.
  EXPECT_EQ(PackageInfo::Create(true), nullptr);
  writeAsset("PackageInfo.json", "{\"PackageID\": 1,");
  EXPECT_THROW(PackageInfo::Create(true), platform::JsonError);
  platform::Preferences::setString(PackageInfo::kPackageInfoJsonKey, "not json");
  EXPECT_THROW(PackageInfo::Create(false), platform::JsonError);
}

TEST_F(PackageInfoCreateTest, JsonThatIsNoObjectIsNoRecordFromEitherSource) {
  // All of these are valid JSON, so the error comes from the top-level value not being an object
  // and not from a failed parse.
  for (const char* text : {"[1, 2, 3]", "[]", "\"PackageInfo\"", "1000", "true", "null"}) {
    SCOPED_TRACE(text);
    writeAsset("PackageInfo.json", text);
    EXPECT_THROW(PackageInfo::Create(true), platform::JsonError);
    // The file is made valid again, so the error from the next Create can only come from the
    // stored copy.
    writeAsset("PackageInfo.json", R"({"PackageID": 1})");
    platform::Preferences::setString(PackageInfo::kPackageInfoJsonKey, text);
    EXPECT_THROW(PackageInfo::Create(false), platform::JsonError);
  }
  // Values of the wrong kind inside an object keep their defaults, as with any missing key.
  writeAsset("PackageInfo.json", R"({"PackageID": "1000", "m_MinSDK": [], "Obsolete": 1})");
  // Asking for native matters here, because the loop's last text, "null", is still in the
  // preferences and would raise an error.
  auto info = PackageInfo::Create(true);
  ASSERT_NE(info, nullptr);
  // Nothing is converted: the string "1000" does not become a number, and the 1 given for Obsolete
  // does not become true.
  EXPECT_EQ(info->PackageID, 0);
  EXPECT_EQ(info->MinSDK(), 22);
  EXPECT_FALSE(info->Obsolete);
}

TEST_F(PackageInfoCreateTest, ReadsAFolderWhoseNameNeedsEscapingInAnAddress) {
  // Space, percent sign and hash all have a special role in a URL. Left unescaped, the hash would
  // cut the path off there as a fragment.
  const auto odd = folder / "Pack 100% #1";
  std::filesystem::create_directories(odd);
  std::ofstream(odd / "PackageInfo.json") << R"({"PackageID": 5})";
  platform::AppFolders::setPackageAssetsFolder(odd);
  auto info = PackageInfo::Create(true);
  ASSERT_NE(info, nullptr);
  // The fixture's own Assets folder has no PackageInfo.json in this test, so the 5 can only come
  // from the oddly named folder.
  EXPECT_EQ(info->PackageID, 5);
}

}  // namespace
