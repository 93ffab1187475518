// The render pipeline on a real GL ES 3 context: shaders and their errors, the renderer's
// event order, culling and renderer-list filtering, temporaries from the pool, named targets,
// and what a camera's frame draws.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/Blitter.h"
#include "platform/render/CommandBuffer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderError.h"
#include "platform/render/RenderPass.h"
#include "platform/render/RenderScene.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShaderProperty.h"
#include "support/LogRecorder.h"
#include "support/RenderTestContext.h"

namespace platform::render {
namespace {

using vexil::test::hex;
using vexil::test::near;
using vexil::test::renderTestContext;
using vexil::test::rgba;

// Runs the action and returns the text of the RenderError it throws, or an empty string if nothing
// is thrown. Exceptions of other types pass through and fail the test. Callers search the result
// for the text they expect, so an error that never came fails the check just as a wrong one does.
std::string errorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const RenderError& error) {
    return error.what();
  }
  return "";
}

// With the depth test on always, no depth writes and no culling, each covered pixel takes _Color
// whatever the target held. It has exactly one pass, which the blit test relies on when it asks
// for pass 3.
constexpr const char* kFillShader = R"(#shader Test/Fill
#pass Fill
#ztest always
#zwrite off
#cull off
#vertex fullscreen
#fragment
uniform vec4 _Color;
out vec4 fragColor;
void main() { fragColor = _Color; }
)";

// The first three cases get as far as the GL compiler or linker, so a context must exist first;
// the last four are mistakes in the directives around the GLSL.
TEST(Shader, DriverAndFileErrorsNameWhatFailed) {
  renderTestContext();
  struct Case {
    const char* name;
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"fragment syntax", "#shader T/A\n#pass P\n#vertex fullscreen\n#fragment\nvoid main() { nonsense }\n",
       "the fragment stage does not compile"},
      {"vertex type error", "#shader T/B\n#pass P\n#vertex\nvoid main() { gl_Position = 1.0; }\n#fragment\n"
                            "out vec4 c;\nvoid main() { c = vec4(1.0); }\n",
       "the vertex stage does not compile"},
      {"stages that do not link",
       "#shader T/C\n#pass P\n#vertex\nout vec3 v_a;\nvoid main() { v_a = vec3(0.0); gl_Position = vec4(0.0); }\n"
       "#fragment\nin vec2 v_a;\nout vec4 c;\nvoid main() { c = vec4(v_a, 0.0, 1.0); }\n",
       "does not link"},
      {"text outside a stage", "#shader T/D\nfloat x;\n", "test:2: text outside a #vertex or #fragment stage"},
      {"unknown directive", "#shader T/E\n#pass P\n#colour red\n", "test:3: unknown directive #colour"},
      {"pass without stages", "#shader T/F\n#pass P\n", "pass \"P\" needs a #vertex and a #fragment stage"},
      {"no name", "#pass P\n#vertex fullscreen\n#fragment\nvoid main() {}\n", "no #shader line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The name "test" given here is the prefix in expected texts such as "test:2:", where the
    // number is the line in the shader text.
    const std::string message = errorOf([&] { Shader::compile(c.text, "test"); });
    EXPECT_NE(message.find(c.expected), std::string::npos) << message;
  }
  // The driver's own log is in the message, and its line numbers are the file's (line 5).
  const std::string message = errorOf([&] { Shader::compile(cases[0].text, "test"); });
  EXPECT_NE(message.find(":5("), std::string::npos) << message;
  EXPECT_NE(message.find("syntax error"), std::string::npos) << message;
  // A failed compile or link is reported by status, not as a GL error. A flag left set here would
  // show up later in a check that has nothing to do with shaders.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(Shader, UnsupportedShaderIsAskedWithoutRaising) {
  renderTestContext();
  // GLSL 4.50 is a desktop version, so an ES 3 context refuses this stage. Unlike compile(),
  // tryCompile() does not throw for it.
  auto refused = Shader::tryCompile("#shader T/U\n#pass P\n#vertex fullscreen\n#fragment\n#version 450\nvoid main() {}\n",
                                    "test");
  // A refused shader is still an object that carries its error log; the lines below dereference
  // it, so the test stops here if there is none.
  ASSERT_TRUE(refused);
  EXPECT_FALSE(refused->isSupported());
  EXPECT_NE(refused->errorLog().find("does not compile"), std::string::npos);
  EXPECT_EQ(refused->passCount(), 0);
  Material material(refused, "refused");
  EXPECT_FALSE(material.isSupported());
  // A material without a shader can be asked too, and answers false instead of throwing.
  EXPECT_FALSE(Material(nullptr, "none").isSupported());
  EXPECT_TRUE(Material(Shader::compile(kFillShader, "test"), "fill").isSupported());
}

