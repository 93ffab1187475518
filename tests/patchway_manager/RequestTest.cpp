// Asynchronous loads through load requests: completion, failure and stopping, the chain's
// loading flag, instantiation, and entity loads that meet a pending load of the same bundle.
#include "ManagerFixture.h"
#include "patchway/LoadAssetRequest.h"
#include "platform/core/Asset.h"
#include "platform/core/Texture.h"

namespace {
using namespace mgrtest;
using platform::Object;
using platform::SceneObject;
using platform::TextAsset;

// t.ab depends on d.ab and both ship in the package, so loads of t/one.txt and t/two.txt need no
// download. late.ab has no InstallBundle mark and must be fetched from the server before it can
// load.
constexpr const char* kRelease = R"({"Version": "6.0", "Bundles": [
  {"BundleName": "t.ab", "Assets": ["t/one.txt", "t/two.txt"], "Dependencies": ["d.ab"], "InstallBundle": true},
  {"BundleName": "d.ab", "Assets": ["d/dep.txt"], "InstallBundle": true},
  {"BundleName": "u.ab", "Assets": ["u/panel.prefab.json"], "InstallBundle": true},
  {"BundleName": "late.ab", "Assets": ["late/late.txt"]}
]})";

class RequestTest : public ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    release.content("t/one.txt", "one");
    release.content("t/two.txt", "two");
    release.content("d/dep.txt", "dep");
    release.content("u/panel.prefab.json", R"({"name": "Panel"})");
    release.content("late/late.txt", "late");
    // The content files have to exist before this call, because serve publishes the folder;
    // makeManager in turn reads the local manifest and the publish result that serve leaves
    // behind.
    serve(kRelease);
    manager = makeManager();
  }
  std::shared_ptr<BundleManager> manager;
};

TEST_F(RequestTest, AnUnknownPathCompletesOneFrameLaterWithAnError) {
  int completions = 0;
  const auto request = manager->LoadAssetAsync<TextAsset>("no/such.txt");
  request->OnComplete().add([&] { ++completions; });
  // The call itself does not finish the request even though the path is unknown, so a handler
  // attached after the call still hears the completion.
  EXPECT_FALSE(request->IsDone());
  step();
  EXPECT_TRUE(request->IsDone());
  EXPECT_TRUE(request->Error());
  EXPECT_EQ(request->Asset(), nullptr);
  // Three more frames would expose a completion raised a second time; the count has to stay at 1.
  step(3);
  EXPECT_EQ(completions, 1);

  const auto instantiate = manager->InstantiateAsync("no/such.prefab.json");
  instantiate->OnComplete().add([&] { ++completions; });
  EXPECT_FALSE(instantiate->IsDone());
  step();
  EXPECT_TRUE(instantiate->IsDone() && instantiate->Error());
  EXPECT_EQ(completions, 2);

  // The result is a null pointer and not a failed request, so there is nothing to attach a handler
  // to. The path itself is valid: InstantiateAsync takes the same prefab in a later test.
  EXPECT_EQ(manager->LoadAssetAsync<SceneObject>("u/panel.prefab.json"), nullptr);  // refused
}

TEST_F(RequestTest, AnAssetRequestCompletesWithTheTypedAssetAndRaisesHandlersInOrder) {
  std::vector<int> order;
  // The release lists this asset as t/one.txt, so finding it shows that the look-up ignores case.
  const auto request = manager->LoadAssetAsync<TextAsset>("T/One.txt");
  request->OnComplete().add([&] { order.push_back(1); });
  request->OnComplete().add([&] { order.push_back(2); });
  ASSERT_TRUE(stepUntil([&] { return request->IsDone(); }));
  ASSERT_NE(request->Asset(), nullptr);
  EXPECT_EQ(request->Asset()->text(), "one");
  EXPECT_FALSE(request->Error());
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_EQ(manager->GetABEntity("t.ab")->RefCount(request->Asset()), 1);

  // A result destroyed afterwards reads as an error.
  Object::destroy(request->Asset());
  // No frame runs after the destroy, so Error() turns from false to true without the request being
  // stepped again.
  EXPECT_TRUE(request->Error());
}

