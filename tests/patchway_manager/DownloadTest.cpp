// On-demand downloads: the download name, the wait as routines and blocking callers see it, the
// background write and the persisted manifest, failures (404, cancel, refused names, a folder
// that cannot be made), and many downloads finishing together.
#include <atomic>
#include <thread>

#include "ManagerFixture.h"
#include "patchway/Bundle.h"
#include "patchway/BundleDownloadAsyncOpeation.h"
#include "platform/routine/Routine.h"

namespace {
using namespace mgrtest;

// Neither entry asks for a copy in the package. One name has an extension and the other has none,
// so both forms of the hashed server name are requested.
constexpr const char* kTwoBundles = R"({"Version": "2.0", "Bundles": [
  {"BundleName": "ui_main.ab", "Assets": ["ui/hello.txt"]},
  {"BundleName": "base", "Assets": ["base/note.txt"]}]})";

// SetUp only registers the two asset texts. Each test calls serve itself with an empty local
// manifest, so whatever the persisted manifest lists later was recorded by a download of that
// test.
class DownloadTest : public ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    release.content("ui/hello.txt", "hello");
    release.content("base/note.txt", "note");
  }
  // Hands out the manifest's own entry, not a copy; the test with two writes of one bundle relies
  // on that identity.
  std::shared_ptr<Bundle> remote(const std::string& name) { return release.result().remoteManifest->GetBundleByName(name); }
  // Waits on the operation the way a routine does: the frame loop polls it once per frame.
  bool waitInRoutine(const BundleDownloadAsyncOpeation::Ptr& op) {
    bool ended = false;
    // The operation and the flag are passed as arguments because a coroutine frame keeps its
    // parameters but not the lambda's captures. The lambda is a temporary that is gone after this
    // statement, while the routine resumes in later frames.
    PatchwayX::BeginCoroutine([](BundleDownloadAsyncOpeation::Ptr o, bool& flag) -> platform::Routine {
      co_yield *o;
      // Reached on failure as well as on success: the routine resumes once keepWaiting turns
      // false, so callers check Success themselves.
      flag = true;
    }(op, ended));
    return stepUntil([&] { return ended; });
  }
};

TEST(DownloadName, HashGoesBeforeTheExtension) {
  // The hash goes in before the last dot only: a.b.c with h gives a.b.h.c. Without a dot it is
  // appended after a new one, and a name ending in a dot gets no second dot, so "trailing." gives
  // trailing.h.
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"ui_main.ab", "7c1", "/ui_main.7c1.ab"}, {"base", "h1", "/base.h1"}, {"a.b.c", "h", "/a.b.h.c"},
      {"trailing.", "h", "/trailing.h"}};
  PatchwayXTestAccess::setDownloadURL("http://host/r");
  for (const auto& [name, hash, expected] : cases) {
    Bundle bundle;
    bundle.BundleName = name;
    bundle.Hash = hash;
    EXPECT_EQ(PatchwayX::BundleDownloadUrl(bundle), std::string("http://host/r") + expected) << name;
  }
}

TEST_F(DownloadTest, SuccessfulWaitStoresTheFileAndRecordsTheEntry) {
  serve(kTwoBundles, std::make_shared<BundleManifest>());
  const auto op = PatchwayX::DownloadBundleAsync(remote("ui_main.ab"));
  EXPECT_EQ(op->m_downloadReq->url(), server->url(release.serverPath("ui_main.ab")));
  EXPECT_TRUE(op->keepWaiting());  // sent, not answered yet (or answered and writing)

  ASSERT_TRUE(waitInRoutine(op));
  EXPECT_TRUE(op->Success());
  EXPECT_FALSE(op->Error());
  EXPECT_FALSE(op->keepWaiting());  // stays over: a second poller does not write again
  // The end of the wait covers the background write too, so the files can be read right away
  // without further stepping.
  EXPECT_EQ(PatchwayXTestAccess::pendingWrites(), 0u);
  EXPECT_EQ(readFile(bundleFolder() / "ui_main.ab"), readFile(release.bundle("ui_main.ab").serverFile));

  const auto recorded = persisted();
  ASSERT_TRUE(recorded);
  const auto entry = recorded->GetBundleByName("ui_main.ab");
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->Hash, release.bundle("ui_main.ab").hash);
  EXPECT_EQ(entry->Size, release.bundle("ui_main.ab").size);
  EXPECT_EQ(op->downloadingBytes(), static_cast<std::uint64_t>(release.bundle("ui_main.ab").size));
  // No temporary file is left beside the targets.
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& item : fs::directory_iterator(bundleFolder())) ++files;
  // The two files are the bundle itself and PatchManifest.json.
  EXPECT_EQ(files, 2u);
}