TEST(Shader, BuiltInShadersCompileAndAreKeptByName) {
  renderTestContext();
  for (const char* name : {"Hidden/Vexil/Copy", "Hidden/Vexil/Sky", "Vexil/Unlit", "Vexil/Forward", "Vexil/Transparent"}) {
    SCOPED_TRACE(name);
    auto shader = Shader::find(name);
    EXPECT_TRUE(shader->isSupported());
    // A second find() must give the same shader object, not a fresh compile of the same text.
    EXPECT_EQ(Shader::find(name), shader);
  }
  EXPECT_EQ(Shader::find("Vexil/Transparent")->renderQueue(), 3000);
  // findPassByTag() returns a pass index, so 0 means the first pass and not a failure.
  EXPECT_EQ(Shader::find("Vexil/Forward")->findPassByTag(ShaderTags::forward().id), 0);
  EXPECT_NE(errorOf([] { Shader::find("Vexil/Nothing"); }).find("is not known"), std::string::npos);
}

// A pass that writes its name into a shared list when it executes.
struct RecordingPass : RenderPass {
  // The event is a plain int so that a test can use values between the named events, such as 301.
  RecordingPass(std::string passName, int event, std::vector<std::string>& log) : name(std::move(passName)), out(log) {
    renderPassEvent = static_cast<PassEvent>(event);
  }
  void execute(RenderContext&, RenderingData&) override { out.push_back(name); }
  std::string name;
  std::vector<std::string>& out;
};

// Enqueues its passes in list order, which is the order that passes with equal events must keep.
// It holds plain pointers and owns nothing: the passes have to live until the frame is rendered.
struct EnqueueAll : RendererFeature {
  std::vector<RenderPass*> passes;
  void create() override {}
  void addRenderPasses(Renderer& renderer, RenderingData&) override {
    for (RenderPass* pass : passes) renderer.enqueuePass(pass);
  }
};

TEST(Renderer, RunsPassesByEventAndEqualEventsInEnqueueOrder) {
  RenderContext& context = renderTestContext();
  std::vector<std::string> executed;
  RecordingPass late("late", 600, executed), first("first at 300", 300, executed), second("second at 300", 300, executed),
      odd("odd 301", 301, executed), early("early", 10, executed);
  Renderer renderer(context);
  auto& feature = renderer.addFeature<EnqueueAll>();
  // The events are enqueued as 600, 300, 300, 301, 10 and must run as 10, 300, 300, 301, 600. A
  // sort that is not stable could swap the two at 300.
  feature.passes = {&late, &first, &second, &odd, &early};
  Camera camera("Ordered");
  camera.width = 8;
  camera.height = 8;
  RenderScene scene;
  ASSERT_TRUE(renderer.render(camera, scene).ok());
  EXPECT_EQ(executed, (std::vector<std::string>{"early", "first at 300", "second at 300", "odd 301", "late"}));
  // The renderer's own stages sit between them: opaque objects (250) before 300, the sky (350)
  // and transparent objects (450) before 600.
  const auto& order = renderer.lastPasses();
  // Five enqueued passes and three of the renderer's own make eight: 10, 250, 300, 300, 301, 350,
  // 450, 600. The size is asserted because the lines below index up to 7.
  ASSERT_EQ(order.size(), 8u);
  EXPECT_EQ(order[0], &early);
  EXPECT_EQ(static_cast<int>(order[1]->renderPassEvent), 250);
  EXPECT_EQ(order[2], &first);
  EXPECT_EQ(static_cast<int>(order[5]->renderPassEvent), 350);
  EXPECT_EQ(static_cast<int>(order[6]->renderPassEvent), 450);
  EXPECT_EQ(order[7], &late);
}

// Throws from execute(), the place where a real pass would meet a GL or target error.
struct FailingPass : RenderPass {
  void execute(RenderContext&, RenderingData&) override { throw RenderError("this pass broke"); }
};