TEST_F(RequestTest, TheTypedResultIsNothingWhenTheValueIsAnotherType) {
  auto text = std::make_unique<TextAsset>("note", "x");
  // The lambda captures nothing and takes the asset as a parameter. Parameters are copied into the
  // coroutine's frame, while captures would die with this temporary closure before the routine
  // resumes.
  auto routine = [](TextAsset* asset) -> platform::Routine {
    const platform::Ref<Object> value(asset);
    co_yield value;
  }(text.get());
  const auto request = std::make_shared<LoadAssetRequest<platform::Texture>>(std::move(routine));
  // This request is built by hand and not by the manager, so the test has to start it.
  request->Start();
  ASSERT_TRUE(stepUntil([&] { return request->IsDone(); }));
  // A result of the wrong type gives a null Asset() together with a false Error(), so a caller
  // that checks Error() alone would miss it.
  EXPECT_EQ(request->Asset(), nullptr);
  EXPECT_FALSE(request->Error());  // there is a result, only not a texture
}

TEST_F(RequestTest, AnInstantiateRequestWaitsAFrameThenMakesTheInstance) {
  const auto request = manager->InstantiateAsync("U/Panel.prefab.json");
  EXPECT_FALSE(manager->GetABEntity("u.ab")->m_bundle);  // nothing before the first frame
  ASSERT_TRUE(stepUntil([&] { return request->IsDone(); }));
  ASSERT_NE(request->Asset(), nullptr);
  EXPECT_EQ(request->Asset()->name(), "Panel");
  EXPECT_FALSE(request->Error());
  // The chain records instances by source prefab: one source here, whose list holds the object the
  // request returned.
  const auto& recorded = manager->GetLoadChain("u/panel.prefab.json")->m_prefabSrcToInstance;
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(recorded[0].second[0].get(), request->Asset());
}

TEST_F(RequestTest, TwoLoadsOfOneChainRunOneAfterTheOther) {
  const auto first = manager->LoadAssetAsync<TextAsset>("t/one.txt");
  const auto second = manager->LoadAssetAsync<TextAsset>("t/two.txt");
  LoadingChain* chain = manager->GetLoadChain("t/one.txt");
  EXPECT_TRUE(chain->IsLoading());
  ABEntity* t = manager->GetABEntity("t.ab");
  bool secondLoadedWhileFirstRan = false;
  ASSERT_TRUE(stepUntil([&] {
    // A reference counted for t/two.txt while the first request is unfinished would mean the two
    // loads overlapped. The bundle is null until it has loaded, hence the test before loadAsset.
    // stepUntil runs this check before each frame.
    if (!first->IsDone() && t->RefCount(t->m_bundle ? t->m_bundle->loadAsset("t/two.txt") : nullptr) > 0) {
      secondLoadedWhileFirstRan = true;
    }
    return first->IsDone() && second->IsDone();
  }));
  EXPECT_FALSE(secondLoadedWhileFirstRan);
  EXPECT_EQ(second->Asset()->text(), "two");
  EXPECT_FALSE(chain->IsLoading());
}

TEST_F(RequestTest, StoppingARequestAbandonsItsLoadAndReleasesTheChainFlag) {
  int completions = 0;
  const auto request = manager->LoadAssetAsync<TextAsset>("t/one.txt");
  request->OnComplete().add([&] { ++completions; });
  LoadingChain* chain = manager->GetLoadChain("t/one.txt");
  EXPECT_TRUE(chain->IsLoading());
  request->Stop();
  // Loads of one chain take turns on this flag, so a stopped request that left it raised would
  // hold back the next load of the chain.
  EXPECT_FALSE(chain->IsLoading());
  EXPECT_FALSE(request->IsDone());
  EXPECT_FALSE(request->Error());
  // Thirty frames are half a second on the manual clock, room for a load that survived the stop to
  // finish and raise the handler.
  step(30);
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(request->IsDone());

  // A stopped chain loads again for the next request; stopping a done request clears it.
  const auto again = manager->LoadAssetAsync<TextAsset>("t/one.txt");
  ASSERT_TRUE(stepUntil([&] { return again->IsDone(); }));
  ASSERT_NE(again->Asset(), nullptr);
  again->Stop();
  EXPECT_FALSE(again->IsDone());
  EXPECT_EQ(again->Asset(), nullptr);
}

TEST_F(RequestTest, AFailedDownloadEndsTheLoadAndTheRequestNeverCompletes) {
  server->setFaults(R"({")" + release.serverPath("late.ab") + R"(": {"status": 404}})");
  LogCapture log;
  const auto request = manager->LoadAssetAsync<TextAsset>("late/late.txt");
  LoadingChain* chain = manager->GetLoadChain("late/late.txt");
  // The wait is on the chain's flag because the request does not become done after a failed
  // download; waiting for IsDone() would run into the 20 second limit. An unknown path differs: it
  // completes with an error.
  ASSERT_TRUE(stepUntil([&] { return !chain->IsLoading(); }));
  step(5);
  EXPECT_FALSE(request->IsDone());
  EXPECT_TRUE(log.contains("下载 AB late.ab 失败"));
  EXPECT_FALSE(manager->GetABEntity("late.ab")->abAsyncDownloader);
}

