// Bundle entities, loading chains and the bundle manager over a real release: where a bundle
// loads from, on-demand downloads at the first load, dependency chains and their order,
// reference counts across chains, typed loads, scene marks, instances and chain release.
#include "ManagerFixture.h"
#include "patchway/BundleStore.h"
#include "patchway/Bundle.h"
#include "platform/bundles/BundleWriter.h"
#include "platform/bundles/Material.h"
#include "platform/core/Application.h"
#include "platform/core/Asset.h"
#include "platform/core/Object.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace {
using namespace mgrtest;
using platform::AssetBundle;
using platform::Object;
using platform::ObjectTemplate;
using platform::SceneObject;
using platform::TextAsset;

// a -> b -> c and a -> c; p <-> q; s holds two scenes; m holds a material and a template.
constexpr const char* kRelease = R"({"Version": "5.0", "Bundles": [
  {"BundleName": "a.ab", "Assets": ["a/top.txt"], "Dependencies": ["b.ab", "c.ab"], "InstallBundle": true},
  {"BundleName": "b.ab", "Assets": ["b/mid.txt"], "Dependencies": ["c.ab"], "InstallBundle": true},
  {"BundleName": "c.ab", "Assets": ["c/Leaf.txt", "c/red.mat.json"], "InstallBundle": true},
  {"BundleName": "p.ab", "Assets": ["p/p.txt"], "Dependencies": ["q.ab"], "InstallBundle": true},
  {"BundleName": "q.ab", "Assets": ["q/q.txt"], "Dependencies": ["p.ab"], "InstallBundle": true},
  {"BundleName": "m.ab", "Assets": ["m/panel.prefab.json"], "Dependencies": ["c.ab"], "InstallBundle": true},
  {"BundleName": "s1.ab", "Assets": [{"File": "s/x.scene.json", "Path": "Scenes/X"}], "InstallBundle": true},
  {"BundleName": "s2.ab", "Assets": [{"File": "s/y.scene.json", "Path": "Scenes/Y"}], "InstallBundle": true},
  {"BundleName": "late.ab", "Assets": ["late/late.txt"]}
]})";

class BundleManagerTest : public ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    release.content("a/top.txt", "top");
    release.content("b/mid.txt", "mid");
    release.content("c/Leaf.txt", "leaf");
    release.content("c/red.mat.json", R"({"shader": "Unlit/Color", "properties": {"_Cutoff": 0.5}})");
    release.content("p/p.txt", "p");
    release.content("q/q.txt", "q");
    release.content("m/panel.prefab.json", R"({"name": "Panel", "children": [{"name": "Label"}]})");
    release.content("s/x.scene.json", R"({"name": "X", "objects": [{"name": "XRoot"}]})");
    release.content("s/y.scene.json", R"({"name": "Y", "objects": [{"name": "YRoot"}]})");
    release.content("late/late.txt", "late");
    serve(kRelease);
    manager = makeManager();
  }
  static std::vector<std::string> names(const LoadingChain& chain) {
    std::vector<std::string> out;
    for (const auto& entity : chain.GetEntities()) out.push_back(entity->ToString());
    return out;
  }
  ABEntity& entity(const char* name) { return *manager->GetABEntity(name); }

  std::shared_ptr<BundleManager> manager;
};

TEST_F(BundleManagerTest, ChainsHoldTheTopBundleThenItsDependenciesDepthFirst) {
  EXPECT_EQ(names(*manager->GetLoadChain("a/top.txt")), (std::vector<std::string>{"a.ab", "b.ab", "c.ab"}));
  EXPECT_EQ(names(*manager->GetLoadChain("p/p.txt")), (std::vector<std::string>{"p.ab", "q.ab"}));
  EXPECT_EQ(names(*manager->GetLoadChain("q/q.txt")), (std::vector<std::string>{"q.ab", "p.ab"}));
  // One chain per top bundle, reused.
  EXPECT_EQ(manager->GetLoadChain("a/top.txt"), manager->GetLoadChain(&entity("a.ab"), false));
  EXPECT_EQ(manager->GetLoadingChains().size(), 3u);
  EXPECT_EQ(manager->GetLoadChain("no/such.txt"), nullptr);
}