TEST(Renderer, AFailingPassIsLoggedAndReportedWhileTheOthersRun) {
  RenderContext& context = renderTestContext();
  testsupport::LogRecorder log;
  std::vector<std::string> executed;
  FailingPass failing;
  failing.renderPassEvent = PassEvent::AfterOpaques;
  RecordingPass after("after", 500, executed);
  Renderer renderer(context);
  renderer.addFeature<EnqueueAll>().passes = {&failing, &after};
  Camera camera("Failing");
  camera.width = 8;
  camera.height = 8;
  RenderScene scene;
  // The error does not leave render(). The frame goes on with the next pass, while the result
  // counts the failure and keeps its message, and the log gets the same text once at Exception
  // level.
  const FrameResult result = renderer.render(camera, scene);
  EXPECT_EQ(result.failedPasses, 1);
  EXPECT_EQ(result.firstError, "this pass broke");
  EXPECT_EQ(executed, std::vector<std::string>{"after"});
  EXPECT_EQ(log.lines(LogLevel::Exception), std::vector<std::string>{"this pass broke"});
}

// A scene of named objects, one per case, all in front of the camera.
struct FilterScene {
  RenderScene scene;
  std::unique_ptr<Material> opaque = Material::ofShader("Vexil/Unlit", "opaque");
  std::unique_ptr<Material> transparent = Material::ofShader("Vexil/Transparent", "transparent");
  std::shared_ptr<Mesh> cube = Mesh::cube();

  // The layer is an index, while renderingLayers is a set of bits: layer 5 is selected by the mask
  // 1 << 5, but a rendering layer value of 8 is already bit 3. Objects added without an x sit on
  // top of one another, which does no harm because the tests read names from the trace, not
  // pixels.
  void add(const char* name, Material& material, int layer, std::uint32_t renderingLayers, float x = 0) {
    RenderObject object;
    object.name = name;
    object.mesh = cube;
    object.material = &material;
    object.localToWorld = Mat4::translation({x, 0, 0}) * Mat4::scale({0.2f, 0.2f, 0.2f});
    object.layer = layer;
    object.renderingLayerMask = renderingLayers;
    scene.add(std::move(object));
  }
};

// What one renderer list drew, from the trace of one camera frame.
struct ListPass : RenderPass {
  RendererList list;
  void execute(RenderContext& context, RenderingData& data) override {
    list.cullingResults = data.cullResults;
    const std::array<ShaderTagId, 3> tags{ShaderTags::unlit(), ShaderTags::forward(), ShaderTags::forwardOnly()};
    // Without sorting, the objects are drawn in the order they were added, and the expected
    // strings list them in that order.
    list.drawing = createDrawingSettings(tags, data, SortingCriteria::None);
    PooledCommandBuffer cmd("list");
    cmd->drawRendererList(list);
    context.executeCommandBuffer(*cmd);
  }
};

// Renders one frame with a list pass at its end and returns the last line of the trace. The
// renderer's own draws are traced as well, so the pass runs at AfterRendering to make its line the
// last one.
std::string drawnBy(RenderContext& context, const FilteringSettings& filtering, FilterScene& s, int cullingMask = -1) {
  ListPass pass;
  pass.renderPassEvent = PassEvent::AfterRendering;
  pass.list.filtering = filtering;
  Renderer renderer(context);
  renderer.addFeature<EnqueueAll>().passes = {&pass};
  Camera camera("Lists");
  camera.width = 16;
  camera.height = 16;
  camera.cullingMask = cullingMask;
  std::vector<std::string> trace;
  context.setTrace(&trace);
  const FrameResult result = renderer.render(camera, s.scene);
  // The trace is a local vector and the context is shared by the tests, so the pointer must be
  // taken back before this function returns.
  context.setTrace(nullptr);
  EXPECT_TRUE(result.ok()) << result.firstError;
  return trace.empty() ? "" : trace.back();
}

