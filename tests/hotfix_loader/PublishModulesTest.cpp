// The publisher's hot-update side, read the way the loader reads it: the module manifest's
// keys and order, MD5s over the encrypted files, the hashed file names, the module key, and
// refusals of bad module entries.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "LoaderFixture.h"
#include "hotfix/CryptoMgr.h"
#include "platform/crypto/Md5.h"
#include "platform/json/Json.h"

namespace {
using namespace hotfixtest;

TEST(PublishModules, ManifestAndEncryptedFilesAreWhatTheLoaderReads) {
  devtest::TempFolder root;
  const Bytes code = {'c', 'o', 'd', 'e'};
  const Bytes meta(5000, 7);
  writeBytes(root.path() / "mods/code.so", code);
  writeBytes(root.path() / "mods/meta.bin", meta);
  writeText(root.path() / "content/release.json", R"({"Version": "1", "HotfixDlls": [
      {"File": "code.so", "DllName": "Logic.dll.bytes"},
      {"File": "meta.bin", "DllName": "Meta", "IsAot": true}]})");
  Vexil::Publish::PublishOptions options{root.path() / "content", root.path() / "www", root.path() / "pkg", "r", "Android"};
  options.modules = root.path() / "mods";
  options.createTime = "today";
  const auto result = Vexil::Publish::publish(options);

  const fs::path folder = root.path() / "www/r/Bundles/Android/HotfixPatch";
  ASSERT_EQ(result.moduleManifest, folder / "HotfixDllManifest.json");
  const std::string text = readText(folder / "HotfixDllManifest.json");
  const auto manifest = platform::fromJson<ProcedureLoadHotfix::HotDllManifest>(text);
  EXPECT_EQ(manifest.CreateTime, "today");
  ASSERT_EQ(manifest.DllInfos.size(), 2u);
  // Keys in the loader's record order.
  EXPECT_EQ(text.substr(0, text.find("\"DllInfos\"")), R"({"CreateTime":"today",)");
  EXPECT_EQ(boost::json::serialize(boost::json::parse(text).at("DllInfos").at(0)),
            R"({"DllName":"Logic.dll.bytes","DllMd5":")" + manifest.DllInfos[0].DllMd5 + R"(","IsAot":false})");

  const Bytes plains[] = {code, meta};
  for (std::size_t i = 0; i < 2; ++i) {
    const auto& info = manifest.DllInfos[i];
    SCOPED_TRACE(info.DllName);
    EXPECT_EQ(info.IsAot, i == 1);
    const fs::path file = folder / ProcedureLoadHotfix::DllDownloadName(info.DllName, info.DllMd5);
    EXPECT_EQ(result.modules[i].serverFile, file);
    const Bytes stored = readBytes(file);
    EXPECT_EQ(platform::Md5::toHex(platform::Md5::of(stored)), info.DllMd5);
    EXPECT_EQ(stored.size() % 16, 0u);
    const CryptoMgr::Bytes plain = CryptoMgr::AesDecrypt(stored, CryptoMgr::_aesKetByte);
    EXPECT_EQ(Bytes(plain.begin(), plain.end()), plains[i]);
  }
  EXPECT_TRUE(fs::exists(folder / ("Meta." + manifest.DllInfos[1].DllMd5)));  // no extension
}

TEST(PublishModules, BadModuleEntriesFailBeforeAnythingIsWritten) {
  const std::pair<const char*, const char*> cases[] = {
      {R"([{"File": "a.so", "DllName": "../a.dll"}])", "not a plain file name"},
      {R"([{"File": "a.so", "DllName": "a/b.dll"}])", "not a plain file name"},
      {R"([{"File": "../a.so", "DllName": "a.dll"}])", "leaves the content folder"},
      {R"([{"File": "none.so", "DllName": "a.dll"}])", "is missing"},
      {R"([{"File": "a.so", "DllName": "a.dll", "Aot": true}])", "unknown key \"Aot\""},
      {R"([{"File": "a.so", "DllName": "a.dll"}, {"File": "a.so", "DllName": "a.dll"}])", "listed twice"},
  };
  for (const auto& [modulesJson, message] : cases) {
    SCOPED_TRACE(modulesJson);
    devtest::TempFolder root;
    writeText(root.path() / "content/a.so", "module");
    writeText(root.path() / "content/release.json", std::string(R"({"Version": "1", "HotfixDlls": )") + modulesJson + "}");
    try {
      Vexil::Publish::publish({root.path() / "content", root.path() / "www", root.path() / "pkg", "r", "Android"});
      ADD_FAILURE() << "published";
    } catch (const Vexil::Publish::PublishError& error) {
      EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
    }
    EXPECT_FALSE(fs::exists(root.path() / "www/r/Bundles/Android/PatchManifest.json"));
    EXPECT_FALSE(fs::exists(root.path() / "www/r/Bundles/Android/HotfixPatch"));
  }
}

}  // namespace
