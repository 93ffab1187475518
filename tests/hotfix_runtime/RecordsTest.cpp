// The hot-update and resource records (what construction and Init leave, which collections
// Init replaces and which it empties in place), the file list's JSON form, and the folder copy.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "hotfix/AssetData.h"
#include "hotfix/FileData.h"
#include "hotfix/HotData.h"
#include "hotfix/IPlatform.h"
#include "hotfix/LoginServerXML.h"
#include "platform/json/Json.h"
#include "platform_net/DevServerFixture.h"
#include "support/LogRecorder.h"

namespace {

namespace fs = std::filesystem;
using namespace Vexil;
using namespace Vexil::Resources;

TEST(RecordsTest, FileDataPrintsItsFieldsAndTheListReadsAndWritesItsJson) {
  FileData file;
  file.hash = "9e107d9d";
  file.length = 42;
  // The text has three parts after the colon, split by commas. With filename unset the first part
  // is empty, so the comma directly follows the colon and space.
  EXPECT_EQ(file.toString(), "FileData : , 9e107d9d, 42");  // a null name prints nothing
  file.filename = "Game.Logic.dll.bytes";
  EXPECT_EQ(file.toString(), "FileData : Game.Logic.dll.bytes, 9e107d9d, 42");

  // A new list has no listinfo at all, which is a different state from holding an empty vector.
  FileList list;
  EXPECT_FALSE(list.listinfo);
  list.listinfo = std::vector<FileData>{file};
  const std::string json = platform::serializeJson(platform::JsonCodec<FileList>::write(list));
  // The exact text pins the key names, their order (filename, hash, length) and length as a bare
  // number, so renaming or reordering a key in the codec fails here.
  EXPECT_EQ(json, R"({"listinfo":[{"filename":"Game.Logic.dll.bytes","hash":"9e107d9d","length":42}]})");
  FileList back;
  // The codec fills the object it is given. Reading into a fresh one means whatever is found
  // afterwards came from the JSON.
  platform::JsonCodec<FileList>::read(platform::parseJson(json), back, {});
  ASSERT_TRUE(back.listinfo);
  EXPECT_EQ(back.listinfo->at(0).toString(), file.toString());
}

TEST(RecordsTest, LoginServerXmlInitReplacesTheServerList) {
  LoginServerXML xml;
  EXPECT_FALSE(xml.xml_head);
  EXPECT_EQ(xml.loginserver, nullptr);
  // A non-zero value goes in first, so the 0 checked after Init shows that Init wrote it and not
  // that it was left from construction.
  xml.xml_code = 7;
  xml.loginserver = std::make_shared<std::vector<LoginServerData>>(2);
  // This second owner keeps the old vector alive after Init lets go of it. Its address can then
  // not be reused for the new list, which is what makes the pointer comparison below meaningful.
  const auto held = xml.loginserver;
  xml.Init();
  EXPECT_EQ(xml.xml_code, 0);
  // Init moves xml_head from unset to a fixed text, so an unset xml_head marks a record on which
  // Init has not run.
  EXPECT_EQ(xml.xml_head, "a1");
  EXPECT_EQ(xml.xml_version, 0);
  EXPECT_EQ(xml.xml_testcode, "0");
  EXPECT_EQ(xml.versionCheck, "0.0");
  ASSERT_NE(xml.loginserver, nullptr);
  EXPECT_TRUE(xml.loginserver->empty());
  EXPECT_NE(xml.loginserver, held);
  EXPECT_EQ(held->size(), 2u);  // whoever held the old list still has it
}

TEST(RecordsTest, HotDataInitReplacesItsCollectionsAndKeepsBytesTextAndLoadFailures) {
  // The shared fields as the first use finds them.
  EXPECT_FALSE(HotData::xml.xml_head);
  // These are static members shared by the whole process. The checks hold only while no test that
  // ran earlier has written to them, so a new test that does must put them back.
  EXPECT_EQ(HotData::xml.loginserver, nullptr);
  EXPECT_EQ(HotData::curHot, nullptr);
  EXPECT_TRUE(HotData::JsonList.empty());

  HotData run;
  // The first Init supplies the collections that the next lines write through. The second one,
  // further down, is the call being tested.
  run.Init();
  (*run.remote)["a"] = FileData();
  run.diff->push_back(FileData());
  run.filename = "version.txt";
  run.bytes = std::vector<std::uint8_t>{1, 2, 3};
  run.text = "kept";
  run.load_ab_fail = 2;
  // 1 << 20 is 1048576; like state and filename, it is set away from its reset value so that the
  // later checks can fail.
  run.totalBytes = 1 << 20;
  run.state = 3;
  // Copies the shared pointer, not the map, so the old map and its one entry "a" stay reachable
  // after Init.
  const auto oldRemote = run.remote;
  run.Init();
  EXPECT_TRUE(run.remote->empty());
  // Nothing was ever put in local, so this shows only that Init leaves it present and empty.
  EXPECT_TRUE(run.local->empty());
  EXPECT_TRUE(run.diff->empty());
  // Clearing the map in place would give 0 here and would take the entries away from anyone still
  // holding it.
  EXPECT_EQ(oldRemote->size(), 1u);  // replaced, not emptied
  EXPECT_EQ(run.filename, "");
  EXPECT_EQ(run.version_local, "");
  EXPECT_EQ(run.totalBytes, 0);
  EXPECT_EQ(run.state, 0);
  // Init leaves bytes, text and load_ab_fail alone. Code that runs Init on a used record still
  // sees the earlier download's values in these three unless it resets them itself.
  EXPECT_EQ(run.bytes, (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(run.text, "kept");
  EXPECT_EQ(run.load_ab_fail, 2);
}

TEST(RecordsTest, AssetAndPrefabRecordsInit) {
  AssetData asset;
  // Construction and Init disagree on this flag: false on a new record, true once Init has run. A
  // record that skips Init therefore does not behave like one that was reset.
  EXPECT_FALSE(asset.isUsedDestroy);
  asset.id = 4;
  asset.abname = "common.ab";
  asset.refCount = 2;
  asset.unLoadTime = 30;
  asset.Init();
  EXPECT_TRUE(asset.isUsedDestroy);
  EXPECT_EQ(asset.id, 0);
  EXPECT_EQ(asset.abname, "");
  EXPECT_EQ(asset.assetName, "");
  EXPECT_EQ(asset.request, nullptr);
  EXPECT_FALSE(asset.asset);
  EXPECT_EQ(asset.refCount, 0);
  EXPECT_EQ(asset.unLoadTime, 0);

  PrefabData prefab;
  // As with xml_head, the name is unset after construction and becomes an empty string in Init, so
  // the two states can be told apart.
  EXPECT_FALSE(prefab.abname);
  // The three pointers are copied before anything is changed. Comparing them after Init shows
  // whether the record still points at the same collections.
  const auto parents = prefab.parentList;
  const auto ids = prefab.instanceIDs;
  const auto datas = prefab.userDatas;
  parents->emplace_back();
  prefab.idList->push_back(9);
  ids->insert(11);
  datas->push_back(platform::Value("payload"));
  prefab.userData = platform::Value(5);
  prefab.findid = 3;
  prefab.refCount = 1;
  prefab.Init();
  EXPECT_EQ(prefab.abname, "");
  EXPECT_EQ(prefab.assetName, "");
  EXPECT_EQ(prefab.findid, 0);
  EXPECT_EQ(prefab.refCount, 0);
  // This is the opposite of HotData's Init: the collections stay and lose their contents, so
  // anyone else holding one of them sees it become empty.
  EXPECT_EQ(prefab.parentList, parents);  // the same lists, emptied
  EXPECT_TRUE(parents->empty());
  EXPECT_EQ(prefab.instanceIDs, ids);
  EXPECT_TRUE(ids->empty());
  EXPECT_EQ(prefab.userDatas, datas);
  EXPECT_TRUE(datas->empty());
  // Init does not touch idList or userData, so the 9 and the 5 stored above are still there when
  // the record is used again.
  EXPECT_EQ(*prefab.idList, (std::vector<std::int32_t>{9}));  // kept
  EXPECT_TRUE(prefab.userData == platform::Value(5));
  // Pins the number, so an enumerator inserted before this one, which would shift it, is noticed.
  EXPECT_EQ(static_cast<int>(CallbackType::Unkonwn), 5);
}

// Reads bytes as they are, without newline translation. A file that cannot be opened gives an
// empty string and no error, so a missing copy shows up as a failed comparison with the expected
// text.
std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class CopyFolderTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, and src and tar are derived from root's path, so root
  // has to stay first. Neither folder is created here; each test makes what it needs.
  devtest::TempFolder root;
  fs::path src = root.path() / "src";
  fs::path tar = root.path() / "tar";
};

TEST_F(CopyFolderTest, CopiesFilesAndSubfoldersOverwritingSameNamesAndKeepingOthers) {
  root.write("src/a.txt", "new a");
  root.write("src/sub/deep/b.txt", "b");
  // A folder with no files in it would be lost by a copy that only creates the parents of the
  // files it meets.
  fs::create_directories(src / "empty");
  // The same name exists on both sides with different text, so the check for "new a" proves an
  // overwrite and not a skip.
  root.write("tar/a.txt", "old a");
  root.write("tar/only-in-target.txt", "kept");
  IPlatform::CopyFolder(src, tar);
  EXPECT_EQ(readText(tar / "a.txt"), "new a");
  EXPECT_EQ(readText(tar / "sub/deep/b.txt"), "b");
  EXPECT_TRUE(fs::is_directory(tar / "empty"));
  EXPECT_EQ(readText(tar / "only-in-target.txt"), "kept");
}

TEST_F(CopyFolderTest, FilesAreCopiedBeforeSubfoldersAndAFailureKeepsWhatWasCopied) {
  root.write("src/a.txt", "a");
  root.write("src/m.txt", "m");
  root.write("src/sub/c.txt", "c");
  fs::create_directories(tar / "m.txt");  // a folder where a file must go: that copy fails
  EXPECT_THROW(IPlatform::CopyFolder(src, tar), fs::filesystem_error);
  // The failure at m.txt is not rolled back, so a caller that catches the exception has to expect
  // a partly filled target.
  EXPECT_EQ(readText(tar / "a.txt"), "a");
  // If subfolders went first, or the failed file were skipped, sub would exist here.
  EXPECT_FALSE(fs::exists(tar / "sub"));  // never entered
}

TEST_F(CopyFolderTest, AMissingSourceCopiesNothingAndLogsOnce) {
  // The recorder has to exist before the call, since the line it looks for is written during it.
  testsupport::LogRecorder log;
  IPlatform::CopyFolder(root.path() / "missing", tar);
  EXPECT_FALSE(fs::exists(tar));
  // A missing source is no error: nothing is thrown and the finishing line is still logged.
  // Comparing with a one-element vector makes both zero lines and two lines fail.
  EXPECT_EQ(log.lines(platform::LogLevel::Log, "CopyFolder is finish."),
            std::vector<std::string>{"CopyFolder is finish."});
}

TEST_F(CopyFolderTest, CopiesThatWouldNeverEndAreRefused) {
  root.write("src/a.txt", "a");
  // Into itself or a folder inside itself: refused before anything is made.
  EXPECT_THROW(IPlatform::CopyFolder(src, src), fs::filesystem_error);
  // The target does not exist yet at this point, so the refusal has to work for a path that is not
  // on disk.
  EXPECT_THROW(IPlatform::CopyFolder(src, src / "copy"), fs::filesystem_error);
  EXPECT_FALSE(fs::exists(src / "copy"));

  // A link inside the source that leads back to it.
  fs::create_directories(src / "nested");
  // Followed blindly, the path would grow as nested/loop/nested/loop and so on without end.
  fs::create_directory_symlink(src, src / "nested" / "loop");
  EXPECT_THROW(IPlatform::CopyFolder(src, tar), fs::filesystem_error);
  // a.txt lies at the top level and is copied before nested is entered, so this refusal comes
  // midway, unlike the two above, which leave nothing behind.
  EXPECT_EQ(readText(tar / "a.txt"), "a");  // what came before the loop stays
  EXPECT_FALSE(fs::exists(tar / "nested" / "loop"));
  // With the loop removed, the next refusal can only be caused by the to-target link.
  fs::remove(src / "nested" / "loop");

  // A link inside the source that leads into the target.
  const fs::path other = root.path() / "other";
  // A symbolic link may be made before the folder it names exists; it resolves once the next line
  // creates that folder.
  fs::create_directory_symlink(other, src / "to-target");
  fs::create_directories(other);
  // Entering to-target would mean reading from the same folder the copy is writing into.
  EXPECT_THROW(IPlatform::CopyFolder(src, other), fs::filesystem_error);
  EXPECT_FALSE(fs::exists(other / "to-target"));
}

}  // namespace
