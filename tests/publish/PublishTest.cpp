// The publisher's output: the download-server layout with hashed names, the remote and the
// in-package manifests, the shipped bundles, refusals of bad descriptions, and the command line.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform_bundles/ReleaseFixture.h"
#include "patchway/BundleManifest.h"

namespace {
using namespace bundletest;
using Patchway::Runtime::BundleManifest;
using Vexil::Publish::bundleDownloadName;
using Vexil::Publish::md5Hex;
using Vexil::Publish::PublishError;

// Reads the file through readFile and copies it as raw bytes, the form in which md5Hex is given a
// file here.
std::vector<std::byte> bytesOf(const std::filesystem::path& file) {
  const std::string text = readFile(file);
  // The vector copies the range before text is destroyed, so the result does not depend on the
  // local string.
  return {reinterpret_cast<const std::byte*>(text.data()), reinterpret_cast<const std::byte*>(text.data()) + text.size()};
}

TEST(PublishLayout, DownloadNamesPutTheHashBeforeTheExtension) {
  // The hash goes in front of the last dot only, so "a.b.c" becomes "a.b.h.c". Any folder part is
  // dropped, a name without a dot gets the hash appended, and a trailing dot is not doubled:
  // "trailing." gives "trailing.h".
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"ui_main.ab", "3f2a", "ui_main.3f2a.ab"}, {"base", "h1", "base.h1"},     {"a.b.c", "h", "a.b.h.c"},
      {"trailing.", "h", "trailing.h"},         {"dir/x.ab", "h", "x.h.ab"}, {"Logic.dll.bytes", "m", "Logic.dll.m.bytes"},
  };
  for (const auto& [name, hash, expected] : cases) EXPECT_EQ(bundleDownloadName(name, hash), expected) << name;
}

TEST(PublishLayout, ServerFolderHoldsTheManifestAndHashedBundles) {
  ReleaseFixture release;
  const auto folder = release.server / "line/test/Bundles/Android";
  EXPECT_EQ(release.result.downloadFolder, folder);

  const auto remote = BundleManifest::FromJson(readFile(folder / "PatchManifest.json"));
  ASSERT_TRUE(remote);
  EXPECT_EQ(remote->ToJson(), readFile(folder / "PatchManifest.json"));  // compact form
  EXPECT_EQ(remote->Version, "1.0.7");
  ASSERT_EQ(remote->Bundles->size(), 2u);

  // Each file is looked up by the name rebuilt from the manifest's own BundleName and Hash, so the
  // test fails if the publisher's file naming and its manifest ever disagree.
  for (const auto& entry : *remote->Bundles) {
    SCOPED_TRACE(*entry->BundleName);
    const auto file = folder / bundleDownloadName(*entry->BundleName, *entry->Hash);
    ASSERT_TRUE(std::filesystem::is_regular_file(file));
    // The hash covers the bundle file exactly as it lies on the server, and Size is that same
    // file's length. Changing the bytes after hashing would break both.
    EXPECT_EQ(md5Hex(bytesOf(file)), entry->Hash);
    EXPECT_EQ(static_cast<std::int64_t>(std::filesystem::file_size(file)), entry->Size);
    // An MD5 digest is 16 bytes, written here as 32 hex digits.
    EXPECT_EQ(entry->Hash->size(), 32u);
  }
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& item : std::filesystem::directory_iterator(folder)) ++files;
  EXPECT_EQ(files, 3u);  // the manifest and two bundles, nothing else

  const auto& main = *remote->GetBundleByName("main.ab");
  // Asset paths lower-cased for asset look-ups; scene paths as their callers write them.
  EXPECT_EQ(*main.Assets, (std::vector<std::string>{"text/hello.txt", "ui/logo.png", "mat/red.mat.json",
                                                    "prefabs/panel.prefab.json", "Scenes/Launch"}));
  EXPECT_TRUE(main.InstallBundle);
  EXPECT_FALSE(main.OptionBundle);
  EXPECT_FALSE(main.Group.has_value());
  const auto& extra = *remote->GetBundleByName("extra");
  // Dependencies hold the plain bundle name, not the hashed download name, so they match what
  // GetBundleByName takes.
  EXPECT_EQ(*extra.Dependencies, std::vector<std::string>{"main.ab"});
  EXPECT_EQ(extra.Group, "extras");
  EXPECT_TRUE(extra.OptionBundle);
  EXPECT_TRUE(std::filesystem::exists(folder / ("extra." + *extra.Hash)));  // no extension
}

