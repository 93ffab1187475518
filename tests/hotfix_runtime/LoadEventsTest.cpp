// The six load events: what Create fills (each in its own argument order), the object-template
// test, Clear, ids per class, and their round trip through the reference pool and the event
// component.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "framework/EngineFixture.h"
#include "framework/EventComponent.h"
#include "framework/ReferencePool.h"
#include "hotfix/LoadEventArgs.h"
#include "platform/bundles/AssetBundle.h"
#include "platform/bundles/BundleWriter.h"
#include "platform/core/SceneObject.h"

namespace {

using namespace Vexil::Resources;
using platform::Value;

class LoadEventsTest : public vexil_test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Vexil::ReferencePool::ClearAll();
  }
  static platform::AssetBundle* bundle() {
    platform::BundleWriter writer;
    writer.add(platform::AssetKind::Text, "Assets/a.txt", "a");
    return platform::AssetBundle::loadFromMemory(writer.bytes());
  }
};

TEST_F(LoadEventsTest, CreateFillsEachEventFromItsOwnArgumentOrder) {
  auto* asset = platform::SceneObject::create("Loaded");
  platform::AssetBundle* loaded = bundle();

  auto bundleFailure = LoadAssetBundleFailureEventArgs::Create("common.ab", "Hero.prefab");
  EXPECT_EQ(bundleFailure->ABName, "common.ab");  // the name has no field

  auto bundleSuccess = LoadAssetBundleSuccessEventArgs::Create("common.ab", loaded);
  EXPECT_EQ(bundleSuccess->ABName, "common.ab");
  EXPECT_EQ(bundleSuccess->Bundle.get(), loaded);

  auto assetFailure = LoadAssetFailureEventArgs::Create("common.ab", "welcome.txt");
  EXPECT_EQ(assetFailure->ABName, "common.ab");
  EXPECT_EQ(assetFailure->Name, "welcome.txt");

  auto assetSuccess = LoadAssetSuccessEventArgs::Create("common.ab", "welcome.txt", asset);
  EXPECT_EQ(assetSuccess->ABName, "common.ab");
  EXPECT_EQ(assetSuccess->Name, "welcome.txt");
  EXPECT_EQ(assetSuccess->Asset.get(), asset);
  EXPECT_FALSE(assetSuccess->bInstance);

  auto prefabFailure = LoadPrefabFailureEventArgs::Create("Hero", "Assets/Hero.prefab", 7);
  EXPECT_EQ(prefabFailure->Name, "Hero");
  EXPECT_EQ(prefabFailure->AssetName, "Assets/Hero.prefab");
  EXPECT_EQ(prefabFailure->FindId, 7);

  auto prefabSuccess = LoadPrefabSuccessEventArgs::Create("Hero", "Assets/Hero.prefab", 8, asset, Value("data"));
  EXPECT_EQ(prefabSuccess->Name, "Hero");
  EXPECT_EQ(prefabSuccess->AssetName, "Assets/Hero.prefab");
  EXPECT_EQ(prefabSuccess->FindId, 8);
  EXPECT_EQ(prefabSuccess->obj.get(), asset);
  EXPECT_TRUE(prefabSuccess->UserData == Value("data"));

  // Clear leaves every field null, 0 or false; the id stays the class's.
  std::vector<std::unique_ptr<Vexil::EventArgumentBase>> all;
  all.push_back(std::move(bundleFailure));
  all.push_back(std::move(bundleSuccess));
  all.push_back(std::move(assetFailure));
  all.push_back(std::move(assetSuccess));
  all.push_back(std::move(prefabFailure));
  all.push_back(std::move(prefabSuccess));
  std::vector<int> idsBefore;
  for (auto& e : all) {
    idsBefore.push_back(e->Id());
    e->Clear();
  }
  auto* f0 = static_cast<LoadAssetBundleFailureEventArgs*>(all[0].get());
  auto* f1 = static_cast<LoadAssetBundleSuccessEventArgs*>(all[1].get());
  auto* f2 = static_cast<LoadAssetFailureEventArgs*>(all[2].get());
  auto* f3 = static_cast<LoadAssetSuccessEventArgs*>(all[3].get());
  auto* f4 = static_cast<LoadPrefabFailureEventArgs*>(all[4].get());
  auto* f5 = static_cast<LoadPrefabSuccessEventArgs*>(all[5].get());
  EXPECT_FALSE(f0->ABName);
  EXPECT_FALSE(f1->ABName || f1->Bundle);
  EXPECT_FALSE(f2->ABName || f2->Name);
  EXPECT_FALSE(f3->ABName || f3->Name || f3->Asset || f3->bInstance);
  EXPECT_FALSE(f4->Name || f4->AssetName || f4->FindId != 0);
  EXPECT_FALSE(f5->Name || f5->AssetName || f5->FindId != 0 || f5->obj || !f5->UserData.isNull());
  std::vector<int> idsAfter;
  for (auto& e : all) idsAfter.push_back(e->Id());
  EXPECT_EQ(idsAfter, idsBefore);
  EXPECT_EQ(idsAfter,
            (std::vector<int>{LoadAssetBundleFailureEventArgs::EventId, LoadAssetBundleSuccessEventArgs::EventId,
                              LoadAssetFailureEventArgs::EventId, LoadAssetSuccessEventArgs::EventId,
                              LoadPrefabFailureEventArgs::EventId, LoadPrefabSuccessEventArgs::EventId}));
  EXPECT_EQ(std::set<int>(idsAfter.begin(), idsAfter.end()).size(), 6u);  // one id per class
  loaded->unload(true);
}