TEST_F(BundleManagerTest, LoadAssetLoadsTheWholeChainTopFirstFromThePackage) {
  auto* top = manager->LoadAsset<TextAsset>("A/Top.TXT");  // asset paths are lower-cased
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->text(), "top");
  const auto loaded = AssetBundle::loadedBundles();
  ASSERT_EQ(loaded.size(), 3u);
  EXPECT_EQ(loaded[0], entity("a.ab").m_bundle.get());  // the top bundle first
  EXPECT_EQ(loaded[2], entity("c.ab").m_bundle.get());
  EXPECT_TRUE(entity("a.ab").m_bundle && entity("b.ab").m_bundle && entity("c.ab").m_bundle);
  EXPECT_EQ(entity("a.ab").RefCount(top), 1);
  EXPECT_TRUE(server->requests().empty());  // present bundles come from the package
}

TEST_F(BundleManagerTest, ADownloadedFileIsPreferredToThePackageCopy) {
  // The shipped copy is broken; the downloaded file in the persistent folder is the one read.
  writeFile(release.package() / "Bundles/c.ab", "not a bundle");
  fs::create_directories(bundleFolder());
  fs::copy_file(release.bundle("c.ab").serverFile, bundleFolder() / "c.ab");
  auto* leaf = manager->LoadAsset<TextAsset>("c/leaf.txt");
  ASSERT_NE(leaf, nullptr);
  EXPECT_EQ(leaf->text(), "leaf");
}

// A name the update flow accepts and stores (a ":" that is no drive prefix) loads from its file.
TEST_F(BundleManagerTest, AStoredBundleWhoseNameHoldsAColonLoadsFromItsFile) {
  platform::BundleWriter writer;
  writer.add(platform::AssetKind::Text, "odd/odd.txt", std::string_view("odd"));
  const auto bytes = writer.bytes();
  writeFile(bundleFolder() / "ui:odd.ab", std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  auto entry = std::make_shared<Bundle>();
  entry->BundleName = "ui:odd.ab";
  entry->Hash = "h";
  const auto odd = std::make_shared<ABEntity>(entry, true);
  odd->LoadAB();
  ASSERT_TRUE(odd->m_bundle);
  EXPECT_NE(odd->LoadAsset("odd/odd.txt"), nullptr);

  EXPECT_FALSE(BundleStore::CheckName("ui:odd.ab"));
  for (const char* refused : {"C:odd.ab", "c:", "z:x"})
    EXPECT_TRUE(BundleStore::CheckName(refused)) << refused;
}

TEST_F(BundleManagerTest, ABundleNotRecordedLocallyIsDownloadedAtItsFirstLoad) {
  EXPECT_FALSE(entity("late.ab").m_isDownloaded);  // not in the in-package manifest
  auto* late = manager->LoadAsset<TextAsset>("late/late.txt");
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(late->text(), "late");
  EXPECT_TRUE(entity("late.ab").m_isDownloaded);
  EXPECT_EQ(server->requestCount(release.serverPath("late.ab")), 1u);
  EXPECT_TRUE(fs::exists(bundleFolder() / "late.ab"));
  ASSERT_TRUE(persisted());
  EXPECT_TRUE(persisted()->GetBundleByName("late.ab"));
}

TEST_F(BundleManagerTest, AFailedDownloadAtLoadRaisesTheBundleError) {
  server->setFaults(R"({")" + release.serverPath("late.ab") + R"(": {"status": 404}})");
  try {
    manager->LoadAsset<TextAsset>("late/late.txt");
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "下载 AB late.ab 失败");
  }
  EXPECT_FALSE(entity("late.ab").m_isDownloaded);
}

TEST_F(BundleManagerTest, AssetEventsFireOnFirstAndLastReference) {
  ABEntity& c = entity("c.ab");
  int loads = 0;
  int unloads = 0;
  c.OnAssetLoad().add([&](ABEntity& sender, Object*) { loads += &sender == &c; });
  c.OnAssetUnLoad().add([&](ABEntity&, Object*) { ++unloads; });
  c.LoadAB();
  Object* leaf = c.LoadAsset("c/leaf.txt");
  ASSERT_EQ(c.LoadAsset("c/leaf.txt"), leaf);
  EXPECT_EQ(loads, 1);
  c.UnLoadAsset(leaf);
  EXPECT_EQ(unloads, 0);
  c.UnLoadAsset(leaf);
  EXPECT_EQ(unloads, 1);
  EXPECT_EQ(c.LoadAsset("c/none.txt"), nullptr);
  EXPECT_TRUE(c.m_assetRefCount.empty());
  EXPECT_EQ(c.ToString(), "c.ab");
}