TEST_F(DownloadTest, BlockingDownloadOfAMissingFileFailsAndWritesNothing) {
  serve(kTwoBundles, std::make_shared<BundleManifest>());
  // The pieces join to one JSON object keyed by the server path, {"<path>": {"status": 404}}, so
  // only this bundle fails and the other is still served.
  server->setFaults(R"({")" + release.serverPath("base") + R"(": {"status": 404}})");
  EXPECT_FALSE(PatchwayX::DownloadBundle(remote("base")));
  EXPECT_FALSE(fs::exists(bundleFolder() / "base"));
  // A failed download must not create the manifest either, or the bundle could pass for present.
  EXPECT_FALSE(fs::exists(bundleFolder() / "PatchManifest.json"));

  // The next one succeeds and is the only one recorded.
  EXPECT_TRUE(PatchwayX::DownloadBundle(remote("ui_main.ab")));
  ASSERT_TRUE(persisted());
  EXPECT_EQ(persisted()->Bundles->size(), 1u);
}

TEST_F(DownloadTest, FailedRequestEndsTheWaitWithItsErrorText) {
  serve(kTwoBundles, std::make_shared<BundleManifest>());
  server->setFaults(R"({")" + release.serverPath("base") + R"(": {"status": 404}})");
  const auto op = PatchwayX::DownloadBundleAsync(remote("base"));
  ASSERT_TRUE(waitInRoutine(op));
  EXPECT_FALSE(op->Success());
  ASSERT_TRUE(op->Error());
  EXPECT_NE(op->Error()->find("404"), std::string::npos) << *op->Error();
}

TEST_F(DownloadTest, CancelEndsTheWaitAsAFailure) {
  serve(kTwoBundles, std::make_shared<BundleManifest>());
  // The delay keeps the request unanswered, so Cancel meets a transfer that is still running.
  server->setFaults(R"({")" + release.serverPath("base") + R"(": {"delayMs": 3000}})");
  const auto op = PatchwayX::DownloadBundleAsync(remote("base"));
  EXPECT_TRUE(op->keepWaiting());
  op->Cancel();
  // Cancel ends the operation by itself, before any poll. The text is compared before the next
  // keepWaiting because that poll replaces it.
  EXPECT_TRUE(op->m_isDone);
  EXPECT_EQ(op->Error(), "Canceled");
  EXPECT_FALSE(op->keepWaiting());
  EXPECT_FALSE(op->Success());
  EXPECT_NE(op->Error(), "Canceled");  // the request's own abort text after the poll
  EXPECT_FALSE(fs::exists(bundleFolder() / "base"));
}

TEST_F(DownloadTest, NamesThatLeaveTheFolderAreRefusedWithoutARequest) {
  serve(kTwoBundles, std::make_shared<BundleManifest>());
  // The names cover an empty one, parent steps, both kinds of slash and a drive prefix. The
  // backslash is refused on every platform, even where it is an ordinary file name character.
  for (const char* name : {"", "../escape.ab", "sub/x.ab", "..\\x.ab", "..", "C:x.ab"}) {
    SCOPED_TRACE(name);
    auto bundle = std::make_shared<Bundle>();
    bundle->BundleName = name;
    bundle->Hash = "h";
    const auto op = PatchwayX::DownloadBundleAsync(bundle);
    // The operation is already over when it is returned, so a routine waiting on it would not
    // hang.
    EXPECT_TRUE(op->m_isDone);
    EXPECT_FALSE(op->keepWaiting());
    EXPECT_FALSE(op->Success());
    ASSERT_TRUE(op->Error());
    EXPECT_NE(op->Error()->find("invalid bundle name"), std::string::npos) << *op->Error();
    EXPECT_FALSE(PatchwayX::DownloadBundle(bundle));
  }
  // Here BundleName is never assigned, unlike the empty string in the list above.
  auto unnamed = std::make_shared<Bundle>();
  EXPECT_FALSE(PatchwayX::DownloadBundleAsync(unnamed)->Success());
  EXPECT_TRUE(server->requests().empty());
  EXPECT_FALSE(fs::exists(release.persistent() / "escape.ab"));
  EXPECT_FALSE(fs::exists(bundleFolder()));
}

