// Optional group downloaders: sizes and states at set-up, a download to Complete with progress,
// a failed download, cancel and resume, a bundle another caller is downloading, and the
// byte-size texts.
#include "ManagerFixture.h"
#include "patchway/OptionalBundleDownloader.h"

namespace {
using namespace mgrtest;
using State = OptionalBundleDownloader::EnumDownloadState;

// Group "extras": x (optional) -> base (not optional), y (optional) -> x. Group "done": z, present.
constexpr const char* kRelease = R"({"Version": "7.0", "Bundles": [
  {"BundleName": "base.ab", "Assets": ["base/b.txt"], "InstallBundle": true},
  {"BundleName": "x.ab", "Assets": ["x/x.txt"], "Dependencies": ["base.ab"], "Group": "extras", "OptionBundle": true},
  {"BundleName": "y.ab", "Assets": ["y/y.txt"], "Dependencies": ["x.ab"], "Group": "extras", "OptionBundle": true},
  {"BundleName": "z.ab", "Assets": ["z/z.txt"], "Group": "done", "OptionBundle": true, "InstallBundle": true}
]})";

class GroupDownloaderTest : public ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    release.content("base/b.txt", std::string(3000, 'b'));
    release.content("x/x.txt", std::string(70000, 'x'));
    release.content("y/y.txt", std::string(5000, 'y'));
    release.content("z/z.txt", "z");
    serve(kRelease);
    manager = makeManager();
    extras = manager->GetDownloaderByGroup("extras");
    extras->OnStateChange = [this] { states.push_back(extras->State()); };
  }
  std::uint64_t size(const char* name) const { return static_cast<std::uint64_t>(release.bundle(name).size); }

  std::shared_ptr<BundleManager> manager;
  std::shared_ptr<OptionalBundleDownloader> extras;
  std::vector<State> states;
};

TEST_F(GroupDownloaderTest, SizesAndStatesAtSetUp) {
  ASSERT_TRUE(extras);
  EXPECT_EQ(extras->Group(), "extras");
  // x, y, then their direct dependencies not listed yet: base (not optional); x only once.
  ASSERT_EQ(extras->Entities().size(), 3u);
  EXPECT_EQ(extras->TotalSize(), size("x.ab") + size("y.ab") + size("base.ab"));
  EXPECT_EQ(extras->DownloadedBytes(), size("base.ab"));  // shipped in the package
  EXPECT_EQ(extras->State(), State::Idle);

  const auto done = manager->GetDownloaderByGroup("done");
  ASSERT_TRUE(done);
  EXPECT_EQ(done->State(), State::Complete);
  EXPECT_EQ(done->DownloadedBytes(), done->TotalSize());
  EXPECT_EQ(manager->GetAllOptionBundleDownloader().size(), 2u);
  EXPECT_EQ(manager->GetAllOptionBundleDownloader()[0], extras);
  EXPECT_EQ(manager->GetDownloaderByGroup("none"), nullptr);
}

TEST_F(GroupDownloaderTest, DownloadRunsToCompleteCountingManifestSizes) {
  extras->BeginDownload();
  EXPECT_EQ(states, std::vector<State>{State::Downloading});  // at once
  extras->BeginDownload();                                    // already running: nothing
  std::uint64_t highest = 0;
  ASSERT_TRUE(stepUntil([&] {
    highest = std::max(highest, extras->DownloadedBytes());
    return extras->State() == State::Complete;
  }));
  EXPECT_EQ(states, (std::vector<State>{State::Downloading, State::Complete}));
  EXPECT_EQ(extras->DownloadedBytes(), extras->TotalSize());
  EXPECT_LE(highest, extras->TotalSize());
  for (const char* name : {"x.ab", "y.ab"}) {
    EXPECT_TRUE(manager->GetABEntity(name)->m_isDownloaded) << name;
    EXPECT_EQ(server->requestCount(release.serverPath(name)), 1u) << name;
    EXPECT_TRUE(fs::exists(bundleFolder() / name)) << name;
  }
  extras->BeginDownload();  // Complete is final
  EXPECT_EQ(states.size(), 2u);
}