TEST_F(BundleManagerTest, LastReferenceUnloadsAMaterialButNotATemplate) {
  auto* material = manager->LoadAsset<platform::Material>("c/red.mat.json");
  auto* source = manager->LoadAsset<Object>("m/panel.prefab.json");  // the template itself
  ASSERT_NE(material, nullptr);
  ASSERT_NE(dynamic_cast<ObjectTemplate*>(source), nullptr);
  const platform::Ref<Object> materialRef(material);
  const platform::Ref<Object> sourceRef(source);
  manager->ReleaseAsset(material);
  manager->ReleaseAsset(source);
  EXPECT_EQ(material, nullptr);  // the caller's variable is cleared
  EXPECT_FALSE(materialRef);
  EXPECT_TRUE(sourceRef);
}

// The app's idle collection unloads assets nothing refers to; an asset the manager counts is
// referred to until its last release, however its callers hold it.
TEST_F(BundleManagerTest, CountedAssetsOutliveTheUnusedAssetSweep) {
  TextAsset* leaf = manager->LoadAsset<TextAsset>("c/leaf.txt");
  SceneObject* panel = manager->Instantiate("m/panel.prefab.json");
  ASSERT_NE(leaf, nullptr);
  ASSERT_NE(panel, nullptr);
  LoadingChain* chain = manager->GetLoadChain("m/panel.prefab.json");
  ObjectTemplate* source = chain->m_prefabSrcToInstance[0].first;
  platform::Application::unloadUnusedAssets();
  step();
  ASSERT_EQ(entity("c.ab").m_bundle->cached("c/leaf.txt"), leaf);
  ASSERT_EQ(entity("m.ab").m_bundle->cached("m/panel.prefab.json"), source);

  manager->ReleaseAsset(leaf);
  EXPECT_EQ(entity("c.ab").m_bundle->cached("c/leaf.txt"), nullptr);  // the last release unloads it
  Object::destroy(panel);
  step();
  manager->TryUnLoadBundles();  // the template's reference goes back, then both chains
  EXPECT_TRUE(manager->GetLoadingChains().empty());
  EXPECT_FALSE(entity("m.ab").m_bundle);
}

TEST_F(BundleManagerTest, RefusedAndWrongTypesLeaveCountsAsTheyWere) {
  EXPECT_EQ(manager->LoadAsset<SceneObject>("m/panel.prefab.json"), nullptr);
  EXPECT_EQ(manager->LoadAsset<ObjectTemplate>("m/panel.prefab.json"), nullptr);
  EXPECT_TRUE(AssetBundle::loadedBundles().empty());  // refused before anything loads

  auto* leaf = manager->LoadAsset<TextAsset>("c/leaf.txt");
  ASSERT_NE(leaf, nullptr);
  EXPECT_EQ(manager->LoadAsset<platform::Material>("c/leaf.txt"), nullptr);
  EXPECT_EQ(entity("c.ab").RefCount(leaf), 1);
  // A path of another top bundle asked of this chain: nothing, and the chain is not loading.
  LoadingChain* chain = manager->GetLoadChain("c/leaf.txt");
  EXPECT_EQ(chain->LoadAsset<TextAsset>("a/top.txt"), nullptr);
  EXPECT_FALSE(chain->IsLoading());
}

TEST_F(BundleManagerTest, OneReleaseGivesBackOneReferenceAcrossTwoChains) {
  // c's leaf loaded through a's chain and through c's own chain, both made before: both list it.
  LoadingChain* chainA = manager->GetLoadChain("a/top.txt");
  LoadingChain* chainC = manager->GetLoadChain("c/leaf.txt");
  auto* viaA = chainA->LoadAsset<TextAsset>("c/leaf.txt");
  auto* viaC = manager->LoadAsset<TextAsset>("c/leaf.txt");
  ASSERT_EQ(viaA, viaC);
  EXPECT_TRUE(chainA->HasLoadedAsset(viaA) && chainC->HasLoadedAsset(viaA));
  EXPECT_EQ(entity("c.ab").RefCount(viaA), 2);
  const platform::Ref<Object> held(viaA);

  manager->ReleaseAsset(viaA);
  EXPECT_EQ(entity("c.ab").RefCount(held.get()), 1);
  EXPECT_TRUE(held);
  manager->ReleaseAsset(viaC);
  EXPECT_FALSE(held);
  EXPECT_FALSE(chainA->HasLoadedAsset(held.get()) || chainC->HasLoadedAsset(held.get()));

  // A chain made after an asset of its dependency was loaded does not list it.
  auto* mid = manager->LoadAsset<TextAsset>("b/mid.txt");
  ASSERT_NE(mid, nullptr);
  EXPECT_TRUE(chainA->HasLoadedAsset(mid));
  EXPECT_FALSE(manager->GetLoadChain("p/p.txt")->HasLoadedAsset(mid));
}