TEST_F(LoadEventsTest, AnAssetIsAnObjectTemplateWhenItsNameEndsInPrefabExactly) {
  const std::vector<std::pair<std::optional<std::string>, bool>> cases = {
      {"Assets/Hero.prefab", true},  {".prefab", true},
      {"Assets/Hero.PREFAB", false}, {"Assets/Hero.prefab.json", false},
      {"Assets/prefab", false},      {"", false},
      {std::nullopt, false},
  };
  for (const auto& [name, instance] : cases) {
    SCOPED_TRACE(name.value_or("<null>"));
    auto e = LoadAssetSuccessEventArgs::Create("common.ab", name, nullptr);
    EXPECT_EQ(e->bInstance, instance);
    EXPECT_EQ(e->Name, name);
  }
}

TEST_F(LoadEventsTest, EventsTravelThroughTheEventComponentAndGoBackToThePoolCleared) {
  auto* host = platform::SceneObject::create("Framework");
  auto* events = host->addComponent<Vexil::EventComponent>();
  std::vector<std::string> seen;
  events->Subscribe(LoadAssetFailureEventArgs::EventId, [&](const void*, Vexil::EventArgumentBase& e) {
    const auto& failure = dynamic_cast<const LoadAssetFailureEventArgs&>(e);
    seen.push_back(failure.ABName.value_or("-") + "/" + failure.Name.value_or("-"));
  });
  events->Subscribe(LoadPrefabFailureEventArgs::EventId,
                    [&](const void*, Vexil::EventArgumentBase&) { seen.push_back("not this kind"); });

  // Created on a worker, as a bundle load completing off the frame thread would.
  LoadAssetFailureEventArgs* sent = nullptr;
  std::thread worker([&] {
    auto e = LoadAssetFailureEventArgs::Create("common.ab", "missing.txt");
    sent = e.get();
    events->Post(nullptr, std::move(e));
  });
  worker.join();
  EXPECT_TRUE(seen.empty());  // dispatched in the next update
  frame();
  EXPECT_EQ(seen, std::vector<std::string>{"common.ab/missing.txt"});
  EXPECT_EQ(Vexil::ReferencePool::UnusedCount<LoadAssetFailureEventArgs>(), 1u);

  // The next Create hands out the same object, cleared and filled anew.
  auto again = LoadAssetFailureEventArgs::Create(std::nullopt, "other.txt");
  EXPECT_EQ(again.get(), sent);
  EXPECT_FALSE(again->ABName);
  EXPECT_EQ(again->Name, "other.txt");
}

}  // namespace
