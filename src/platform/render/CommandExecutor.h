// Runs command buffers on the context, in order: binds targets (resolving identifiers to
// textures), clears, blits through the copy shader or a material, draws renderer lists and
// procedural geometry, times profiling scopes. Errors are RenderErrors naming what failed: a
// named target nothing allocated, a released texture, a material without the pass asked for.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/CommandBuffer.h"
#include "platform/render/Math.h"
#include "platform/render/RenderTexture.h"

namespace platform::render {

class RenderContext;
class Shader;
class ShaderPass;

// What draws of scene objects need from the camera being rendered.
struct CameraConstants {
  RenderTexture* colorTarget = nullptr;  // what "camera target" means while it renders
  Mat4 viewProjection;
  Vec3 position;
  Vec3 lightDirection{0, 1, 0};  // towards the light, world space
  Color lightColor{1, 1, 1, 1};
  Color ambientColor{0.2f, 0.2f, 0.2f, 1};  // the scenes' ambient light (RenderSettings)
};

// Time spent in one profiling scope name (command submission on the CPU).
struct ProfileSample {
  std::string name;
  std::uint64_t calls = 0;
  double seconds = 0;
};

class CommandExecutor {
 public:
  explicit CommandExecutor(RenderContext& context) : m_context(context) {}

  void execute(const CommandBuffer& buffer);

  void setCamera(const CameraConstants& camera) { m_camera = camera; }
  const CameraConstants& camera() const { return m_camera; }
  // Ends the camera: "camera target" means nothing until the next setCamera.
  void clearCamera() { m_camera = {}; }

  // While set, every command executed and texture made appends one line to `lines`.
  void setTrace(std::vector<std::string>* lines) { m_trace = lines; }
  bool tracing() const { return m_trace != nullptr; }
  void trace(std::string line);

  const std::vector<ProfileSample>& profile() const { return m_profile; }
  // Draws with the scene-object path: matrices, the pass's state and the material's values.
  void drawObject(const RenderObject& object, const Material& material, int pass);

 private:
  RenderTexture* resolve(const TargetIdentifier& target);
  void bindTarget(const TargetIdentifier& target);
  void blit(const Command& command);
  void drawRendererList(const RendererList& list);
  void drawProcedural(const Command& command);
  void usePass(const ShaderPass& pass, const Material* material, const MaterialPropertyBlock* block,
               RenderTexture* source, const Mat4& objectToWorld);
  void beginSample(std::string_view name);
  void endSample(std::string_view name);

  RenderContext& m_context;
  CameraConstants m_camera;
  TargetIdentifier m_boundTarget;
  RenderTexture* m_boundTexture = nullptr;
  std::vector<std::string>* m_trace = nullptr;
  std::vector<ProfileSample> m_profile;
  struct OpenSample {
    std::size_t index;
    std::chrono::steady_clock::time_point start;
  };
  std::vector<OpenSample> m_openSamples;
  std::vector<const RenderObject*> m_sorted;
};

}  // namespace platform::render
