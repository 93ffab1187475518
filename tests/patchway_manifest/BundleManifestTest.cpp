// The bundle manifest: its JSON form (keys, order, missing and extra keys, malformed text),
// the name look-up with its cache, UpdateBundleData and CopyFrom, and the atomic write.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "patchway/BundleManifest.h"
#include "platform/json/Json.h"

namespace Patchway::Runtime {
namespace {

// Both lists are present but empty, so tests can push into them directly; in a plain Bundle they
// are null. Group stays absent and the three flags stay false.
std::shared_ptr<Bundle> entry(std::string name, std::string hash, std::int64_t size = 1) {
  auto bundle = std::make_shared<Bundle>();
  bundle->BundleName = std::move(name);
  bundle->Hash = std::move(hash);
  bundle->Size = size;
  bundle->Assets = std::make_shared<std::vector<std::string>>();
  bundle->Dependencies = std::make_shared<std::vector<std::string>>();
  return bundle;
}

TEST(BundleManifestJson, WritesCompactKeysInDeclarationOrder) {
  BundleManifest manifest;
  manifest.Version = "1.2.3";
  auto b = entry("ui_main.ab", "3f2a", 1234);
  b->Assets->push_back("ui/logo.png");
  b->Dependencies->push_back("base.ab");
  b->Group = "extra";
  b->OptionBundle = true;
  b->InstallBundle = true;
  manifest.Bundles.emplace().push_back(b);
  // Comparing the whole text fixes the key order, the lack of spaces and the writing of false
  // flags: ShaderBundle was not set above, yet its key appears.
  EXPECT_EQ(manifest.ToJson(),
            R"({"Version":"1.2.3","Bundles":[{"BundleName":"ui_main.ab","Assets":["ui/logo.png"],)"
            R"("Dependencies":["base.ab"],"Hash":"3f2a","Size":1234,"Group":"extra","OptionBundle":true,)"
            R"("ShaderBundle":false,"InstallBundle":true}]})");
}

TEST(BundleManifestJson, RoundTripKeepsEveryFieldAndDuplicates) {
  BundleManifest manifest;
  manifest.Version = "7";
  auto first = entry("a.ab", "h1", 10);
  first->Assets->assign({"x/one.txt", "x/two.png"});
  first->Dependencies->assign({"b.ab"});
  first->Group = "";
  first->ShaderBundle = true;
  // 9007199254740993 is 2^53 + 1. Read through a double it would become 9007199254740992, so sizes
  // have to stay integers all the way.
  auto second = entry("a.ab", "h2", 9007199254740993);  // beyond a double's exact range
  manifest.Bundles.emplace() = {first, second};

  const std::string text = manifest.ToJson();
  const auto read = BundleManifest::FromJson(text);
  ASSERT_TRUE(read);
  // Writing the parsed manifest again and comparing texts covers every field and the order of
  // entries in one check; the lines below pin the cases where equal text is not proof enough.
  EXPECT_EQ(read->ToJson(), text);
  ASSERT_EQ(read->Bundles->size(), 2u);
  const Bundle& a = *(*read->Bundles)[0];
  EXPECT_EQ(a.Assets->size(), 2u);
  EXPECT_EQ(a.Group, std::optional<std::string>(""));  // present but empty stays a group name
  EXPECT_TRUE(a.ShaderBundle);
  EXPECT_EQ((*read->Bundles)[1]->Size, 9007199254740993);
  EXPECT_EQ(read->GetBundleByName("a.ab")->Hash, "h2");  // the later entry wins the look-up
}

// The manifest's own text is parsed and written again by the platform's JSON code, and both texts
// must match byte for byte. Any difference in escaping, number form or null handling shows up
// here.
TEST(BundleManifestJson, WritesWhatTheEngineSerialiserWrites) {
  BundleManifest manifest;  // absent version and lists, and texts that need escaping
  auto odd = std::make_shared<Bundle>();
  odd->BundleName = "q\"uote\\back/slash\n\t\x01\x1f \xE4\xB8\xAD";
  odd->Size = -1;
  odd->Group = "";
  manifest.Bundles.emplace() = {odd, entry("plain.ab", "h")};
  const std::string text = manifest.ToJson();
  EXPECT_EQ(text, platform::serializeJson(platform::parseJson(text), platform::Indent::Compact));
  const auto read = BundleManifest::FromJson(text);
  EXPECT_EQ((*read->Bundles)[0]->BundleName, odd->BundleName);
  // A list that was null when written comes back as null and not as an empty list, so readers must
  // check the pointer before using it.
  EXPECT_FALSE((*read->Bundles)[0]->Assets);
  EXPECT_EQ(BundleManifest().ToJson(), R"({"Version":null,"Bundles":null})");
}

// Empty text returns null where malformed text throws. ManagerFixture.h relies on this: readFile
// gives an empty string for a file it cannot open, and serve then falls back to an empty manifest.
TEST(BundleManifestJson, EmptyTextGivesNoManifest) { EXPECT_EQ(BundleManifest::FromJson(""), nullptr); }

// Absent keys leave optional fields without a value, Size at 0 and the flags false, while unknown
// keys are skipped at both the manifest and the bundle level.
TEST(BundleManifestJson, MissingKeysKeepDefaultsAndExtraKeysAreIgnored) {
  const auto manifest = BundleManifest::FromJson(R"({"Bundles":[{"BundleName":"a.ab","Extra":5}],"Other":[1]})");
  ASSERT_TRUE(manifest);
  EXPECT_FALSE(manifest->Version.has_value());
  ASSERT_EQ(manifest->Bundles->size(), 1u);
  const Bundle& a = *(*manifest->Bundles)[0];
  EXPECT_EQ(a.BundleName, "a.ab");
  EXPECT_FALSE(a.Hash.has_value());
  EXPECT_FALSE(a.Group.has_value());
  EXPECT_EQ(a.Size, 0);
  EXPECT_FALSE(a.OptionBundle || a.ShaderBundle || a.InstallBundle);

  const auto bare = BundleManifest::FromJson("{}");
  ASSERT_TRUE(bare);
  EXPECT_FALSE(bare->Bundles.has_value());
  // With no list at all the look-up still answers null, so callers need not test Bundles first.
  EXPECT_EQ(bare->GetBundleByName("a.ab"), nullptr);
}

// Two kinds of input are covered: text that is not JSON, such as a trailing comma, and valid JSON
// of the wrong shape, such as a number or a string where the list belongs. Both raise the same
// JsonError, so one catch handles either.
TEST(BundleManifestJson, MalformedTextRaises) {
  for (const char* text : {"{", "not json", R"({"Version":"1",})", "{\"Bundles\":[{]}", "[]", "5",
                           R"({"Bundles":"x"})", R"({"Bundles":{}})", R"({"Bundles":3})"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(BundleManifest::FromJson(text), platform::JsonError);
  }
}

TEST(BundleManifestLookup, CacheIsBuiltOnceFromTheList) {
  BundleManifest manifest;
  manifest.Bundles.emplace() = {entry("a.ab", "h1"), entry("b.ab", "h2")};
  // This first look-up builds the cache from the two entries present. The order matters: had c.ab
  // been pushed before any look-up, it would have been in the list in time to be found.
  EXPECT_EQ(manifest.GetBundleByName("b.ab")->Hash, "h2");
  EXPECT_EQ(manifest.GetBundleByName("A.AB"), nullptr);  // exact, case-sensitive
  // Added behind the cache's back: not found, as the cache is never rebuilt.
  manifest.Bundles->push_back(entry("c.ab", "h3"));
  EXPECT_EQ(manifest.GetBundleByName("c.ab"), nullptr);
}

TEST(BundleManifestUpdate, NewNameAppendsThatObjectAndSameNameCopiesIntoIt) {
  BundleManifest manifest;
  manifest.Bundles.emplace() = {entry("a.ab", "h1")};
  auto added = entry("b.ab", "h2", 20);
  manifest.UpdateBundleData(added);
  ASSERT_EQ(manifest.Bundles->size(), 2u);
  // The manifest holds the caller's own object, so changes the caller makes to it later also
  // change the manifest.
  EXPECT_EQ((*manifest.Bundles)[1], added);  // the very object, not a copy
  EXPECT_EQ(manifest.GetBundleByName("b.ab"), added);

  auto newer = entry("b.ab", "h3", 30);
  newer->Assets->push_back("p/q.txt");
  // The name b.ab exists, so the list stays at two entries and the values are copied into the
  // earlier object: h2 becomes h3 and 20 becomes 30. Anyone holding that pointer sees the new
  // values.
  manifest.UpdateBundleData(newer);
  ASSERT_EQ(manifest.Bundles->size(), 2u);
  EXPECT_EQ((*manifest.Bundles)[1], added);  // keeps its place
  EXPECT_EQ(added->Hash, "h3");
  EXPECT_EQ(added->Size, 30);
  EXPECT_EQ(added->Assets, newer->Assets);  // lists shared by reference
}

TEST(BundleManifestUpdate, EntriesWithoutANameStayInTheListButCannotBeFound) {
  const auto manifest = BundleManifest::FromJson(R"({"Bundles":[{"Hash":"x"},{"BundleName":"a.ab"}]})");
  // The nameless entry keeps index 0 in the list, and the look-up still reaches a.ab at index 1.
  EXPECT_EQ(manifest->GetBundleByName("a.ab"), (*manifest->Bundles)[1]);
  // A missing name is not treated as an empty one, so asking for an empty name does not return the
  // first entry.
  EXPECT_EQ(manifest->GetBundleByName(""), nullptr);
  auto nameless = std::make_shared<Bundle>();
  // Without a name there is no entry to match, so the object is appended and the list grows from
  // two to three.
  manifest->UpdateBundleData(nameless);
  EXPECT_EQ(manifest->Bundles->size(), 3u);
  EXPECT_EQ(manifest->Bundles->back(), nameless);
}

TEST(BundleManifestUpdate, ManifestWithoutListGetsOneEntry) {
  BundleManifest manifest;
  // The list is absent at this point, so the update has to create it before appending.
  manifest.UpdateBundleData(entry("a.ab", "h1", 5));
  ASSERT_TRUE(manifest.Bundles.has_value());
  const auto read = BundleManifest::FromJson(manifest.ToJson());
  ASSERT_EQ(read->Bundles->size(), 1u);
  EXPECT_EQ((*read->Bundles)[0]->BundleName, "a.ab");
}

TEST(BundleCopyFrom, CopiesAllFieldsAndSharesLists) {
  auto source = entry("a.ab", "h", 3);
  source->Group = "g";
  // The flags are false by default, so all three are raised to make a flag left out of the copy
  // visible.
  source->OptionBundle = source->ShaderBundle = source->InstallBundle = true;
  Bundle target;
  target.CopyFrom(*source);
  EXPECT_EQ(target.BundleName, "a.ab");
  EXPECT_EQ(target.Hash, "h");
  EXPECT_EQ(target.Size, 3);
  EXPECT_EQ(target.Group, "g");
  EXPECT_TRUE(target.OptionBundle && target.ShaderBundle && target.InstallBundle);
  // The push comes after the copy and goes through the source, yet the target's list grows to 1.
  // Code that wants separate lists must assign a new one.
  source->Assets->push_back("shared.txt");
  EXPECT_EQ(target.Assets->size(), 1u);
}

TEST(BundleManifestFile, WriteReplacesTheWholeFile) {
  // The process id in the folder name keeps test runs going on at the same time apart, which the
  // file count below depends on.
  const auto folder = std::filesystem::temp_directory_path() / ("manifest-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const auto file = folder / "PatchManifest.json";
  { std::ofstream(file) << std::string(4096, 'x'); }
  BundleManifest manifest;
  manifest.Version = "2";
  // The file already holds 4096 characters, far more than the new text. Overwriting without
  // dropping the old content would leave its tail behind and fail the comparison.
  manifest.WriteToFile(file);
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), manifest.ToJson());
  std::size_t files = 0;
  // Counting entries catches a leftover temporary file whatever its name is.
  for ([[maybe_unused]] const auto& item : std::filesystem::directory_iterator(folder)) ++files;
  EXPECT_EQ(files, 1u);  // no temporary left behind
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace Patchway::Runtime