TEST_F(BundleManagerTest, ReleasingAChainUnloadsOnlyBundlesNoOtherChainHolds) {
  // c's chain loads its leaf before a's chain exists, so a's chain does not list the leaf.
  auto* leaf = manager->LoadAsset<TextAsset>("c/leaf.txt");
  auto* top = manager->LoadAsset<TextAsset>("a/top.txt");
  manager->TryUnLoadBundles();  // both hold an asset
  EXPECT_EQ(manager->GetLoadingChains().size(), 2u);

  manager->ReleaseAsset(top);  // auto-release is off: nothing unloads yet
  EXPECT_TRUE(entity("a.ab").m_bundle);
  manager->TryUnLoadBundles();
  ASSERT_EQ(manager->GetLoadingChains().size(), 1u);
  EXPECT_FALSE(entity("a.ab").m_bundle);
  EXPECT_FALSE(entity("b.ab").m_bundle);
  EXPECT_TRUE(entity("c.ab").m_bundle);  // c's own chain still holds it
  ASSERT_NE(leaf, nullptr);
  EXPECT_EQ(leaf->text(), "leaf");

  // A new request for a's bundle makes a new chain and loads again.
  EXPECT_NE(manager->LoadAsset<TextAsset>("a/top.txt"), nullptr);
  EXPECT_EQ(manager->GetLoadingChains().size(), 2u);
}

TEST_F(BundleManagerTest, AutoReleaseRunsAfterEveryReleasedElement) {
  setting->AutoReleaseBundle = true;
  std::vector<TextAsset*> assets{manager->LoadAsset<TextAsset>("a/top.txt"), manager->LoadAsset<TextAsset>("b/mid.txt"),
                                 manager->LoadAsset<TextAsset>("c/leaf.txt")};
  manager->ReleaseAsset(assets);
  EXPECT_TRUE(assets.empty());
  EXPECT_TRUE(manager->GetLoadingChains().empty());
  EXPECT_TRUE(AssetBundle::loadedBundles().empty());

  TextAsset* nothing = nullptr;
  manager->LoadAsset<TextAsset>("p/p.txt");
  manager->ReleaseAsset(nothing);  // releases nothing; the unload pass still runs
  EXPECT_EQ(nothing, nullptr);
  EXPECT_EQ(manager->GetLoadingChains().size(), 1u);  // p still holds its text
}

TEST_F(BundleManagerTest, InstancesKeepTheirChainUntilTheTemplateCountIsUsedUp) {
  std::vector<SceneObject*> instances;
  for (int i = 0; i < 3; ++i) instances.push_back(manager->Instantiate("M/Panel.prefab.json"));
  ASSERT_NE(instances[0], nullptr);
  EXPECT_EQ(instances[0]->name(), "Panel");
  LoadingChain* chain = manager->GetLoadChain("m/panel.prefab.json");
  ASSERT_EQ(chain->m_prefabSrcToInstance.size(), 1u);
  ObjectTemplate* source = chain->m_prefabSrcToInstance[0].first;
  EXPECT_EQ(chain->m_prefabSrcToInstance[0].second.size(), 3u);
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(entity("m.ab").RefCount(source), 3);

  manager->TryUnLoadBundles();
  EXPECT_EQ(manager->GetLoadingChains().size(), 1u);  // live instances
  for (SceneObject* instance : instances) Object::destroy(instance);
  manager->TryUnLoadBundles();
  manager->TryUnLoadBundles();
  EXPECT_EQ(manager->GetLoadingChains().size(), 1u);  // one reference given back per call
  EXPECT_EQ(entity("m.ab").RefCount(source), 1);
  manager->TryUnLoadBundles();
  EXPECT_TRUE(manager->GetLoadingChains().empty());
  EXPECT_FALSE(entity("m.ab").m_bundle);
  EXPECT_FALSE(entity("c.ab").m_bundle);
}