TEST_F(DownloadTest, AWriteThatCannotMakeTheFolderFailsTheOperation) {
  serve(kTwoBundles, std::make_shared<BundleManifest>());
  // A regular file at the folder's path makes creating the directory fail. The server has no fault
  // set, so the error arises in the write, after a good answer.
  writeFile(bundleFolder(), "a file where the folder should be");
  const auto op = PatchwayX::DownloadBundleAsync(remote("base"));
  ASSERT_TRUE(waitInRoutine(op));
  EXPECT_FALSE(op->Success());
  ASSERT_TRUE(op->Error());
  EXPECT_NE(op->Error()->find("bundle folder"), std::string::npos) << *op->Error();
  // A failed write must leave the pending count as well.
  EXPECT_EQ(PatchwayXTestAccess::pendingWrites(), 0u);
}

TEST_F(DownloadTest, TwoDownloadsFinishingInOneFrameAreBothRecorded) {
  serve(kTwoBundles, std::make_shared<BundleManifest>());
  const auto a = PatchwayX::DownloadBundleAsync(remote("ui_main.ab"));
  const auto b = PatchwayX::DownloadBundleAsync(remote("base"));
  // Both answered before the first poll: their writes start in the same frame.
  ASSERT_TRUE(a->m_downloadReq->waitFor(std::chrono::seconds(10)));
  ASSERT_TRUE(b->m_downloadReq->waitFor(std::chrono::seconds(10)));
  int polls = 0;
  // The single | polls both operations in each pass. With || the second would not be polled while
  // the first still waits, and its write would start later instead of beside the other.
  while (a->keepWaiting() | b->keepWaiting()) {
    // Bounds the loop: with 1 ms of sleep per pass, a stuck write fails the test after roughly ten
    // seconds or more.
    ASSERT_LT(++polls, 10000);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(a->Success() && b->Success());
  const auto recorded = persisted();
  ASSERT_TRUE(recorded);
  EXPECT_TRUE(recorded->GetBundleByName("ui_main.ab"));
  EXPECT_TRUE(recorded->GetBundleByName("base"));
  // The manifest in memory must agree with the file; a write working from a stale list would drop
  // the other entry.
  EXPECT_EQ(PatchwayXTestAccess::localManifest()->Bundles->size(), 2u);
}

// Two downloads of one bundle whose writes run together: the first appends the remote entry
// itself to the local manifest, the second finds that very object. Recording it must not write
// into the remote entry, which the frame thread reads freely (ThreadSanitizer watches this).
TEST_F(DownloadTest, TwoWritesOfOneBundleLeaveTheRemoteEntryUntouched) {
  serve(kTwoBundles, std::make_shared<BundleManifest>());
  const auto entry = remote("base");
  const auto a = PatchwayX::DownloadBundleAsync(entry);
  const auto b = PatchwayX::DownloadBundleAsync(entry);
  ASSERT_TRUE(a->m_downloadReq->waitFor(std::chrono::seconds(10)));
  ASSERT_TRUE(b->m_downloadReq->waitFor(std::chrono::seconds(10)));
  // Taken before the first poll, hence before either write has started.
  const std::int64_t size = entry->Size;
  int polls = 0;
  std::int64_t seen = 0;
  while (a->keepWaiting() | b->keepWaiting()) {
    ASSERT_LT(++polls, 10000);
    // Reads the shared entry while the writes may be running. Summing gives the reads a use, and
    // the check after the loop has no other purpose.
    seen += entry->Size + static_cast<std::int64_t>(entry->Hash->size());  // what a downloader reads
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  EXPECT_GE(seen, 0);
  ASSERT_TRUE(a->Success() && b->Success());
  EXPECT_EQ(entry->Size, size);
  const auto& local = PatchwayXTestAccess::localManifest();
  ASSERT_EQ(local->Bundles->size(), 1u);
  // Compares pointers: the local list holds the remote entry itself, not an equal copy.
  EXPECT_EQ((*local->Bundles)[0], entry);
  ASSERT_TRUE(persisted());
  EXPECT_EQ(persisted()->Bundles->size(), 1u);
}

// Many writers at once, a reader of the persisted manifest beside them: the file always parses,
// and once an operation's wait is over it lists that bundle.
TEST_F(DownloadTest, ManyWritesKeepThePersistedManifestWhole) {
  constexpr int kBundles = 24;
  std::string description = R"({"Version": "3.0", "Bundles": [)";
  for (int i = 0; i < kBundles; ++i) {
    // Each text differs in length and letter, from 2000 bytes of 'a' for bundle 0 to 4231 bytes of
    // 'x' for bundle 23.
    release.content("many/" + std::to_string(i) + ".txt", std::string(static_cast<std::size_t>(2000 + i * 97), static_cast<char>('a' + i % 26)));
    // The comma precedes every entry but the first; for i = 1 this appends ,{"BundleName":
    // "b1.ab", "Assets": ["many/1.txt"]}.
    description += (i ? "," : "") + std::string(R"({"BundleName": "b)") + std::to_string(i) + R"(.ab", "Assets": ["many/)" +
                   std::to_string(i) + R"(.txt"]})";
  }
  serve(description + "]}", std::make_shared<BundleManifest>());

  std::atomic<bool> stop{false};
  std::atomic<int> reads{0};
  std::atomic<int> broken{0};
  std::thread reader([&] {
    while (!stop.load()) {
      const std::string text = readFile(bundleFolder() / "PatchManifest.json");
      if (text.empty()) continue;  // not written yet
      try {
        // A null result counts as broken just like a parse error.
        if (!BundleManifest::FromJson(text)) ++broken;
      } catch (const std::exception&) {
        ++broken;
      }
      ++reads;
    }
  });

  std::vector<BundleDownloadAsyncOpeation::Ptr> ops;
  for (int i = 0; i < kBundles; ++i) ops.push_back(PatchwayX::DownloadBundleAsync(remote("b" + std::to_string(i) + ".ab")));
  // Waits for all answers before the first poll, so the writes start close together and compete
  // for the manifest.
  for (const auto& op : ops) ASSERT_TRUE(op->m_downloadReq->waitFor(std::chrono::seconds(10)));

  std::vector<bool> over(kBundles, false);
  const bool allOver = stepUntil([&] {
    bool all = true;
    for (std::size_t i = 0; i < static_cast<std::size_t>(kBundles); ++i) {
      // An operation already marked over is not polled again, so its manifest check runs once, in
      // the very pass its wait ends.
      if (!over[i] && !ops[i]->keepWaiting()) {
        over[i] = true;
        const auto recorded = persisted();
        EXPECT_TRUE(recorded && recorded->GetBundleByName("b" + std::to_string(i) + ".ab")) << i;
      }
      // No early exit here: every unfinished operation has to be polled in each pass to move on.
      all = all && over[i];
    }
    return all;
  });
  stop = true;
  reader.join();
  ASSERT_TRUE(allOver);
  EXPECT_EQ(broken.load(), 0);
  // Without at least one real read, a broken count of zero would prove nothing.
  EXPECT_GT(reads.load(), 0);
  const auto recorded = persisted();
  ASSERT_TRUE(recorded);
  // Exactly 24 entries: no write lost another's record and none was added twice.
  EXPECT_EQ(recorded->Bundles->size(), static_cast<std::size_t>(kBundles));
  for (const auto& op : ops) EXPECT_TRUE(op->Success());
}

}  // namespace
