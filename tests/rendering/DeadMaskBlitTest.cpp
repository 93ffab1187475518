// The main-camera blit: pass-index clamping, main camera only, the missing-material line,
// the colour destination through a pooled temporary, the texture destination without one.
#include <gtest/gtest.h>

#include "platform/render/ShaderProperty.h"
#include "rendering/DeadMaskBlit.h"
#include "support/LogRecorder.h"
#include "RenderingFixture.h"

namespace renderingtest {
namespace {

using vexil::test::hex;
using vexil::test::near;
using vexil::test::rgba;

// Compared with the logged line as a whole, so any change to the wording in the feature has to be
// made here as well.
constexpr const char* kMissing =
    "Missing Blit Material. DeadMaskBlit blit pass will not execute. Check for missing reference in the assigned "
    "renderer.";

// Two passes: invert, and darken by half.
constexpr const char* kTwoPasses = R"(#shader Test/TwoPasses
#pass Invert
#ztest always
#zwrite off
#cull off
#vertex fullscreen
#fragment
in vec2 v_uv;
uniform sampler2D _SourceTexture;
out vec4 fragColor;
void main() { vec4 c = texture(_SourceTexture, v_uv); fragColor = vec4(1.0 - c.rgb, c.a); }
#pass Darken
#ztest always
#zwrite off
#cull off
#vertex fullscreen
#fragment
in vec2 v_uv;
uniform sampler2D _SourceTexture;
out vec4 fragColor;
void main() { vec4 c = texture(_SourceTexture, v_uv); fragColor = vec4(c.rgb * 0.5, c.a); }
)";

class DeadMaskBlitTest : public RenderingTest {
 protected:
  void SetUp() override {
    RenderingTest::SetUp();
    // The tag is what makes this the main camera for the blit. Cameras that a test creates itself
    // stay untagged and serve as the counter-example.
    camera->taggedMain = true;
  }
  // The settings are filled in before the feature is added, because adding it already clamps the
  // pass index. The renderer owns the feature, so the returned reference is good only until
  // freshRenderer.
  DeadMaskBlit& addBlit(Material* material, int passIndex = 0, DeadMaskBlit::Target destination = DeadMaskBlit::Target::Color) {
    auto feature = std::make_unique<DeadMaskBlit>("Dead Mask");
    feature->settings.blitMaterial = material;
    feature->settings.blitMaterialPassIndex = passIndex;
    feature->settings.destination = destination;
    return static_cast<DeadMaskBlit&>(renderer->addFeature(std::move(feature)));
  }
  std::unique_ptr<Material> twoPasses = std::make_unique<Material>(Shader::compile(kTwoPasses, "test"), "twoPasses");
};

TEST_F(DeadMaskBlitTest, CreateClampsThePassIndexToTheMaterial) {
  // Without a shader the material has no passes, which makes -1 the only index left.
  Material noPasses(nullptr, "no passes");
  struct Case {
    const char* name;
    Material* material;
    int asked;
    int kept;
  };
  // The index is kept between -1 and the pass count minus one. With two passes 5 becomes 1 and -3
  // becomes -1; with none, the upper end is itself -1, so 0 becomes -1. Without a material the
  // result is 0.
  const Case cases[] = {
      {"past the last of 2 passes", twoPasses.get(), 5, 1},
      {"below -1", twoPasses.get(), -3, -1},
      {"within", twoPasses.get(), 1, 1},
      {"no material", nullptr, 4, 0},
      {"a material without passes", &noPasses, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    freshRenderer();
    EXPECT_EQ(addBlit(c.material, c.asked).settings.blitMaterialPassIndex, c.kept);
  }
}

TEST_F(DeadMaskBlitTest, OnlyTheMainCameraGetsTheBlitThroughAPooledTemporary) {
  // The temporary must take over the camera's sample count, which the expected trace shows as
  // "samples 4".
  camera->msaaSamples = 4;
  addBlit(twoPasses.get(), 0);
  Camera other("Other");
  other.width = 32;
  other.height = 32;
  other.drawSky = false;
  other.backgroundColor = camera->backgroundColor;

  frame(&other);
  EXPECT_TRUE(traced({"Blit", "GetTemporary"}).empty());
  EXPECT_TRUE(near(pixel(16, 16, &other), rgba(51, 51, 51))) << hex(pixel(16, 16, &other));

  // The blit reads the camera's colour and also has to end up there. A texture cannot be reliably
  // sampled while it is being drawn to, hence the detour through a temporary and the copy back.
  frame();
  EXPECT_EQ(traced({"Blit", "GetTemporary", "ReleaseTemporary"}),
            (std::vector<std::string>{"GetTemporary _TemporaryColorTexture 32x32 samples 4",
                                      "Blit Cam -> _TemporaryColorTexture with twoPasses pass 0",
                                      "Blit _TemporaryColorTexture -> Cam (copy)",
                                      "ReleaseTemporary _TemporaryColorTexture"}));
  // Pass 0 inverts: 1 - 0.2 is 0.8, or 204 of 255.
  EXPECT_TRUE(near(pixel(16, 16), rgba(204, 204, 204))) << hex(pixel(16, 16));
  const GlObjectCounts before = context->createdObjects();
  frame();
  EXPECT_EQ(context->createdObjects(), before);
  // Every temporary taken during the frame was given back; one still held would force the pool to
  // make another.
  EXPECT_EQ(context->resources().temporaries.heldCount(), 0u);
}

// -1 draws every pass from the source in turn, so the last one's result stays.
TEST_F(DeadMaskBlitTest, MinusOneDrawsEveryPassAtTheEventItsSettingsName) {
  auto& feature = addBlit(twoPasses.get(), -3);
  feature.settings.Event = static_cast<PassEvent>(555);
  // The event was changed after the feature was added, so create() runs again to carry it over to
  // the pass.
  feature.create();
  frame();
  // Both passes read the untouched source: darkening 0.2 gives 0.1, about 25. Had the second pass
  // read the inverted result, 0.8 would have become 0.4, or 102.
  EXPECT_TRUE(near(pixel(16, 16), rgba(25, 25, 25))) << hex(pixel(16, 16));
  bool found = false;
  for (const RenderPass* pass : renderer->lastPasses()) {
    if (dynamic_cast<const DeadMaskBlitPass*>(pass)) found = static_cast<int>(pass->renderPassEvent) == 555;
  }
  EXPECT_TRUE(found);
}

TEST_F(DeadMaskBlitTest, AMissingOrEmptyMaterialIsLoggedOnEveryMainCameraFrame) {
  Material noPasses(nullptr, "no passes");
  for (Material* material : {static_cast<Material*>(nullptr), &noPasses}) {
    SCOPED_TRACE(material ? "no passes" : "missing");
    freshRenderer();
    addBlit(material, 0);
    Camera other("Other");
    other.width = 8;
    other.height = 8;
    // Starts recording only after the feature was added, so the count covers the frames alone.
    testsupport::LogRecorder log;
    frame();
    frame();
    frame(&other);
    // Two frames of the main camera give two lines, so the message is not limited to the first
    // time, and the frame of the untagged camera adds none.
    EXPECT_EQ(log.lines(platform::LogLevel::Log), (std::vector<std::string>{kMissing, kMissing}));
    EXPECT_TRUE(traced({"Blit", "GetTemporary"}).empty());
  }
}

TEST_F(DeadMaskBlitTest, ATextureDestinationIsWrittenStraightAndMustExist) {
  addBlit(twoPasses.get(), 0, DeadMaskBlit::Target::Texture);
  // Nothing has been set under the global name yet, so the pass fails with an error that names the
  // texture.
  const FrameResult missing = frame(nullptr, false);
  EXPECT_EQ(missing.firstError, "Render target \"_BlitPassTexture\" is used but nothing allocated it");

  RenderTexture provided({32, 32}, "provided");
  const int id = ShaderProperty::toId("_BlitPassTexture");
  context->setGlobalTexture(id, &provided);
  frame();
  // Cleared before the checks, since the context was given the address of a local texture that
  // ends with this test.
  context->setGlobalTexture(id, nullptr);
  EXPECT_EQ(traced({"Blit", "GetTemporary", "ReleaseTemporary"}),
            std::vector<std::string>{"Blit Cam -> _BlitPassTexture with twoPasses pass 0"});
  EXPECT_TRUE(near(provided.readPixels().pixel(16, 16), rgba(204, 204, 204)));
  // The camera keeps its background of 0.2: the inverted picture goes only to the provided
  // texture.
  EXPECT_TRUE(near(pixel(16, 16), rgba(51, 51, 51))) << hex(pixel(16, 16));
}

}  // namespace
}  // namespace renderingtest
