// Custom post-processing: effects from the volume system's default stack, one pass per
// injection point enqueued for cameras with post-processing on, active effects chained
// through two temporaries, and CustomColorBlit driven by its volume parameters.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/render/Blitter.h"
#include "rendering/CustomColorBlit.h"
#include "rendering/CustomRedererFeature.h"
#include "RenderingFixture.h"

namespace renderingtest {
namespace {

using CustomProcessing::CustomPostProcessInjectionPoint;
using vexil::test::hex;
using vexil::test::near;
using vexil::test::rgba;

// An effect the test configures; each N is its own volume component type.
struct TestEffectBase : CustomProcessing::CustomPostProcessing {
  // Plain fields behind the virtual methods: a test changes them on the instance in the default
  // stack, and the passes see the new values when they next ask.
  bool active = false;
  CustomPostProcessInjectionPoint point = CustomPostProcessInjectionPoint::BeforePostProcess;
  std::int32_t order = 0;
  std::unique_ptr<Material> material;
  bool throwOnRender = false;
  std::vector<std::string>* calls = nullptr;  // "setup Effect1", "active? Effect1", "render ...", "dispose ..."

  // Adds one line to the shared call log, or does nothing while no log is attached, so tests that
  // do not look at the order of calls can leave it out.
  void note(const char* what) {
    if (calls) calls->push_back(std::string(what) + " " + name());
  }
  bool IsActive() override {
    // The question itself is logged, which lets a test check that an inactive effect was asked and
    // then skipped.
    note("active?");
    return active;
  }
  CustomPostProcessInjectionPoint InjectionPoint() const override { return point; }
  std::int32_t OrderInInjectionPoint() const override { return order; }
  void Setup() override { note("setup"); }
  void Dispose(bool) override { note("dispose"); }
  void Render(CommandBuffer& cmd, RenderingData&, const TargetIdentifier& source,
              const TargetIdentifier& destination) override {
    note("render");
    // The call is noted before the throw, and nothing has been drawn to the destination by then.
    if (throwOnRender) throw std::runtime_error(name() + " failed");
    Blitter::blitTexture(cmd, source, destination, *material, 0);
  }
};
// The volume system registers and finds components by type, so several effects in one stack need
// several types. The number has no other use than to make them distinct.
template <int N>
struct TestEffect : TestEffectBase {};

// Registers the type, then configures the one instance that the default stack holds and returns
// it. Registration has to come first, since get looks for that type in the stack. The material's
// name is also what appears in the traced blits, as in "with add pass 0".
template <int N>
TestEffectBase& addEffect(const char* materialName, const std::string& body, bool active = true) {
  auto& volumes = VolumeManager::instance();
  volumes.registerComponentType<TestEffect<N>>("Test.Effect" + std::to_string(N));
  auto& effect = *volumes.defaultStack().get<TestEffect<N>>();
  effect.active = active;
  effect.material = std::make_unique<Material>(effectShader(materialName, body), materialName);
  return effect;
}

class CustomPostProcessingTest : public RenderingTest {
 protected:
  std::vector<std::string> calls;  // outlives the renderer, whose features dispose the effects
};

TEST_F(CustomPostProcessingTest, ActiveEffectsChainThroughTwoTemporaries) {
  // What one frame should do for a number of active effects. A single effect draws from the camera
  // straight into the first temporary. With two or more, the camera is copied there first and the
  // effects then swap the two temporaries. In both cases a last copy brings the result back to the
  // camera.
  struct Case {
    int effects;
    std::vector<std::string> blits;
    std::vector<std::string> temporariesMade;
    std::uint32_t result;
  };
  const std::string t0 = "_TemporaryRenderTexture0", t1 = "_TemporaryRenderTexture1";
  // Red starts at 0.2. Adding 0.3 gives 0.5, or 128 of 255; half of that is 0.25, or 64; its
  // square is 0.0625, or 16. Green and blue stay at 0.2, which is 51. Running the effects in
  // another order would give other numbers.
  const Case cases[] = {
      {1,
       {"Blit Cam -> " + t0 + " with add pass 0", "Blit " + t0 + " -> Cam (copy)"},
       {"CreateTexture " + t0 + " 32x32 samples 1"},
       rgba(128, 51, 51)},
      {2,
       {"Blit Cam -> " + t0 + " (copy)", "Blit " + t0 + " -> " + t1 + " with add pass 0",
        "Blit " + t1 + " -> " + t0 + " with half pass 0", "Blit " + t0 + " -> Cam (copy)"},
       {"CreateTexture " + t0 + " 32x32 samples 1", "CreateTexture " + t1 + " 32x32 samples 1"},
       rgba(64, 51, 51)},
      {3,
       {"Blit Cam -> " + t0 + " (copy)", "Blit " + t0 + " -> " + t1 + " with add pass 0",
        "Blit " + t1 + " -> " + t0 + " with half pass 0", "Blit " + t0 + " -> " + t1 + " with square pass 0",
        "Blit " + t1 + " -> Cam (copy)"},
       {"CreateTexture " + t0 + " 32x32 samples 1", "CreateTexture " + t1 + " 32x32 samples 1"},
       rgba(16, 51, 51)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.effects) + " active effects");
    // The old renderer goes first: replacing it disposes the effects its feature used, and those
    // live in the volume system that the next line replaces.
    freshRenderer();
    freshVolumeSystem();
    // Background red 0.2; add 0.3, then halve, then square: each effect reads the one before.
    addEffect<1>("add", "c.r += 0.3;");
    // The effects beyond the count are still registered, only inactive, so the case also shows
    // that they cost no blit and no temporary.
    addEffect<2>("half", "c.r *= 0.5;", c.effects >= 2);
    addEffect<3>("square", "c.r *= c.r;", c.effects >= 3);
    renderer->addFeature<CustomProcessing::CustomRedererFeature>("Custom");

    frame();
    EXPECT_EQ(traced({"Blit"}), c.blits);
    EXPECT_EQ(traced({"CreateTexture _Temporary"}), c.temporariesMade);
    EXPECT_TRUE(near(pixel(16, 16), c.result)) << hex(pixel(16, 16));
    const auto scopes = traced({"BeginSample Effect"});
    // Checked with ASSERT because the next line reads the first element.
    ASSERT_EQ(scopes.size(), static_cast<std::size_t>(c.effects));
    EXPECT_EQ(scopes[0], "BeginSample Effect1 (Test.Effect1)");

    // The next frame makes no GL object and gives the same picture.
    const GlObjectCounts before = context->createdObjects();
    frame();
    EXPECT_EQ(context->createdObjects(), before);
    EXPECT_TRUE(near(pixel(16, 16), c.result)) << hex(pixel(16, 16));
  }
}

TEST_F(CustomPostProcessingTest, PassesFollowThePostProcessingFlagNotTheCameraKind) {
  addEffect<1>("a", "", true).point = CustomPostProcessInjectionPoint::AfterOpaqueAndSky;
  addEffect<2>("b", "", true).point = CustomPostProcessInjectionPoint::BeforePostProcess;
  addEffect<3>("c", "", true).point = CustomPostProcessInjectionPoint::AfterPostProcess;
  renderer->addFeature<CustomProcessing::CustomRedererFeature>("Custom");

  // Lists the events of the custom passes in the order the renderer holds them, leaving out its
  // other passes by their type. On the way it checks that each one asks for the camera colour as
  // input.
  auto customEvents = [&] {
    std::vector<int> events;
    for (const RenderPass* pass : renderer->lastPasses()) {
      if (dynamic_cast<const CustomProcessing::CustomPostProcessingPass*>(pass)) {
        events.push_back(static_cast<int>(pass->renderPassEvent));
        EXPECT_EQ(pass->input(), PassInput::Color);
      }
    }
    return events;
  };
  frame();
  // One pass per injection point in use: 400 for AfterOpaqueAndSky, 550 for BeforePostProcess and
  // 600 for AfterPostProcess.
  EXPECT_EQ(customEvents(), (std::vector<int>{400, 550, 600}));
  // Lines starting with "BeginSample Custom" are asked for too, yet none is expected: the trace
  // has a scope for each effect but none of that name around them.
  EXPECT_EQ(traced({"BeginSample Custom", "BeginSample Effect"}),
            (std::vector<std::string>{"BeginSample Effect1 (Test.Effect1)", "BeginSample Effect2 (Test.Effect2)",
                                      "BeginSample Effect3 (Test.Effect3)"}));

  camera->postProcessing = false;
  frame();
  EXPECT_TRUE(customEvents().empty());

  // An overlay camera with post-processing on gets the passes, as its base would.
  Camera overlay("Overlay");
  overlay.kind = CameraKind::Overlay;
  overlay.postProcessing = true;
  // The base camera's own flag is still off from the step above, so it is the overlay's flag that
  // brings the passes back.
  camera->stack.push_back(&overlay);
  frame();
  EXPECT_EQ(customEvents(), (std::vector<int>{400, 550, 600}));
}

TEST_F(CustomPostProcessingTest, EqualOrdersKeepTheTypeListOrderAndSetupRunsOnEveryEffect) {
  auto& first = addEffect<1>("first", "");
  auto& second = addEffect<2>("second", "");
  auto& sleeping = addEffect<3>("sleeping", "", false);
  auto& earliest = addEffect<4>("earliest", "");
  auto& nowhere = addEffect<5>("nowhere", "");
  // The lower order runs first, so the fourth effect comes ahead of the others at this point,
  // which all have order 0 and keep their place in the type list.
  earliest.order = -1;
  // A value outside the three points used above. No pass takes such an effect, so it is neither
  // set up, asked nor rendered.
  nowhere.point = static_cast<CustomPostProcessInjectionPoint>(7);
  for (TestEffectBase* effect : {&first, &second, &sleeping, &earliest, &nowhere}) effect->calls = &calls;
  renderer->addFeature<CustomProcessing::CustomRedererFeature>("Custom");

  // The same list is expected for both frames, which shows that Setup and IsActive are called
  // again every frame and not just once at creation.
  for (int n = 0; n < 2; ++n) {
    SCOPED_TRACE("frame " + std::to_string(n));
    calls.clear();
    frame();
    // Each effect is set up and then asked, one after the other, before anything is rendered. The
    // inactive third one still gets its Setup, so an effect may use that call to decide whether it
    // is active.
    EXPECT_EQ(calls, (std::vector<std::string>{"setup Effect4", "active? Effect4", "setup Effect1", "active? Effect1",
                                               "setup Effect2", "active? Effect2", "setup Effect3", "active? Effect3",
                                               "render Effect4", "render Effect1", "render Effect2"}));
  }
  // The effect at no known point is disposed with the others, in the type list's order.
  calls.clear();
  // Replacing the renderer releases the feature, and that is what disposes the effects. Here the
  // order value plays no part: the fourth effect comes fourth.
  freshRenderer();
  EXPECT_EQ(calls, (std::vector<std::string>{"dispose Effect1", "dispose Effect2", "dispose Effect3",
                                             "dispose Effect4", "dispose Effect5"}));
}

TEST_F(CustomPostProcessingTest, AFailingEffectEndsItsPassWithoutTheLaterEffectsOrTheCopyBack) {
  // This effect succeeds and turns red fully on, but only in a temporary. If its result reached
  // the camera after the later failure, the background check below would see 255 instead of 51.
  auto& good = addEffect<1>("good", "c.r = 1.0;");
  auto& bad = addEffect<2>("bad", "");
  auto& later = addEffect<3>("later", "");
  for (TestEffectBase* effect : {&good, &bad, &later}) effect->calls = &calls;
  bad.throwOnRender = true;
  renderer->addFeature<CustomProcessing::CustomRedererFeature>("Custom");

  const FrameResult result = frame(nullptr, false);
  // The exception is caught per pass: the frame goes on, counts one failed pass and keeps the
  // exception's text as its first error.
  EXPECT_EQ(result.failedPasses, 1);
  EXPECT_EQ(result.firstError, "Effect2 failed");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "render Effect3"), 0);
  EXPECT_TRUE(near(pixel(16, 16), rgba(51, 51, 51))) << hex(pixel(16, 16));
  // The pass's command buffer went back to the pool all the same: failing again makes none.
  const std::size_t made = context->resources().commandBuffers.all.size();
  frame(nullptr, false);
  EXPECT_EQ(context->resources().commandBuffers.all.size(), made);

  // Nothing is rebuilt after the failure. The same feature renders normally in the next frame, so
  // a failed pass leaves no lasting state behind.
  bad.throwOnRender = false;
  frame();
  EXPECT_TRUE(near(pixel(16, 16), rgba(255, 51, 51))) << hex(pixel(16, 16));
}

