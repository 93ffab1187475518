// Bundles made by the publisher, loaded back: each asset kind, paths without regard to case,
// the per-bundle cache, scenes through the scene manager, templates, and unloading.
#include <gtest/gtest.h>

#include "ReleaseFixture.h"
#include "platform/bundles/Material.h"
#include "platform/core/Application.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/io/Files.h"

namespace {
using namespace platform;
using bundletest::EngineTest;
using bundletest::ReleaseFixture;

class AssetBundleTest : public EngineTest {
 protected:
  ReleaseFixture release;
  AssetBundle* loadMain() { return AssetBundle::loadFromFile(release.packageBundle("main.ab")); }
};

TEST_F(AssetBundleTest, EveryAssetKindRoundTrips) {
  AssetBundle* bundle = loadMain();
  EXPECT_EQ(bundle->name(), "main.ab");

  auto* text = bundle->loadAsset<TextAsset>("text/hello.txt");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), bundletest::kHello);
  EXPECT_EQ(text->name(), "hello");

  auto* texture = bundle->loadAsset<Texture>("ui/logo.png");
  ASSERT_NE(texture, nullptr);
  ASSERT_EQ(texture->width(), 3);
  ASSERT_EQ(texture->height(), 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(texture->pixel(x, y), bundletest::kLogoColour + static_cast<std::uint32_t>(x + 16 * y));

  auto* sprite = bundle->loadAsset<Sprite>("UI/Logo.png");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->texture(), texture);  // the bundle's texture object, not a second decode

  auto* material = bundle->loadAsset<Material>("mat/red.mat.json");
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->name(), "red");
  EXPECT_EQ(material->shaderName(), "Unlit/Color");
  EXPECT_EQ(material->passCount(), 2);
  EXPECT_EQ(material->getVector("_Color"), (std::array<float, 4>{1, 0, 0, 1}));
  EXPECT_EQ(material->getFloat("_Cutoff"), 0.5f);
  EXPECT_EQ(material->getTexturePath("_MainTex"), "UI/Logo.png");
  EXPECT_EQ(material->getFloat("_Color"), std::nullopt);  // another kind

  auto* panel = bundle->loadAsset<ObjectTemplate>("prefabs/panel.prefab.json");
  ASSERT_NE(panel, nullptr);
  SceneObject* instance = panel->instantiate();
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->name(), "Panel");
  ASSERT_EQ(instance->childCount(), 2u);
  EXPECT_FALSE(instance->child(0)->isActive());
  EXPECT_EQ(instance->child(1)->name(), "Icon");

  // A scene is not an asset, and a path of one kind does not give another kind.
  EXPECT_EQ(bundle->loadAsset("Scenes/Launch"), nullptr);
  EXPECT_EQ(bundle->loadAsset<Texture>("text/hello.txt"), nullptr);
  EXPECT_EQ(bundle->loadAsset("text/missing.txt"), nullptr);
}

TEST_F(AssetBundleTest, PathsCompareWithoutCaseAndLoadsAreCached) {
  AssetBundle* bundle = loadMain();
  Object* first = bundle->loadAsset("TEXT/Hello.TXT");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(bundle->loadAsset("text/hello.txt"), first);
  EXPECT_TRUE(bundle->contains("scenes/LAUNCH"));
  EXPECT_EQ(bundle->kindOf("mat/RED.mat.json"), AssetKind::Material);
  EXPECT_EQ(bundle->allAssetNames(),
            (std::vector<std::string>{"text/hello.txt", "UI/Logo.png", "mat/red.mat.json", "prefabs/Panel.prefab.json"}));
  EXPECT_EQ(bundle->allScenePaths(), std::vector<std::string>{"Scenes/Launch"});
}

TEST_F(AssetBundleTest, FromMemoryMatchesFromFile) {
  const auto bytes = Files::readAllBytes(release.packageBundle("main.ab"));
  AssetBundle* bundle = AssetBundle::loadFromMemory(std::span<const std::byte>(bytes));
  EXPECT_EQ(bundle->sourceName(), "<memory>");
  auto* text = bundle->loadAsset<TextAsset>("text/hello.txt");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), bundletest::kHello);
  EXPECT_EQ(bundle->allAssetNames().size(), 4u);
}

