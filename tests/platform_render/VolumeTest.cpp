// The volume system: component types in registration order, the default stack with one
// component of each, and blending of volumes by weight and priority.
#include <gtest/gtest.h>

#include "platform/render/Volume.h"

namespace platform::render {
namespace {

// The constructor body may take the addresses of members declared below it, because members are
// constructed before the body runs. The defaults, density 0.2 and tint 7, are what a stack shows
// when no volume overrides them.
struct Fog : VolumeComponent {
  Fog() { registerParameters({&density, &tint}); }
  ClampedFloatParameter density{0.2f, 0, 1};
  VolumeParameterOf<int> tint{7};
};

struct Grain : VolumeComponent {
  Grain() { registerParameters({&amount}); }
  ClampedFloatParameter amount{0, 0, 2};
};

// The manager is one instance for the process, so it is reset before and after each test to keep
// types and volumes from leaking into the next.
class VolumeSystem : public ::testing::Test {
 protected:
  void SetUp() override {
    volumes.reset();
    volumes.registerComponentType<Fog>("Test.Fog", "Test/Fog");
  }
  void TearDown() override { volumes.reset(); }
  VolumeManager& volumes = VolumeManager::instance();
};

TEST_F(VolumeSystem, TheDefaultStackHoldsOneComponentOfEveryTypeForItsLife) {
  // Taken while only Fog is registered. Grain, registered afterwards, must appear in this same
  // stack, so references to it stay good.
  VolumeStack& stack = volumes.defaultStack();
  volumes.registerComponentType<Grain>("Test.Grain");
  volumes.registerComponentType<Fog>("Test.FogAgain");  // the same type twice is ignored
  ASSERT_EQ(volumes.baseComponentTypes().size(), 2u);
  EXPECT_EQ(volumes.baseComponentTypes()[0].fullName, "Test.Fog");
  EXPECT_EQ(volumes.baseComponentTypes()[1].fullName, "Test.Grain");
  EXPECT_EQ(&volumes.defaultStack(), &stack);
  ASSERT_NE(stack.get<Fog>(), nullptr);
  ASSERT_NE(stack.get<Grain>(), nullptr);
  EXPECT_EQ(stack.get<Fog>()->toString(), "Fog (Test.Fog)");
  EXPECT_FLOAT_EQ(stack.get<Fog>()->density.value(), 0.2f);
}

TEST_F(VolumeSystem, UpdateBlendsOverriddenParametersByWeightInPriorityOrder) {
  VolumeProfile thick, thin;
  thick.add<Fog>().density.override(1.0f);
  thick.find<Fog>()->tint.override(3);
  // The thin profile leaves tint alone, so the light volume by itself keeps the default 7.
  thin.add<Fog>().density.override(0.0f);
  Volume heavy{&thick, 0.5f, 1};
  Volume light{&thin, 1.0f, 0};
  volumes.addVolume(&heavy);
  volumes.addVolume(&light);

  Fog& fog = *volumes.defaultStack().get<Fog>();
  struct Case {
    const char* name;
    float heavyWeight;
    bool lightEnabled;
    float density;
    int tint;
  };
  // The light volume (priority 0) goes first, then the heavy one (priority 1) by its weight.
  const Case cases[] = {
      {"both: 0.2 -> 0 -> halfway to 1", 0.5f, true, 0.5f, 3},
      {"heavy alone at full weight", 1.0f, false, 1.0f, 3},
      {"heavy with no weight: light only", 0.0f, true, 0.0f, 7},
      {"nothing but defaults", 0.0f, false, 0.2f, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    heavy.weight = c.heavyWeight;
    light.enabled = c.lightEnabled;
    // Each update starts again from the defaults: the last case gives 0.2 although the one before
    // it left 0. A tint of 3 at weight 0.5 shows that an int is not interpolated but taken over
    // once the weight is above 0.
    volumes.update();
    EXPECT_FLOAT_EQ(fog.density.value(), c.density);
    EXPECT_EQ(fog.tint.value(), c.tint);
  }
  // The value is clamped to the range 0 to 1 when set.
  fog.density.setValue(5);
  EXPECT_FLOAT_EQ(fog.density.value(), 1.0f);
}

}  // namespace
}  // namespace platform::render