TEST_F(RequestTest, AnAsynchronousDownloadThenLoadFetchesOnce) {
  const auto request = manager->LoadAssetAsync<TextAsset>("late/late.txt");
  ASSERT_TRUE(stepUntil([&] { return request->IsDone(); }));
  ASSERT_NE(request->Asset(), nullptr);
  EXPECT_EQ(request->Asset()->text(), "late");
  EXPECT_EQ(server->requestCount(release.serverPath("late.ab")), 1u);
  EXPECT_TRUE(manager->GetABEntity("late.ab")->m_isDownloaded);
}

TEST_F(RequestTest, ALoadAfterACancelledDownloadFetchesTheBundleAgain) {
  server->setFaults(R"({")" + release.serverPath("late.ab") + R"(": {"delayMs": 1500, "count": 1}})");
  ABEntity* late = manager->GetABEntity("late.ab");
  // BeginCoroutine runs the routine up to its first wait at once, so the downloader is already set
  // when the next line reads it, with no frame stepped.
  PatchwayX::BeginCoroutine(late->LoadABAsync());  // its own download, cancelled below
  const auto cancelled = late->abAsyncDownloader;
  ASSERT_TRUE(cancelled);
  cancelled->Cancel();  // done, and failed, though nobody has polled it yet

  // A second load in the same frame: the cancelled download is over, so it starts its own.
  bool ended = false;
  // Entity and flag are parameters so that they live in the coroutine's frame after this closure
  // is gone. Yielding the inner routine waits for its end, so the flag goes up after the load has
  // finished.
  PatchwayX::BeginCoroutine([](std::shared_ptr<ABEntity> entity, bool& flag) -> platform::Routine {
    platform::Routine load = entity->LoadABAsync();
    co_yield load;
    flag = true;
  }(late->shared_from_this(), ended));
  ASSERT_TRUE(stepUntil([&] { return ended; }));
  ASSERT_TRUE(late->m_bundle);
  EXPECT_TRUE(late->m_isDownloaded);
  EXPECT_TRUE(fs::exists(bundleFolder() / "late.ab"));
}

TEST_F(RequestTest, ASynchronousLoadTakesThePendingAsynchronousOne) {
  ABEntity* d = manager->GetABEntity("d.ab");
  PatchwayX::BeginCoroutine(d->LoadABAsync());  // the package copy is being read
  ASSERT_TRUE(d->abAsyncLoaderStreaming);
  d->LoadAB();  // waits for that request and takes its bundle
  ASSERT_TRUE(d->m_bundle);
  const auto* taken = d->m_bundle.get();
  ASSERT_TRUE(stepUntil([&] { return !d->IsLoading(); }));
  // When the pending asynchronous load resumes, it has to keep the bundle that LoadAB took and not
  // put another in its place.
  EXPECT_EQ(d->m_bundle.get(), taken);
  // A second load of the same file would show here as two loaded bundles.
  EXPECT_EQ(platform::AssetBundle::loadedBundles().size(), 1u);
}

TEST_F(RequestTest, ASynchronousLoadWaitsForAnotherCallersDownloadAndItsWrite) {
  ABEntity* late = manager->GetABEntity("late.ab");
  PatchwayX::BeginCoroutine(late->LoadABAsync());
  ASSERT_TRUE(late->abAsyncDownloader);
  // No frames are stepped during this call, so its wait cannot depend on the frame loop moving the
  // other routine along.
  late->LoadAB();  // blocks until the download and its background write have ended
  EXPECT_TRUE(late->m_bundle);
  EXPECT_TRUE(fs::exists(bundleFolder() / "late.ab"));
  // persisted() reads the file from disk, so late.ab must already be recorded there when LoadAB
  // returns.
  ASSERT_TRUE(persisted());
  EXPECT_TRUE(persisted()->GetBundleByName("late.ab"));
  // The asynchronous load is still suspended and needs frames to notice the end of the download
  // and clear its downloader.
  ASSERT_TRUE(stepUntil([&] { return !late->abAsyncDownloader; }));
  EXPECT_TRUE(late->m_isDownloaded);
  EXPECT_EQ(server->requestCount(release.serverPath("late.ab")), 1u);
}

}  // namespace