TEST(RendererList, FiltersByQueueLayerAndRenderingLayerAndCullsByMaskAndFrustum) {
  RenderContext& context = renderTestContext();
  FilterScene s;
  s.add("a", *s.opaque, 0, 1);
  s.add("b", *s.opaque, 5, 8);
  s.add("c", *s.opaque, 0, 9);
  s.add("d", *s.opaque, 0, 256);
  s.add("glass", *s.transparent, 0, 8);
  s.add("behind", *s.opaque, 0, 8, 50);  // far outside the view

  struct Case {
    const char* name;
    FilteringSettings filtering;
    // This mask acts when the camera culls, before the list filters anything. The value -1 has all
    // bits set and keeps every layer; ~(1 << 5) clears bit 5 alone, so only "b" is lost.
    int cullingMask;
    const char* drawn;
  };
  FilteringSettings opaqueBit3;
  opaqueBit3.renderQueueRange = RenderQueueRange::opaque();
  // Rendering layers match when the two masks share a bit. Against 8, "a" (1) and "d" (256) share
  // none, while "b" (8) and "c" (9 = 8 + 1) do. "glass" and "behind" have the bit too, but one is
  // in the transparent queue and the other is culled, which leaves "b, c".
  opaqueBit3.renderingLayerMask = 8;
  FilteringSettings layer5;
  layer5.layerMask = 1 << 5;
  FilteringSettings transparentOnly;
  transparentOnly.renderQueueRange = RenderQueueRange::transparent();
  const Case cases[] = {
      {"everything the camera sees", FilteringSettings{}, -1, "DrawRendererList into camera target: a, b, c, d, glass"},
      {"opaque with rendering layer bit 3", opaqueBit3, -1, "DrawRendererList into camera target: b, c"},
      {"layer 5 only", layer5, -1, "DrawRendererList into camera target: b"},
      {"transparent queue", transparentOnly, -1, "DrawRendererList into camera target: glass"},
      {"camera without layer 5", FilteringSettings{}, ~(1 << 5), "DrawRendererList into camera target: a, c, d, glass"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(drawnBy(context, c.filtering, s, c.cullingMask), c.drawn);
  }
}

TEST(CommandBuffer, NamedTargetsNeedAnAllocationAndTemporariesComeFromThePool) {
  RenderContext& context = renderTestContext();
  RenderTexture source({8, 8}, "source");
  const int missing = ShaderProperty::toId("_NothingMadeThis");
  PooledCommandBuffer cmd("named");
  // Recording a blit to a name that has no texture is accepted; the name is looked up when the
  // buffer is executed, and the error comes from there.
  cmd->blit(TargetIdentifier(&source), TargetIdentifier::named(missing));
  const std::string message = errorOf([&] { context.executeCommandBuffer(*cmd); });
  EXPECT_EQ(message, "Render target \"_NothingMadeThis\" is used but nothing allocated it");
  // The failed blit is still recorded, and without this clear it would run and throw again in the
  // loop below.
  cmd->clear();

  // A temporary got and released each frame is made once.
  const int temporary = ShaderProperty::toId("_PoolTest");
  const RenderTextureDescriptor descriptor{8, 8, ColorFormat::RGBA8, 4, 0};
  std::uint64_t texturesAfterFirst = 0;
  for (int frame = 0; frame < 3; ++frame) {
    // The name stands for a texture only between this call and the release, so the blit has to be
    // recorded between the two.
    cmd->getTemporaryRT(temporary, descriptor);
    cmd->blit(TargetIdentifier(&source), TargetIdentifier::named(temporary));
    cmd->releaseTemporaryRT(temporary);
    context.executeCommandBuffer(*cmd);
    cmd->clear();
    // The first frame may create the texture and whatever the blit needs. The count is taken after
    // it, so frames 1 and 2 must add nothing.
    if (frame == 0) texturesAfterFirst = context.createdObjects().total();
  }
  EXPECT_EQ(context.createdObjects().total(), texturesAfterFirst);

  // Buffers come back from the pool.
  CommandBuffer* first = CommandBufferPool::get("a");
  // The buffer "named" is still in use, so the next get() has to return the one released here,
  // under its new name.
  CommandBufferPool::release(first);
  EXPECT_EQ(CommandBufferPool::get("b"), first);
  EXPECT_EQ(first->name(), "b");
  CommandBufferPool::release(first);
}

TEST(CommandBuffer, BlitsThroughAMaterialPassAndResolvesMultisampledSources) {
  RenderContext& context = renderTestContext();
  auto fill = std::make_unique<Material>(Shader::compile(kFillShader, "test"), "fill");
  fill->setColor("_Color", {1, 0.5f, 0, 1});
  RenderTexture multisampled({8, 8, ColorFormat::RGBA8, 4, 0}, "msaa");
  RenderTexture plain({8, 8}, "plain");
  PooledCommandBuffer cmd("blits");
  // The fill shader reads no source texture, so "plain" can be passed as the source although
  // nothing has been drawn into it.
  cmd->blit(TargetIdentifier(&plain), TargetIdentifier(&multisampled), fill.get(), 0);
  // Without a material this is a plain copy, and going from 4 samples to a single-sample target it
  // has to resolve them. "plain" can be read back afterwards.
  cmd->blit(TargetIdentifier(&multisampled), TargetIdentifier(&plain));
  context.executeCommandBuffer(*cmd);
  // The green value 0.5 is 127.5 of 255 and may be stored as 127 or 128, hence near() and not an
  // exact match.
  EXPECT_TRUE(near(plain.readPixels().pixel(4, 4), rgba(255, 128, 0))) << hex(plain.readPixels().pixel(4, 4));
  cmd->clear();

  // The pass index is also checked on execution, not while recording: this call is outside
  // errorOf(), so a throw here would fail the test.
  cmd->blit(TargetIdentifier(&plain), TargetIdentifier(&multisampled), fill.get(), 3);
  EXPECT_EQ(errorOf([&] { context.executeCommandBuffer(*cmd); }), "Material \"fill\" has no pass 3 (it has 1)");
}

TEST(Renderer, DrawsLitObjectsOverTheSkyIntoAMultisampledTargetWithTheScenesAmbientLight) {
  RenderContext& context = renderTestContext();
  auto red = Material::ofShader("Vexil/Forward", "red");
  red->setColor("_Color", {1, 0, 0, 1});
  RenderScene scene;
  scene.lightDirection = {0, 0, 1};  // towards the camera: the cube's front face is fully lit
  RenderObject cube;
  cube.name = "cube";
  cube.mesh = Mesh::cube();
  cube.material = red.get();
  scene.add(cube);
  Camera camera("Lit");
  camera.width = 64;
  camera.height = 48;
  camera.msaaSamples = 4;
  camera.position = {0, 0, 3};
  camera.lookAt = {0, 0, 0};
  // Horizon and zenith are the same blue, so the sky has one colour wherever it is sampled and the
  // corner pixel needs no gradient worked out.
  camera.horizonColor = {0, 0, 1, 1};
  camera.zenithColor = {0, 0, 1, 1};
  Renderer renderer(context);
  ASSERT_TRUE(renderer.render(camera, scene).ok());
  const platform::Texture frame = camera.colorTexture()->readPixels();
  // (32, 24) is the middle of the 64 by 48 frame, where the cube is; (2, 2) is in a corner that
  // the cube does not reach.
  EXPECT_TRUE(near(frame.pixel(32, 24), rgba(255, 0, 0))) << hex(frame.pixel(32, 24));
  EXPECT_TRUE(near(frame.pixel(2, 2), rgba(0, 0, 255))) << hex(frame.pixel(2, 2));
  // No GL object is made once the first frame made the camera target, shaders and buffers.
  const GlObjectCounts before = context.createdObjects();
  ASSERT_TRUE(renderer.render(camera, scene).ok());
  EXPECT_EQ(context.createdObjects(), before);

  // Lit from above, the front face has the scenes' ambient light alone.
  RenderSettings& settings = RenderSettings::current();
  // This must be a copy, not a reference: the settings are shared beyond this test, and the old
  // colour is put back from here after the frame.
  const auto ambient = settings.ambientLight;
  settings.ambientLight = {0.5f, 0.5f, 0.5f, 1};
  // The front face looks along +z, at a right angle to this direction, so the direct light adds 0.
  // Red times the ambient 0.5 is 127.5, which gives the expected 128 within the tolerance of
  // near().
  scene.lightDirection = {0, 1, 0};
  ASSERT_TRUE(renderer.render(camera, scene).ok());
  settings.ambientLight = ambient;
  const std::uint32_t front = camera.colorTexture()->readPixels().pixel(32, 24);
  EXPECT_TRUE(near(front, rgba(128, 0, 0))) << hex(front);
}

}  // namespace
}  // namespace platform::render