TEST_F(BundleManagerTest, SceneMarksMoveToTheChainOfTheLatestScene) {
  manager->LoadScene("Scenes/X");
  ASSERT_NE(SceneObject::find("XRoot"), nullptr);
  LoadingChain* x = manager->GetLoadChain("Scenes/X");
  EXPECT_EQ(x->m_currentLoadScenePath, "Scenes/X");
  manager->LoadScene("Scenes/X");  // again: the mark stays
  EXPECT_EQ(x->m_currentLoadScenePath, "Scenes/X");
  manager->TryUnLoadBundles();
  EXPECT_EQ(manager->GetLoadingChains().size(), 1u);  // an open scene holds its chain

  manager->LoadScene("Scenes/Y");
  LoadingChain* y = manager->GetLoadChain("Scenes/Y");
  EXPECT_NE(SceneObject::find("YRoot"), nullptr);
  EXPECT_FALSE(x->m_currentLoadScenePath);
  EXPECT_EQ(y->m_currentLoadScenePath, "Scenes/Y");

  manager->LoadScene("scenes/y");  // scene paths keep their case: not found, nothing changes
  EXPECT_EQ(y->m_currentLoadScenePath, "Scenes/Y");
  EXPECT_EQ(manager->LoadSceneAsync("scenes/x"), nullptr);

  const auto operation = manager->LoadSceneAsync("Scenes/X");
  ASSERT_TRUE(operation);
  EXPECT_TRUE(x->IsLoading());
  EXPECT_EQ(y->m_currentLoadScenePath, "Scenes/Y");  // until the load completes
  ASSERT_TRUE(stepUntil([&] { return operation->isDone(); }));
  EXPECT_FALSE(x->IsLoading());
  EXPECT_EQ(x->m_currentLoadScenePath, "Scenes/X");
  EXPECT_FALSE(y->m_currentLoadScenePath);
  EXPECT_NE(SceneObject::find("XRoot"), nullptr);
}

TEST(BundleManagerBuild, EntitiesMapsAndDownloadedFlagsFollowTheManifests) {
  auto remote = BundleManifest::FromJson(R"({"Version": "1", "Bundles": [
    {"BundleName": "one", "Assets": ["shared/x", "one/y"], "Hash": "h1"},
    {"BundleName": "two", "Assets": ["shared/x"], "Hash": "h2"},
    {"BundleName": "three", "Hash": "h3", "OptionBundle": true}]})");
  auto local = BundleManifest::FromJson(R"({"Bundles": [{"BundleName": "one", "Hash": "h1"},
    {"BundleName": "two", "Hash": "old"}]})");
  const auto manager = std::make_shared<BundleManager>(local, remote);
  EXPECT_TRUE(manager->GetABEntity("one")->m_isDownloaded);
  EXPECT_FALSE(manager->GetABEntity("two")->m_isDownloaded);  // another hash
  EXPECT_FALSE(manager->GetABEntity("three")->m_isDownloaded);
  EXPECT_EQ(manager->GetEntityByAssetPath("shared/x"), manager->GetABEntity("two"));  // the later entry
  EXPECT_EQ(manager->GetEntityByAssetPath("one/y"), manager->GetABEntity("one"));
  EXPECT_EQ(manager->GetEntityByAssetPath("ONE/Y"), nullptr);
  EXPECT_TRUE(manager->GetAllOptionBundleDownloader().empty());  // an optional bundle without a group
  EXPECT_EQ(manager->Version(), "N/A");
  EXPECT_EQ(manager->GetShader("Unlit/Color"), nullptr);
  EXPECT_EQ(manager->SVC(), nullptr);

  // Built from an in-memory local manifest without a list.
  EXPECT_FALSE(BundleManager(std::make_shared<BundleManifest>(), remote).GetABEntity("one")->m_isDownloaded);

  // Two entries of one name: the later one's entity is the named one; the earlier one still
  // serves the paths only it lists.
  auto twice = BundleManifest::FromJson(R"({"Bundles": [{"BundleName": "dup", "Assets": ["d/one", "d/both"]},
    {"BundleName": "dup", "Assets": ["d/both"]}]})");
  const auto duplicated = std::make_shared<BundleManager>(local, twice);
  ASSERT_NE(duplicated->GetEntityByAssetPath("d/one"), nullptr);
  EXPECT_NE(duplicated->GetEntityByAssetPath("d/one"), duplicated->GetABEntity("dup"));
  EXPECT_EQ(duplicated->GetEntityByAssetPath("d/both"), duplicated->GetABEntity("dup"));
  EXPECT_EQ(duplicated->GetEntityByAssetPath("d/one")->Assets().size(), 2u);

  auto broken = BundleManifest::FromJson(R"({"Bundles": [{"BundleName": "a", "Dependencies": ["missing"]}]})");
  EXPECT_THROW(BundleManager(local, broken), std::out_of_range);
}

}  // namespace
