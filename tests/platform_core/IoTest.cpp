/*
 * Exercises preferences, file access, resource loading, settings assets and application services
 * against real files under the fixture's folder. Tests write their inputs into the "persistent"
 * and "resources" subfolders or folders of their own, call the static services, and check both
 * what comes back and what the log records. Those services keep state between calls, so order
 * matters: preferences are closed before another file is opened, and an asset stays loaded until
 * something unloads it. The checks on contained names and on temporary-file names work on plain
 * strings.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "EngineFixture.h"
#include "platform/core/Application.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Texture.h"
#include "platform/io/Files.h"
#include "platform/io/Preferences.h"
#include "platform/io/Resources.h"
#include "platform/types/TypeRegistry.h"

namespace platform::test {
namespace {

class IoTest : public EngineTest {
 protected:
  // A derived destructor runs before its base, so the store is closed while the members of
  // EngineTest, the folder among them, still exist.
  ~IoTest() override { Preferences::close(); }
};

TEST_F(IoTest, PreferencesPersistAcrossReopen) {
  const auto file = folder.path() / "persistent" / "Preferences.sqlite";
  Preferences::open(file);
  Preferences::setInt("count", 42);
  Preferences::setFloat("volume", 0.75f);
  Preferences::setString("PackageInfoJson", "{\"a\":\"中文\"}");
  Preferences::setString("gone", "x");
  Preferences::deleteKey("gone");
  // Closing and reopening the same path means the reads below depend on what was stored, not on
  // the session that wrote it.
  Preferences::close();

  Preferences::open(file);
  EXPECT_EQ(Preferences::getInt("count", 0), 42);
  // 0.75 is exact in binary, so plain equality holds; a value such as 0.1 would also test how the
  // store converts floats.
  EXPECT_EQ(Preferences::getFloat("volume", 0), 0.75f);
  EXPECT_EQ(Preferences::getString("PackageInfoJson"), "{\"a\":\"中文\"}");
  EXPECT_FALSE(Preferences::hasKey("gone"));
  EXPECT_EQ(Preferences::getString("gone", "def"), "def");
  // Another kind under the key gives the default.
  EXPECT_EQ(Preferences::getString("count", "def"), "def");
  EXPECT_EQ(Preferences::getInt("PackageInfoJson", -1), -1);
  // Writing text under a key that held an int replaces both value and kind. The old 42 is gone,
  // and getInt falls back to the -1 passed in.
  Preferences::setString("count", "now text");
  EXPECT_EQ(Preferences::getInt("count", -1), -1);
  Preferences::deleteAll();
  EXPECT_FALSE(Preferences::hasKey("volume"));
}

TEST_F(IoTest, DefaultPreferencesLiveInThePersistentFolder) {
  Preferences::close();
  // No open() comes before this write. After a close, the first use has to open the default store
  // by itself, which path() then reports.
  Preferences::setInt("k", 1);
  EXPECT_EQ(Preferences::path(), folder.path() / "persistent" / "Preferences.sqlite");
  EXPECT_TRUE(Files::fileExists(Preferences::path()));
}

TEST_F(IoTest, FilesReadWriteListAndFail) {
  const auto dir = folder.path() / "dir" / "sub";
  EXPECT_TRUE(Files::createFolders(dir));
  Files::writeAllText(dir / "one.bin", "1");
  // The listing below expects exactly two files, so the atomic replace must also leave no
  // temporary behind in the folder.
  Files::replaceAtomically(dir / "two.bin", std::string("22"));
  Files::createFolders(dir / "nested");
  auto listed = Files::listFiles(dir);
  // Sorted because no listing order is assumed; "one.bin" then comes before "two.bin". The size of
  // 2 also shows that the subfolder "nested" is not listed as a file.
  std::sort(listed.begin(), listed.end());
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].filename(), "one.bin");
  EXPECT_EQ(Files::readAllBytes(listed[1]).size(), 2u);
  EXPECT_TRUE(Files::listFiles(folder.path() / "missing").empty());
  EXPECT_THROW(Files::readAllBytes(folder.path() / "missing.bin"), FileError);
  // A folder is an error for a read, not an empty file. Listing a missing folder, in contrast,
  // gives an empty list.
  EXPECT_THROW(Files::readAllBytes(dir), FileError);
  EXPECT_TRUE(Files::remove(dir / "one.bin"));
  EXPECT_FALSE(Files::fileExists(dir / "one.bin"));

  auto read = Files::readAllBytesAsync(dir / "two.bin");
  EXPECT_EQ(read->result().size(), 2u);  // taking the result waits for it
  auto write = Files::writeAllBytesAsync(dir / "three.bin", Bytes(3, std::byte{7}));
  // After wait(), failed() tells the outcome of a write without throwing.
  write->wait();
  EXPECT_FALSE(write->failed());
  EXPECT_EQ(Files::readAllBytes(dir / "three.bin"), Bytes(3, std::byte{7}));
  // The call itself does not throw for a missing file. The error is kept in the operation and
  // comes out when result() is taken.
  auto missing = Files::readAllBytesAsync(dir / "none");
  EXPECT_THROW(missing->result(), FileError);
}

// A pid no process has: a child that has ended and been reaped.
pid_t endedProcess() {
  const pid_t child = ::fork();
  // _exit ends the child without running the exit handlers or flushing the stdio buffers it
  // inherited from the test process. The parent must then reap it, because an ended child keeps
  // its pid until it is waited for.
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

TEST_F(IoTest, WritersTemporariesAreKnownByNameAndSweptOnceTheirWriterHasEnded) {
  // An accepted name is a dot, a file name, ".tmp-", the writer's pid in digits, a dash and a
  // non-empty suffix: ".b.ab.tmp-9-f17" gives 9. Refused are a missing leading dot, an empty or
  // mixed pid ("--4", "12x"), an empty suffix, no file name before ".tmp-", and the ten-digit pid
  // 1234567890, even though it would fit in a 32-bit int.
  const std::pair<const char*, std::optional<int>> names[] = {
      {".m.dll.tmp-123-4", 123}, {".b.ab.tmp-9-f17", 9}, {"m.dll.tmp-123-4", std::nullopt},
      {".m.dll.tmp--4", std::nullopt}, {".m.dll.tmp-12x-4", std::nullopt}, {".m.dll.tmp-123-", std::nullopt},
      {".tmp-1-2", std::nullopt}, {"notes.txt", std::nullopt}, {".m.dll.tmp-1234567890-1", std::nullopt},
  };
  for (const auto& [name, owner] : names) EXPECT_EQ(Files::temporaryOwner(name), owner) << name;

  const auto dir = folder.path() / "modules";
  Files::createFolders(dir);
  const std::string gone = "." + std::string("m.dll.tmp-") + std::to_string(endedProcess()) + "-1";
  const std::string mine = ".m.dll.tmp-" + std::to_string(::getpid()) + "-2";  // a write under way
  for (const std::string& name : {gone, mine, std::string("m.dll"), std::string("notes.txt")}) {
    Files::writeAllText(dir / name, "x");
  }
  // Of the four files just one goes. The pid in `mine` is this running process, and the last two
  // names do not have the form of a temporary.
  EXPECT_EQ(Files::removeLeftoverTemporaries(dir), 1u);
  EXPECT_FALSE(Files::fileExists(dir / gone));
  for (const std::string& name : {mine, std::string("m.dll"), std::string("notes.txt")}) {
    EXPECT_TRUE(Files::fileExists(dir / name)) << name;
  }
}

TEST(AppFoldersTest, ContainedNamesStayInTheirFolder) {
  // A name is split at slashes and refused if a part is empty, "." or "..", so "a//b" and "a/"
  // fail while "..." is an ordinary name. A leading slash, a backslash and a drive prefix are
  // refused too. "a/../b" fails although it would resolve to a place inside the folder.
  const std::pair<const char*, bool> cases[] = {
      {"SplashRes/logo", true}, {"a.b/c_d", true},   {"", false},     {"/etc/passwd", false}, {"../x", false},
      {"a/../b", false},        {"a//b", false},     {"a/", false},   {"./a", false},         {"C:/x", false},
      {"a\\b", false},          {"..", false},       {"...", true},
  };
  for (const auto& [name, ok] : cases) EXPECT_EQ(AppFolders::isContained(name), ok) << name;
}

TEST_F(IoTest, ResourcesLoadImagesTextAndTemplatesByName) {
  Texture source("logo", 3, 2);
  // The pixel is the far corner of a 3 by 2 image and its four bytes all differ, so a flipped row,
  // swapped axes or a changed channel order would show in the comparison below.
  source.setPixel(2, 1, 0x11223344u);
  Files::createFolders(folder.path() / "resources" / "SplashRes");
  Files::writeAllBytes(folder.path() / "resources" / "SplashRes" / "logo.png", source.encodePng());
  Files::writeAllText(folder.path() / "resources" / "notes.txt", "hello");
  // Names passed to load() carry no file extension. The .png, .txt and .json files are found by
  // base name and the type asked for.
  Files::writeAllText(folder.path() / "resources" / "Root.json", R"({"name": "Root"})");
  Files::writeAllText(folder.path() / "resources" / "broken.png", "not a png");

  auto* sprite = Resources::load<Sprite>("SplashRes/logo");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->name(), "logo");
  ASSERT_NE(sprite->texture(), nullptr);
  EXPECT_EQ(sprite->texture()->width(), 3);
  EXPECT_EQ(sprite->texture()->height(), 2);
  EXPECT_EQ(sprite->texture()->pixel(2, 1), 0x11223344u);
  EXPECT_EQ(Resources::load<Sprite>("SplashRes/logo"), sprite);  // cached
  EXPECT_EQ(Resources::load<TextAsset>("notes")->text(), "hello");
  auto* blueprint = Resources::load<ObjectTemplate>("Root");
  ASSERT_NE(blueprint, nullptr);
  EXPECT_EQ(blueprint->objects().size(), 1u);
  EXPECT_EQ(Resources::load<Sprite>("SplashRes/missing"), nullptr);
  // This path leads back to a file that exists, so the null comes from refusing the ".." and not
  // from a failed lookup.
  EXPECT_EQ(Resources::load<TextAsset>("../resources/notes"), nullptr);
  EXPECT_EQ(Resources::load<Texture>("broken"), nullptr);
  EXPECT_TRUE(log.contains(LogLevel::Error, "Resource 'broken' is not an image"));
}

TEST_F(IoTest, UnloadUnusedFreesOnlyWhatNothingRefersTo) {
  Files::writeAllText(folder.path() / "resources" / "a.txt", "a");
  Files::writeAllText(folder.path() / "resources" / "b.txt", "b");
  Ref<TextAsset> held(Resources::load<TextAsset>("a"));
  Ref<TextAsset> dropped(Resources::load<TextAsset>("b"));
  dropped = Ref<TextAsset>();
  // Dropping the last Ref did not unload "b"; loading it again leaves the count at two assets.
  Ref<TextAsset> watcher(Resources::load<TextAsset>("b"));
  EXPECT_EQ(Resources::loadedCount(), 2u);
  watcher.reset();
  // At this point "a" has a Ref and "b" has none, so one asset is freed and one stays.
  Application::unloadUnusedAssets();
  EXPECT_EQ(Application::unloadUnusedAssetsCount(), 1u);
  EXPECT_EQ(Resources::loadedCount(), 1u);
  EXPECT_TRUE(held);
  // Explicit unloading does not wait for references to go: `held` still refers to the asset and
  // turns empty when it is destroyed.
  Resources::unload(held.get());
  EXPECT_FALSE(held);  // unloading one asset destroys it
  EXPECT_EQ(Resources::loadedCount(), 0u);
}

// The initial values differ from those in the JSON below, which shows whether a field was filled
// or left alone.
struct GameSettings : SettingsAsset {
  std::string DownloadUrl = "http://default";
  int Retries = 1;
};

TEST_F(IoTest, SettingsAssetsFillTheirRegisteredFields) {
  TypeRegistry::shared().add(TypeInfo::of<GameSettings>("Test.GameSettings", {"platform.SettingsAsset"})
                                 .field("DownloadUrl", &GameSettings::DownloadUrl)
                                 .field("Retries", &GameSettings::Retries));
  // Two layouts are accepted: an object with "type" and "fields", as here, and a plain object
  // holding the fields directly, as in Plain.json. DownloadUrl is absent here and keeps its
  // default.
  Files::writeAllText(folder.path() / "resources" / "GameSettings.json",
                      R"({"type": "Test.GameSettings", "fields": {"Retries": 4}})");
  Files::writeAllText(folder.path() / "resources" / "Plain.json", R"({"DownloadUrl": "http://x"})");
  auto* settings = Resources::load<GameSettings>("GameSettings");
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->Retries, 4);
  EXPECT_EQ(settings->DownloadUrl, "http://default");
  EXPECT_EQ(Resources::load<GameSettings>("Plain")->DownloadUrl, "http://x");
}

TEST_F(IoTest, AppServicesRecordWhatTheyDo) {
  Application::openURL("https://example.invalid/page");
  EXPECT_EQ(Application::openedURLs(), (std::vector<std::string>{"https://example.invalid/page"}));
  EXPECT_TRUE(log.contains(LogLevel::Log, "Open URL: https://example.invalid/page"));
  EXPECT_FALSE(Application::isEditor());
  EXPECT_FALSE(Application::version().empty());
  Application::collectGarbage();
  EXPECT_EQ(Application::collectGarbageCount(), 1u);
  // The operation is already done when the call returns, so no frame has to run first.
  EXPECT_TRUE(Application::unloadUnusedAssets()->isDone());
}

}  // namespace
}  // namespace platform::test
