// The outline feature: the opaque objects on rendering layer bit 3 drawn into a mask cleared
// each frame, the outline material drawn over the camera with the mask, base cameras only,
// and no pass at all for an outline material that cannot draw.
#include <gtest/gtest.h>

#include "platform/render/Mesh.h"
#include "rendering/OutlineFeature.h"
#include "support/LogRecorder.h"
#include "RenderingFixture.h"

namespace renderingtest {
namespace {

using vexil::test::hex;
using vexil::test::near;
using vexil::test::rgba;

// Shows the mask itself, so the camera's pixels are the mask's.
constexpr const char* kShowMask = R"(#shader Test/ShowMask
#pass Composite
#ztest always
#zwrite off
#cull off
#vertex fullscreen
#fragment
in vec2 v_uv;
uniform sampler2D _OutlineMask;
out vec4 fragColor;
void main() { fragColor = texture(_OutlineMask, v_uv); }
)";

// Places the test objects in front of a 64 by 64 camera. The scene, the feature and the cases hold
// bare material pointers, while the materials belong to this class. The base TearDown drops the
// renderer before these members are destroyed, so no feature outlives its material.
class OutlineFeatureTest : public RenderingTest {
 protected:
  // The base set-up must run first because it creates the camera changed here.
  void SetUp() override {
    RenderingTest::SetUp();
    // The size and the distance of 5 are built into column() and row(); change them together.
    camera->width = 64;
    camera->height = 64;
    camera->position = {0, 0, 5};
    camera->lookAt = {0, 0, 0};
    white->setColor("_Color", {1, 1, 1, 1});
    glass->setColor("_Color", {1, 1, 1, 1});
  }
  // Returns a reference into the scene. The first test keeps one across four more adds and then
  // moves the object through it, so stored objects must keep their place.
  RenderObject& add(const char* name, Material& material, std::uint32_t renderingLayers, float x) {
    RenderObject object;
    object.name = name;
    object.mesh = cube;
    object.material = &material;
    // The scale applies before the translation, so `x` stays the object's world position.
    object.localToWorld = Mat4::translation({x, 0, 0}) * Mat4::scale({0.6f, 0.6f, 0.6f});
    object.renderingLayerMask = renderingLayers;
    return scene.add(std::move(object));
  }
  // Column and row of the screen where an object at `x` or `y` lands (64 pixels over +-2.89
  // units at distance 5).
  static int column(float x) { return static_cast<int>(32 + x / 2.887f * 32); }
  // World y points up while rows count down from the top, hence the minus: y = 2 gives 32 - 22.2 =
  // 9.8, so row 9.
  static int row(float y) { return static_cast<int>(32 - y / 2.887f * 32); }