TEST_F(AssetBundleTest, ScenesLoadByPathWhileTheirBundleIsLoaded) {
  EXPECT_FALSE(SceneManager::loadScene("Scenes/Launch"));
  AssetBundle* bundle = loadMain();
  ASSERT_TRUE(SceneManager::loadScene("Scenes/Launch"));
  EXPECT_EQ(SceneManager::activeScene()->name(), "Launch");
  SceneObject* root = SceneObject::find("LaunchRoot");
  ASSERT_NE(root, nullptr);
  EXPECT_NE(root->findChild("Camera"), nullptr);
  bundle->unload(true);
  EXPECT_FALSE(SceneManager::loadScene("Scenes/Launch"));
}

TEST_F(AssetBundleTest, UnloadWithObjectsMakesEveryHandleAbsent) {
  AssetBundle* bundle = loadMain();
  Ref<AssetBundle> bundleRef(bundle);
  std::vector<Ref<Object>> assets;
  for (const auto& path : bundle->allAssetNames()) assets.emplace_back(bundle->loadAsset(path));
  Ref<Object> sprite(bundle->loadAsset<Sprite>("ui/logo.png"));
  for (const auto& asset : assets) ASSERT_TRUE(asset);

  bundle->unload(true);
  EXPECT_FALSE(bundleRef);
  for (const auto& asset : assets) EXPECT_FALSE(asset);
  EXPECT_FALSE(sprite);
  EXPECT_TRUE(AssetBundle::loadedBundles().empty());
}

TEST_F(AssetBundleTest, UnloadWithoutObjectsKeepsThemUntilUnloadedOrUnused) {
  AssetBundle* bundle = loadMain();
  Ref<TextAsset> text(bundle->loadAsset<TextAsset>("text/hello.txt"));
  Ref<Material> material(bundle->loadAsset<Material>("mat/red.mat.json"));
  const Object* unusedTexture = bundle->loadAsset("ui/logo.png");  // nothing refers to it
  bundle->unload(false);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text(), bundletest::kHello);

  EXPECT_TRUE(AssetBundle::unloadAsset(text.get()));
  EXPECT_FALSE(text);
  EXPECT_FALSE(AssetBundle::unloadAsset(text.get()));

  Application::unloadUnusedAssets();
  EXPECT_TRUE(material);  // still referred to
  EXPECT_FALSE(AssetBundle::unloadAsset(const_cast<Object*>(unusedTexture)));  // freed: no one holds it
  EXPECT_TRUE(AssetBundle::unloadAsset(material.get()));
}

TEST_F(AssetBundleTest, UnloadOneAssetThenLoadItAgain) {
  AssetBundle* bundle = loadMain();
  Ref<Object> first(bundle->loadAsset("mat/red.mat.json"));
  const auto firstId = first->instanceId();
  EXPECT_TRUE(AssetBundle::unloadAsset(first.get()));
  EXPECT_FALSE(first);
  Object* again = bundle->loadAsset("mat/red.mat.json");
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again->instanceId(), firstId);
  EXPECT_FALSE(AssetBundle::unloadAsset(nullptr));
}

TEST_F(AssetBundleTest, UnusedAssetsAreFreedByTheApplication) {
  AssetBundle* bundle = loadMain();
  Ref<Object> kept(bundle->loadAsset("text/hello.txt"));
  Ref<Object> dropped(bundle->loadAsset("mat/red.mat.json"));
  const auto droppedId = dropped->instanceId();
  dropped.reset();
  Application::unloadUnusedAssets();
  EXPECT_TRUE(kept);
  Object* reloaded = bundle->loadAsset("mat/red.mat.json");
  ASSERT_NE(reloaded, nullptr);
  EXPECT_NE(reloaded->instanceId(), droppedId);  // the unused one was freed
}

TEST_F(AssetBundleTest, DestroyingTheBundleObjectActsAsUnloadWithoutObjects) {
  AssetBundle* bundle = loadMain();
  Ref<Object> text(bundle->loadAsset("text/hello.txt"));
  Object::destroy(bundle);
  EXPECT_TRUE(AssetBundle::loadedBundles().empty());
  EXPECT_TRUE(text);
  EXPECT_FALSE(SceneManager::loadScene("Scenes/Launch"));
}

}  // namespace
