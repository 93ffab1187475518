// CommandBuffer: a list of rendering commands recorded by a pass and executed in order on the
// render context (RenderContext::executeCommandBuffer). Recording copies small values only;
// names given to profiling scopes must outlive the execution. Buffers come from the context's
// pool (CommandBufferPool) so a frame makes none.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialProperties.h"
#include "platform/render/Math.h"
#include "platform/render/RenderTargets.h"
#include "platform/render/RendererList.h"

namespace platform::render {

enum class Topology { Triangles, TriangleStrip, Lines, Points };

enum class CommandKind {
  SetRenderTarget,
  ClearRenderTarget,
  Blit,
  DrawRendererList,
  DrawProcedural,
  BeginSample,
  EndSample,
  GetTemporary,
  ReleaseTemporary,
};

struct Command {
  CommandKind kind;
  TargetIdentifier target;  // drawn into (set target, blit destination)
  TargetIdentifier source;  // read (blit source)
  platform::Ref<const Material> material;
  int pass = 0;
  bool clearDepth = false;
  bool clearColor = false;
  Color color;
  Mat4 matrix;
  const MaterialPropertyBlock* properties = nullptr;
  Topology topology = Topology::Triangles;
  int vertexCount = 0;
  int instanceCount = 0;
  RendererList rendererList;
  RenderTextureDescriptor descriptor;
  FilterMode filterMode = FilterMode::Point;
  int nameId = 0;
  std::string_view name;
};

class CommandBuffer {
 public:
  CommandBuffer() = default;
  explicit CommandBuffer(std::string name) : m_name(std::move(name)) {}

  const std::string& name() const { return m_name; }
  void setName(std::string_view name) { m_name.assign(name); }
  const std::vector<Command>& commands() const { return m_commands; }
  // Forgets the recorded commands (their storage is kept).
  void clear() { m_commands.clear(); }

  void setRenderTarget(const TargetIdentifier& target);
  void clearRenderTarget(bool clearDepth, bool clearColor, Color color);
  // Draws `source` into `destination` through `material`'s pass `pass` (-1: every pass in
  // order) with the source bound as "_SourceTexture"; with no material, a plain copy. With a
  // material the source may be none (TargetIdentifier()): the pass draws from its properties.
  void blit(const TargetIdentifier& source, const TargetIdentifier& destination, const Material* material = nullptr,
            int pass = 0);
  void drawRendererList(const RendererList& list);
  // Draws `vertexCount` vertices without a vertex buffer (the shader makes positions from the
  // vertex index), `instanceCount` times, into the current target.
  void drawProcedural(const Mat4& matrix, const Material* material, int pass, Topology topology, int vertexCount,
                      int instanceCount = 1, const MaterialPropertyBlock* properties = nullptr);
  void beginSample(std::string_view name);
  void endSample(std::string_view name);
  // A temporary texture for the property id `nameId`, from the context's pool, until released.
  void getTemporaryRT(int nameId, const RenderTextureDescriptor& descriptor, FilterMode filterMode = FilterMode::Point);
  void releaseTemporaryRT(int nameId);

 private:
  Command& add(CommandKind kind);
  std::string m_name;
  std::vector<Command> m_commands;
};

// Command buffers of the current context, re-used: get() hands out a released one when there
// is one, release() gives it back empty.
class CommandBufferPool {
 public:
  static CommandBuffer* get(std::string_view name);
  static void release(CommandBuffer* buffer);
};

// A command buffer from the pool, given back when the scope ends (also when a pass throws).
class PooledCommandBuffer {
 public:
  explicit PooledCommandBuffer(std::string_view name) : m_buffer(CommandBufferPool::get(name)) {}
  ~PooledCommandBuffer() { CommandBufferPool::release(m_buffer); }
  PooledCommandBuffer(const PooledCommandBuffer&) = delete;
  PooledCommandBuffer& operator=(const PooledCommandBuffer&) = delete;
  CommandBuffer& operator*() const { return *m_buffer; }
  CommandBuffer* operator->() const { return m_buffer; }

 private:
  CommandBuffer* m_buffer;
};

// A profiling scope named once, opened and closed on command buffers.
class ProfilingSampler {
 public:
  explicit ProfilingSampler(std::string name) : m_name(std::move(name)) {}
  const std::string& name() const { return m_name; }

 private:
  std::string m_name;
};

// Records the sampler's begin now and its end when the scope closes (an error included).
class ProfilingScope {
 public:
  ProfilingScope(CommandBuffer& buffer, const ProfilingSampler& sampler) : m_buffer(buffer), m_sampler(sampler) {
    m_buffer.beginSample(m_sampler.name());
  }
  ~ProfilingScope() { m_buffer.endSample(m_sampler.name()); }
  ProfilingScope(const ProfilingScope&) = delete;
  ProfilingScope& operator=(const ProfilingScope&) = delete;

 private:
  CommandBuffer& m_buffer;
  const ProfilingSampler& m_sampler;
};

}  // namespace platform::render
