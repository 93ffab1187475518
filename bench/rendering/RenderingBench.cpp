// One frame of the render sample through the three render features, against what those
// features must draw measured alone on the same context: the scene without features, and each
// feature's full-screen passes recorded straight into command buffers. The ratio of the frame
// to the sum shows what the features and the pipeline add (target: 1.2 at most). Every
// benchmark finishes the GPU's work each iteration, and the frame checks that no GL object is
// made after its first frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "SampleScene.h"
#include "common/RatioReporter.h"
#include "common/Smoke.h"
#include "platform/render/CommandBuffer.h"
#include "platform/render/Gl.h"
#include "platform/render/RenderContext.h"
#include "platform/render/RenderResources.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/ShaderProperty.h"

namespace {

using namespace platform::render;

int width() { return vexil_bench::sized(1280, 64); }
int height() { return vexil_bench::sized(720, 36); }

RenderContext& context() {
  static RenderContext made;
  return made;
}

void BM_FrameThroughFeatures(benchmark::State& state) {
  RenderContext& gl = context();
  Vexil::Samples::SampleScene sample(gl, width(), height());
  if (!sample.render().ok()) state.SkipWithError("the frame failed");
  glFinish();
  const GlObjectCounts afterFirst = gl.createdObjects();
  for (auto _ : state) {
    benchmark::DoNotOptimize(sample.render().failedPasses);
    glFinish();
  }
  const auto made = static_cast<double>(gl.createdObjects().total() - afterFirst.total());
  state.counters["gl_objects_after_first_frame"] = made;
  if (made > 0) state.SkipWithError("GL objects were made after the first frame");
}

void BM_Baseline_SceneAlone(benchmark::State& state) {
  Vexil::Samples::SampleScene sample(context(), width(), height(), false);
  sample.render();
  glFinish();
  for (auto _ : state) {
    benchmark::DoNotOptimize(sample.render().failedPasses);
    glFinish();
  }
}

// The camera's colour target (4 samples, with depth) and the targets the features' passes use,
// made before timing.
struct Targets {
  RenderTexture camera{{width(), height(), ColorFormat::RGBA8, 4, 24}, "camera"};
  RenderTexture single{{width(), height(), ColorFormat::RGBA8, 1, 0}, "single"};
  RenderTexture multisampled{{width(), height(), ColorFormat::RGBA8, 4, 0}, "multisampled"};
};

void timeBuffer(benchmark::State& state, const CommandBuffer& cmd) {
  RenderContext& gl = context();
  gl.executeCommandBuffer(cmd);
  glFinish();
  for (auto _ : state) {
    gl.executeCommandBuffer(cmd);
    glFinish();
  }
}

// The colour effect: the camera's colour through its material into a single-sample
// temporary, and copied back.
void BM_Baseline_ColorEffectPasses(benchmark::State& state) {
  Vexil::Samples::SampleScene sample(context(), 16, 16);
  Targets t;
  sample.screenColorMaterial().setFloat("_Intensity", 0.6f);
  CommandBuffer cmd("color effect");
  cmd.blit(&t.camera, &t.single, &sample.screenColorMaterial(), 0);
  cmd.blit(&t.single, &t.camera);
  timeBuffer(state, cmd);
}

// The outline: the mask cleared, the outlined objects drawn into it, one composite triangle.
void BM_Baseline_OutlinePasses(benchmark::State& state) {
  Vexil::Samples::SampleScene sample(context(), width(), height());
  Targets t;
  CullingResults culling;
  sample.scene().cull(sample.camera(), culling);
  const Camera& camera = sample.camera();
  context().resources().executor.setCamera({&t.camera, camera.projection() * camera.view(), camera.position,
                                            sample.scene().lightDirection, sample.scene().lightColor});
  RendererList list;
  list.cullingResults = &culling;
  for (ShaderTagId tag : {ShaderTags::unlit(), ShaderTags::forward(), ShaderTags::forwardOnly()}) list.drawing.addTag(tag);
  list.filtering.renderQueueRange = RenderQueueRange::opaque();
  list.filtering.renderingLayerMask = 8;
  MaterialPropertyBlock block;
  block.setTexture("_OutlineMask", &t.single);
  CommandBuffer cmd("outline");
  cmd.setRenderTarget(&t.single);
  cmd.clearRenderTarget(true, true, Color{0, 0, 0, 0});
  cmd.drawRendererList(list);
  cmd.setRenderTarget(&t.camera);
  cmd.drawProcedural(Mat4::identity(), &sample.outlineMaterial(), 0, Topology::Triangles, 3, 1, &block);
  timeBuffer(state, cmd);
  context().resources().executor.clearCamera();
}

// The main-camera mask: the camera's colour through its material into a temporary of the
// camera's sample count, and copied back.
void BM_Baseline_MaskBlitPasses(benchmark::State& state) {
  Vexil::Samples::SampleScene sample(context(), 16, 16);
  Targets t;
  CommandBuffer cmd("mask blit");
  cmd.blit(&t.camera, &t.multisampled, &sample.maskMaterial(), 0);
  cmd.blit(&t.multisampled, &t.camera);
  timeBuffer(state, cmd);
}

BENCHMARK(BM_FrameThroughFeatures)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Baseline_SceneAlone)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Baseline_ColorEffectPasses)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Baseline_OutlinePasses)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Baseline_MaskBlitPasses)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  vexil_bench::RatioReporter reporter([](const vexil_bench::RatioReporter& r) {
    std::printf("%d x %d on %s\n", width(), height(), context().rendererName().c_str());
    const auto frame = r.time("BM_FrameThroughFeatures");
    double sum = 0;
    bool complete = frame.has_value();
    for (const char* part : {"BM_Baseline_SceneAlone", "BM_Baseline_ColorEffectPasses", "BM_Baseline_OutlinePasses",
                             "BM_Baseline_MaskBlitPasses"}) {
      const auto t = r.time(part);
      complete = complete && t.has_value();
      sum += t.value_or(0);
    }
    if (complete && sum > 0) {
      std::printf("Frame through the three features / (scene alone + their passes alone): %.3f ms vs %.3f ms, "
                  "ratio %.3f (target 1.2 at most)\n",
                  *frame, sum, *frame / sum);
    }
    if (const auto made = r.counter("BM_FrameThroughFeatures", "gl_objects_after_first_frame")) {
      std::printf("GL objects made after the first frame: %.0f\n", *made);
    }
  });
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