  std::shared_ptr<Mesh> cube = Mesh::cube();
  std::unique_ptr<Material> white = Material::ofShader("Vexil/Unlit", "white");
  std::unique_ptr<Material> glass = Material::ofShader("Vexil/Transparent", "glass");
  std::unique_ptr<Material> showMask = std::make_unique<Material>(Shader::compile(kShowMask, "test"), "showMask");
};

// Bit 3 has the value 8, so masks 8 (binary 1000) and 9 (1001) match, while 256 and 1 do not. The
// glass object carries the bit too and stays out only because it is transparent.
TEST_F(OutlineFeatureTest, TheMaskTakesOpaqueObjectsOnBit3AndIsClearedEachFrame) {
  camera->msaaSamples = 4;
  RenderObject& eight = add("m8", *white, 8, -2);
  add("m9", *white, 9, -1);
  add("m256", *white, 256, 0);
  add("m1", *white, 1, 1);
  add("glass", *glass, 8, 2);
  auto& outline = renderer->addFeature<OutlineFeature>();
  EXPECT_TRUE(outline.m_OutlineMaterial == nullptr);
  outline.m_OutlineMaterial = showMask.get();
  outline.create();

  frame();
  // The prefixes keep only the mask and composite lines of the trace. The expected list therefore
  // fixes both the order of the steps and the exact objects drawn into the mask.
  EXPECT_EQ(traced({"Clear _OutlineMaskRT", "DrawRendererList into _OutlineMaskRT", "DrawProcedural"}),
            (std::vector<std::string>{"Clear _OutlineMaskRT colour depth", "DrawRendererList into _OutlineMaskRT: m8, m9",
                                      "DrawProcedural showMask pass 0 3 vertices into Cam"}));
  struct Case {
    const char* name;
    float x;
    std::uint32_t expected;
  };
  // The camera's background is 0.2 grey, so a pixel of four zeros shows that the empty mask was
  // drawn over it and not that nothing was drawn.
  const Case cases[] = {
      {"rendering layers 8", -2, rgba(255, 255, 255)},       {"rendering layers 9", -1, rgba(255, 255, 255)},
      {"rendering layers 256", 0, rgba(0, 0, 0, 0)},         {"rendering layers 1", 1, rgba(0, 0, 0, 0)},
      {"transparent on bit 3", 2, rgba(0, 0, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Row 32 runs through the centre of the objects at y = 0; x = -2 lands in column 9 and x = 2
    // in column 54.
    EXPECT_TRUE(near(pixel(column(c.x), 32), c.expected)) << hex(pixel(column(c.x), 32));
  }

  // Moved away, the object leaves nothing behind in the next frame's mask.
  eight.localToWorld = Mat4::translation({0, 2, 0}) * Mat4::scale({0.6f, 0.6f, 0.6f});
  frame();
  // This is the pixel that was white in the first frame, so a mask kept between frames would show
  // here.
  EXPECT_TRUE(near(pixel(column(-2), 32), rgba(0, 0, 0, 0))) << hex(pixel(column(-2), 32));
  EXPECT_TRUE(near(pixel(32, row(2)), rgba(255, 255, 255))) << hex(pixel(32, row(2)));
}

TEST_F(OutlineFeatureTest, BaseCamerasGetTheOutlineWhateverTheirPostProcessingAndOverlaysNever) {
  add("m8", *white, 8, 0);
  auto& outline = renderer->addFeature<OutlineFeature>();
  outline.m_OutlineMaterial = showMask.get();
  outline.create();
  Camera overlay("Overlay");
  overlay.kind = CameraKind::Overlay;
  // Post-processing is on for the overlay, so a missing outline cannot be put down to that switch.
  overlay.postProcessing = true;
  camera->stack.push_back(&overlay);

  for (bool postProcessing : {true, false}) {
    SCOPED_TRACE(postProcessing ? "post-processing on" : "post-processing off");
    camera->postProcessing = postProcessing;
    frame();
    // A single clear, between the two camera lines, means the mask was made once, for the base
    // camera, and not again for the overlay.
    EXPECT_EQ(traced({"Camera", "Clear _OutlineMaskRT"}),
              (std::vector<std::string>{"Camera Cam", "Clear _OutlineMaskRT colour depth", "Camera Overlay"}));
  }
}

TEST_F(OutlineFeatureTest, AMaterialThatCannotDrawGivesNoPassAndNoWord) {
  add("m8", *white, 8, 0);
  auto destroyed = std::make_unique<Material>(Shader::compile(kShowMask, "test"), "destroyed");
  // The unique_ptr still owns the material, so the case below holds a pointer that is not null but
  // refers to a destroyed object.
  platform::Object::destroy(destroyed.get());
  Material noShader(nullptr, "no shader");
  Material unsupported(
      Shader::tryCompile("#shader T/Old\n#pass P\n#vertex fullscreen\n#fragment\n#version 450\nvoid main() {}\n", "test"),
      "unsupported");
  struct Case {
    const char* name;
    Material* material;
  };
  const Case cases[] = {{"none", nullptr}, {"destroyed", destroyed.get()}, {"no shader", &noShader},
                        {"unsupported shader", &unsupported}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Features stay with their renderer, so without a new one each case would also run the
    // features of the cases before it.
    freshRenderer();
    testsupport::LogRecorder log;
    auto& outline = renderer->addFeature<OutlineFeature>();
    outline.m_OutlineMaterial = c.material;
    outline.create();
    frame();
    // The clear must be missing as well as the draw: the mask is not even prepared when nothing
    // can use it.
    EXPECT_TRUE(traced({"Clear _OutlineMaskRT", "DrawProcedural"}).empty());
    EXPECT_TRUE(log.all().empty());
  }
}

}  // namespace
}  // namespace renderingtest