TEST(PublishLayout, PackageHoldsTheShippedBundlesAndTheirManifest) {
  ReleaseFixture release;
  const auto installText = readFile(release.package / "Bundles/InstallPatchManifest.json");
  const auto install = BundleManifest::FromJson(installText);
  ASSERT_TRUE(install);
  EXPECT_EQ(install->Version, "1.0.7");
  ASSERT_EQ(install->Bundles->size(), 1u);
  // The size check above is an ASSERT because this line indexes the list: with an empty list the
  // test stops before reaching it.
  const auto& shipped = *(*install->Bundles)[0];
  EXPECT_EQ(shipped.BundleName, "main.ab");
  EXPECT_EQ(shipped.Hash, release.bundle("main.ab").hash);
  // The copy in the package and the hashed file on the server must be the same bytes, so the one
  // Hash in the manifests fits both.
  EXPECT_EQ(readFile(release.packageBundle("main.ab")), readFile(release.bundle("main.ab").serverFile));
  EXPECT_FALSE(std::filesystem::exists(release.packageBundle("extra")));
  // A bundle that is not shipped has an empty packageFile in the result, besides having no file on
  // disk.
  EXPECT_FALSE(release.bundle("extra").packageFile.has_value());
}

TEST(PublishLayout, SameContentGivesTheSameHashes) {
  // Two separate publishes of the fixture's content. Anything that varies between runs, such as a
  // time stamp or an unordered listing written into a bundle, would change a hash and fail here.
  ReleaseFixture first;
  ReleaseFixture second;
  for (const auto& bundle : first.result.bundles) EXPECT_EQ(second.bundle(bundle.bundleName).hash, bundle.hash);
}

// One description that publish must refuse. The message is only a part of the expected error text,
// and the name labels the case in the test output.
struct Refusal {
  const char* name;
  std::string description;
  const char* message;
};

