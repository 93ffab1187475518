// One frame of the render sample through the three render features, against what those
// features must draw measured alone on the same context: the scene without features, and each
// feature's full-screen passes recorded straight into command buffers. The ratio of the frame
// to the sum shows what the features and the pipeline add (target: 1.2 at most). Each measure
// finishes the GPU's work, and the run checks that no GL object is made after the first frame.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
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

// Set when a frame failed or made GL objects after the first: the run ends with exit code 1.
bool g_failed = false;

void fail(benchmark::State& state, const char* why) {
  g_failed = true;
  state.SkipWithError(why);
}

int width() { return vexil_bench::sized(1280, 64); }
int height() { return vexil_bench::sized(720, 36); }

RenderContext& context() {
  static RenderContext made;
  return made;
}

// The baselines: what the three features must draw, recorded straight into command buffers on
// targets made before timing, with the sample's own materials.
struct Baselines {
  explicit Baselines(Vexil::Samples::SampleScene& sample)
      : camera({width(), height(), ColorFormat::RGBA8, 4, 24}, "camera"),
        single({width(), height(), ColorFormat::RGBA8, 1, 0}, "single"),
        multisampled({width(), height(), ColorFormat::RGBA8, 4, 0}, "multisampled"),
        colorEffect("color effect"),
        outline("outline"),
        maskBlit("mask blit") {
    sample.scene().cull(sample.camera(), culling);
    const Camera& view = sample.camera();
    cameraConstants = {&camera, view.projection() * view.view(), view.position, sample.scene().lightDirection,
                       sample.scene().lightColor};

    // The colour effect: the camera's colour through its material into a single-sample
    // temporary, and copied back.
    colorEffect.blit(&camera, &single, &sample.screenColorMaterial(), 0);
    colorEffect.blit(&single, &camera);

    // The outline: the mask cleared, the outlined objects drawn into it, one composite triangle.
    RendererList list;
    list.cullingResults = &culling;
    for (ShaderTagId tag : {ShaderTags::unlit(), ShaderTags::forward(), ShaderTags::forwardOnly()}) {
      list.drawing.addTag(tag);
    }
    list.filtering.renderQueueRange = RenderQueueRange::opaque();
    list.filtering.renderingLayerMask = 8;
    maskBlock.setTexture("_OutlineMask", &single);
    outline.setRenderTarget(&single);
    outline.clearRenderTarget(true, true, Color{0, 0, 0, 0});
    outline.drawRendererList(list);
    outline.setRenderTarget(&camera);
    outline.drawProcedural(Mat4::identity(), &sample.outlineMaterial(), 0, Topology::Triangles, 3, 1, &maskBlock);

    // The main-camera mask: through its material into a temporary of the camera's sample
    // count, and copied back.
    maskBlit.blit(&camera, &multisampled, &sample.maskMaterial(), 0);
    maskBlit.blit(&multisampled, &camera);
  }

  void run(RenderContext& gl, const CommandBuffer& cmd) {
    CommandExecutor& executor = gl.resources().executor;
    executor.setCamera(cameraConstants);
    gl.executeCommandBuffer(cmd);
    executor.clearCamera();
  }

  RenderTexture camera;
  RenderTexture single;
  RenderTexture multisampled;
  CullingResults culling;
  CameraConstants cameraConstants;
  MaterialPropertyBlock maskBlock;
  CommandBuffer colorEffect;
  CommandBuffer outline;
  CommandBuffer maskBlit;
};

double timed(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  glFinish();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Each iteration times, one after the other on the same context, the frame through the three
// features, the scene alone and each feature's passes alone, each finished on the GPU before
// the next starts; interleaving keeps a busy machine's drift out of the ratio. The iteration's
// time is the frame's.
void BM_FrameAgainstItsPasses(benchmark::State& state) {
  RenderContext& gl = context();
  Vexil::Samples::SampleScene withFeatures(gl, width(), height());  // made first: the main camera
  Vexil::Samples::SampleScene alone(gl, width(), height(), false);
  Baselines baselines(withFeatures);

  auto frame = [&] {
    if (!withFeatures.render().ok()) fail(state, "the frame failed");
  };
  auto parts = std::array<std::function<void()>, 4>{
      [&] { alone.render(); },
      [&] { baselines.run(gl, baselines.colorEffect); },
      [&] { baselines.run(gl, baselines.outline); },
      [&] { baselines.run(gl, baselines.maskBlit); },
  };
  timed(frame);
  for (auto& part : parts) timed(part);
  const GlObjectCounts afterFirst = gl.createdObjects();

  double frameMs = 0;
  std::array<double, 4> partMs{};
  for (auto _ : state) {
    const double ms = timed(frame);
    frameMs += ms;
    for (std::size_t i = 0; i < parts.size(); ++i) partMs[i] += timed(parts[i]);
    state.SetIterationTime(ms / 1000.0);
  }
  const auto n = static_cast<double>(state.iterations());
  const double sum = (partMs[0] + partMs[1] + partMs[2] + partMs[3]) / n;
  state.counters["frame_ms"] = frameMs / n;
  state.counters["scene_alone_ms"] = partMs[0] / n;
  state.counters["color_effect_ms"] = partMs[1] / n;
  state.counters["outline_ms"] = partMs[2] / n;
  state.counters["mask_blit_ms"] = partMs[3] / n;
  state.counters["sum_ms"] = sum;
  state.counters["ratio"] = sum > 0 ? frameMs / n / sum : 0;
  const auto made = static_cast<double>(gl.createdObjects().total() - afterFirst.total());
  state.counters["gl_objects_after_first_frame"] = made;
  if (made > 0) fail(state, "GL objects were made after the first frame");
}

BENCHMARK(BM_FrameAgainstItsPasses)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  vexil_bench::RatioReporter reporter([](const vexil_bench::RatioReporter& r) {
    std::printf("%d x %d on %s\n", width(), height(), context().rendererName().c_str());
    const char* run = "BM_FrameAgainstItsPasses";
    const auto frame = r.counter(run, "frame_ms");
    const auto sum = r.counter(run, "sum_ms");
    const auto ratio = r.counter(run, "ratio");
    if (frame && sum && ratio) {
      std::printf("Frame through the three features / (scene alone + each feature's passes alone): %.3f ms vs "
                  "%.3f ms (scene %.3f, colour effect %.3f, outline %.3f, mask blit %.3f), ratio %.3f (target 1.2 "
                  "at most)\n",
                  *frame, *sum, r.counter(run, "scene_alone_ms").value_or(0), r.counter(run, "color_effect_ms").value_or(0),
                  r.counter(run, "outline_ms").value_or(0), r.counter(run, "mask_blit_ms").value_or(0), *ratio);
    }
    if (const auto made = r.counter(run, "gl_objects_after_first_frame")) {
      std::printf("GL objects made after the first frame: %.0f\n", *made);
    }
  });
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return g_failed ? 1 : 0;
}