TEST_F(CustomPostProcessingTest, ColorBlitFollowsItsVolumeParameters) {
  // The test registers no type here: this effect is already part of the default stack.
  auto& blit = *VolumeManager::instance().defaultStack().get<CustomProcessing::CustomColorBlit>();
  ASSERT_NE(&blit, nullptr);
  // The shader writes the intensity directly into green, so the pixel shows exactly which value
  // reached the material.
  auto material = std::make_unique<Material>(effectShader("tint", "c.g = _Intensity;"), "tint");
  renderer->addFeature<CustomProcessing::CustomRedererFeature>("Custom");

  // A volume sets the material and the intensity; update() blends them into the default stack.
  VolumeProfile profile;
  auto& settings = profile.add<CustomProcessing::CustomColorBlit>();
  settings.materialParameter.override(platform::Ref<Material>(material.get()));
  Volume volume{&profile, 1, 0};
  // The manager is given the address of a local volume, which in turn points to the local profile.
  // It has to be removed again before the test ends.
  VolumeManager::instance().addVolume(&volume);

  struct Case {
    const char* name;
    float intensity;
    bool active;
    std::uint32_t result;
  };
  // Green is the intensity times 255: 0.5 gives 128, and 3 is limited to 1 and gives 255. At 0 the
  // effect does not run, and green keeps the background's 51.
  const Case cases[] = {
      {"intensity 0: inactive, nothing enqueued", 0.0f, false, rgba(51, 51, 51)},
      {"intensity 0.5", 0.5f, true, rgba(51, 128, 51)},
      {"intensity 3 is clamped to 1", 3.0f, true, rgba(51, 255, 51)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings.intensity.override(c.intensity);
    // An override in the profile reaches the effect only through update(), so the order must be
    // override, update, frame.
    VolumeManager::instance().update();
    frame();
    EXPECT_EQ(blit.IsActive(), c.active);
    EXPECT_EQ(traced({"Blit Cam -> _TemporaryRenderTexture0 with tint"}).size(), c.active ? 1u : 0u);
    EXPECT_TRUE(near(pixel(16, 16), c.result)) << hex(pixel(16, 16));
  }
  // Left from the last case: the material received the limited value 1, not the 3 set in the
  // profile.
  EXPECT_EQ(material->getFloat("_Intensity"), 1.0f);
  EXPECT_EQ(blit.InjectionPoint(), CustomPostProcessInjectionPoint::BeforePostProcess);
  EXPECT_FALSE(blit.isTileCompatible());

  // A destroyed material counts as none: the effect goes inactive.
  platform::Object::destroy(material.get());
  // The effect reads its parameters from the default stack, so they are blended once more before
  // it is asked.
  VolumeManager::instance().update();
  EXPECT_FALSE(blit.IsActive());
  VolumeManager::instance().removeVolume(&volume);
}

}  // namespace
}  // namespace renderingtest