TEST(PublishRefusals, BadDescriptionsFailWithoutWritingAManifest) {
  // The last path case lists ok.txt twice, once plainly and once under the path "OK.TXT". Asset
  // paths are compared lower-cased, so both become "ok.txt" and clash.
  const std::vector<Refusal> cases = {
      {"folder in a bundle name", R"({"Version":"1","Bundles":[{"BundleName":"../x.ab"}]})", "not a plain file name"},
      {"asset outside the content", R"({"Version":"1","Bundles":[{"BundleName":"a","Assets":["../secret.txt"]}]})",
       "leaves the content folder"},
      {"absolute asset path", R"({"Version":"1","Bundles":[{"BundleName":"a","Assets":["/etc/hostname.txt"]}]})",
       "relative path"},
      {"misspelt flag", R"({"Version":"1","Bundles":[{"BundleName":"a","OptionalBundle":true}]})",
       "unknown key \"OptionalBundle\""},
      {"unknown dependency", R"({"Version":"1","Bundles":[{"BundleName":"a","Dependencies":["b"]}]})",
       "depends on \"b\""},
      {"bundle listed twice", R"({"Version":"1","Bundles":[{"BundleName":"a"},{"BundleName":"a"}]})", "listed twice"},
      {"unknown asset kind", R"({"Version":"1","Bundles":[{"BundleName":"a","Assets":["x.gif"]}]})",
       "no known asset kind"},
      {"missing asset file", R"({"Version":"1","Bundles":[{"BundleName":"a","Assets":["none.txt"]}]})", "is missing"},
      {"PNG that does not decode", R"({"Version":"1","Bundles":[{"BundleName":"a","Assets":["bad.png"]}]})",
       "texture"},
      {"material without shader", R"({"Version":"1","Bundles":[{"BundleName":"a","Assets":["m.mat.json"]}]})",
       "shader"},
      {"two paths equal but for case",
       R"({"Version":"1","Bundles":[{"BundleName":"a","Assets":["ok.txt",{"File":"ok.txt","Path":"OK.TXT"}]}]})",
       "duplicate asset path"},
      {"no version", R"({"Bundles":[]})", "\"Version\""},
      {"not JSON", "{", "not JSON"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, so that files left by one publish cannot influence the checks of
    // the next.
    TempFolder root;
    writeFile(root / "content/release.json", c.description);
    // The eight bytes of the PNG signature followed by two bytes that are no image data, so the
    // file looks like a PNG at its start but cannot be decoded.
    writeFile(root / "content/bad.png", std::string("\x89PNG\r\n\x1a\nxx"));
    writeFile(root / "content/m.mat.json", std::string(R"({"passCount": 1})"));
    writeFile(root / "content/ok.txt", std::string("ok"));
    // This file really exists one level above the content folder. The case with "../secret.txt"
    // must therefore be refused for its path, not because the file is missing.
    writeFile(root / "secret.txt", std::string("secret"));
    try {
      Vexil::Publish::publish({root / "content", root / "server", root / "package"});
      // ADD_FAILURE does not leave the test body, so the manifest checks below still run when
      // publish wrongly succeeds. An exception of another type is not caught and fails the test.
      ADD_FAILURE() << "published";
    } catch (const PublishError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
    // Looking for the manifests after the exception also covers a refusal that comes too late,
    // after one of them was written.
    EXPECT_FALSE(std::filesystem::exists(root / "server/vq6_new_test/Bundles/Android/PatchManifest.json"));
    EXPECT_FALSE(std::filesystem::exists(root / "package/Bundles/InstallPatchManifest.json"));
  }
}

TEST(PublishRefusals, SubPathAndPlatformStayInTheirPlace) {
  TempFolder root;
  writeFile(root / "content/release.json", std::string(R"({"Version":"1"})"));
  // Either sub path would lead out of the server root: "../up" climbs above it, and joining an
  // absolute path with the filesystem's slash operator discards the left side entirely.
  EXPECT_THROW(Vexil::Publish::publish({root / "content", root / "server", root / "package", "../up"}), PublishError);
  EXPECT_THROW(Vexil::Publish::publish({root / "content", root / "server", root / "package", "/abs"}), PublishError);
  // The sub path "ok" is harmless, which leaves the platform "Linux" as the reason for the
  // refusal.
  EXPECT_THROW(Vexil::Publish::publish({root / "content", root / "server", root / "package", "ok", "Linux"}),
               PublishError);
  // A sub path of several levels is allowed. It becomes nested folders ahead of Bundles and the
  // platform name: server/a/b/Bundles/IOS.
  const auto result = Vexil::Publish::publish({root / "content", root / "server", root / "package", "a/b", "IOS"});
  EXPECT_TRUE(std::filesystem::exists(root / "server/a/b/Bundles/IOS/PatchManifest.json"));
  // The description has no "Bundles" key at all; that counts as no bundles, and the manifest still
  // writes the empty list.
  EXPECT_EQ(readFile(root / "server/a/b/Bundles/IOS/PatchManifest.json"), R"({"Version":"1","Bundles":[]})");
}

TEST(PublishCommandLine, BuildsTheReleaseAndFailsOnBadInput) {
  TempFolder root;
  writeFile(root / "content/hello.txt", std::string("hi"));
  writeFile(root / "content/release.json",
            std::string(R"({"Version":"2.0","Bundles":[{"BundleName":"b.ab","Assets":["hello.txt"],"InstallBundle":true}]})"));
  const std::string tool = VEXIL_PUBLISH_EXE;
  // std::system hands the line to a shell, so the single quotes keep a folder with spaces together
  // as one argument.
  const std::string ok = tool + " --content '" + (root / "content").string() + "' --server-root '" +
                         (root / "server").string() + "' --package '" + (root / "package").string() +
                         "' --sub rel > /dev/null";
  EXPECT_EQ(std::system(ok.c_str()), 0);
  // No platform is given on the command line, and the output lands under Android.
  EXPECT_TRUE(std::filesystem::exists(root / "server/rel/Bundles/Android/PatchManifest.json"));
  // Inside the package the bundle keeps its plain name; only the server's copy carries the hash.
  EXPECT_TRUE(std::filesystem::exists(root / "package/Bundles/b.ab"));
  const std::string missing = tool + " --content '" + (root / "nowhere").string() + "' --server-root '" +
                              (root / "server").string() + "' --package '" + (root / "package").string() +
                              "' 2> /dev/null";
  // The same tool has just succeeded above, so a non-zero status here comes from the missing
  // content folder and not from a tool that cannot be started.
  EXPECT_NE(std::system(missing.c_str()), 0);
}

}  // namespace