TEST_F(GroupDownloaderTest, AFailedDownloadReturnsToIdleNamingTheBundle) {
  server->setFaults(R"({")" + release.serverPath("y.ab") + R"(": {"status": 404}})");
  LogCapture log;
  extras->BeginDownload();
  ASSERT_TRUE(stepUntil([&] { return extras->State() == State::Idle; }));
  EXPECT_TRUE(log.contains("下载 AB y.ab 失败 \n "));
  EXPECT_TRUE(manager->GetABEntity("x.ab")->m_isDownloaded);  // finished before stays
  EXPECT_FALSE(manager->GetABEntity("y.ab")->abAsyncDownloader);
  EXPECT_EQ(extras->DownloadedBytes(), size("base.ab") + size("x.ab"));

  server->setFaults("{}");
  extras->BeginDownload();  // resumes after x
  ASSERT_TRUE(stepUntil([&] { return extras->State() == State::Complete; }));
  EXPECT_EQ(server->requestCount(release.serverPath("x.ab")), 1u);
}

TEST_F(GroupDownloaderTest, CancelReturnsToIdleAndASecondStartBeginsAgain) {
  server->setFaults(R"({")" + release.serverPath("x.ab") + R"(": {"delayMs": 1500, "count": 1}})");
  extras->BeginDownload();
  ABEntity* x = manager->GetABEntity("x.ab");
  ASSERT_TRUE(x->abAsyncDownloader);
  const auto cancelled = x->abAsyncDownloader;
  step();
  extras->CancelDownload();
  EXPECT_EQ(extras->State(), State::Idle);
  EXPECT_EQ(cancelled->Error(), "Canceled");
  EXPECT_FALSE(x->abAsyncDownloader);
  extras->CancelDownload();  // not downloading: nothing
  EXPECT_EQ(states, (std::vector<State>{State::Downloading, State::Idle}));

  extras->BeginDownload();
  ASSERT_TRUE(stepUntil([&] { return extras->State() == State::Complete; }));
  EXPECT_TRUE(x->m_isDownloaded);
  EXPECT_EQ(extras->DownloadedBytes(), extras->TotalSize());
}

TEST_F(GroupDownloaderTest, ABundleAnotherCallerDownloadsIsNotFetchedTwice) {
  // A bundle load downloads x; its request has ended and its background write has started,
  // but its wait is not over yet when the group download begins.
  ABEntity* x = manager->GetABEntity("x.ab");
  PatchwayX::BeginCoroutine(x->LoadABAsync());
  const auto running = x->abAsyncDownloader;
  ASSERT_TRUE(running);
  ASSERT_TRUE(running->m_downloadReq->waitFor(std::chrono::seconds(10)));
  EXPECT_TRUE(running->keepWaiting());  // the poll that starts the write
  EXPECT_TRUE(running->m_isDone);
  EXPECT_FALSE(running->IsWaitOver());

  extras->BeginDownload();
  ASSERT_TRUE(stepUntil([&] { return extras->State() == State::Complete; }));
  EXPECT_EQ(server->requestCount(release.serverPath("x.ab")), 1u);
  EXPECT_TRUE(x->m_isDownloaded);
}

TEST(GroupDownloaderText, ByteSizeTexts) {
  const std::pair<std::uint64_t, const char*> cases[] = {
      {0, "0B"}, {1023, "1023B"}, {1024, "1.00KB"}, {1536, "1.50KB"}, {1048575, "1024.00KB"}, {1048576, "1.00MB"},
      {5u * 1048576 + 524288, "5.50MB"}};
  for (const auto& [bytes, text] : cases) EXPECT_EQ(OptionalBundleDownloader::GetByteSizeString(bytes), text) << bytes;
}

}  // namespace
