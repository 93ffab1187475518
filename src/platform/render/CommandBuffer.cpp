/*
 * Recording methods append one Command each and fill in only the fields its kind uses; nothing is
 * drawn until the context executes the list. The pool keeps its buffers in the render context's
 * resources, where one list owns them all and another holds those free for reuse.
 */
#include "platform/render/CommandBuffer.h"

#include "platform/render/RenderContext.h"
#include "platform/render/RenderResources.h"

namespace platform::render {

// The returned reference is valid only until the next add, which may reallocate the vector, so
// callers fill it in at once.
Command& CommandBuffer::add(CommandKind kind) {
  Command& command = m_commands.emplace_back();
  command.kind = kind;
  return command;
}

void CommandBuffer::setRenderTarget(const TargetIdentifier& target) { add(CommandKind::SetRenderTarget).target = target; }

void CommandBuffer::clearRenderTarget(bool clearDepth, bool clearColor, Color color) {
  Command& c = add(CommandKind::ClearRenderTarget);
  c.clearDepth = clearDepth;
  c.clearColor = clearColor;
  c.color = color;
}

void CommandBuffer::blit(const TargetIdentifier& source, const TargetIdentifier& destination, const Material* material,
                         int pass) {
  Command& c = add(CommandKind::Blit);
  c.source = source;
  c.target = destination;
  c.material = material;
  c.pass = pass;
}

void CommandBuffer::drawRendererList(const RendererList& list) { add(CommandKind::DrawRendererList).rendererList = list; }

void CommandBuffer::drawProcedural(const Mat4& matrix, const Material* material, int pass, Topology topology,
                                   int vertexCount, int instanceCount, const MaterialPropertyBlock* properties) {
  Command& c = add(CommandKind::DrawProcedural);
  c.matrix = matrix;
  c.material = material;
  c.pass = pass;
  c.topology = topology;
  c.vertexCount = vertexCount;
  c.instanceCount = instanceCount;
  // Stored as a plain pointer, so the property block must stay alive and keep its values until the
  // buffer has executed.
  c.properties = properties;
}

void CommandBuffer::beginSample(std::string_view name) { add(CommandKind::BeginSample).name = name; }

void CommandBuffer::endSample(std::string_view name) { add(CommandKind::EndSample).name = name; }

void CommandBuffer::getTemporaryRT(int nameId, const RenderTextureDescriptor& descriptor, FilterMode filterMode) {
  Command& c = add(CommandKind::GetTemporary);
  c.nameId = nameId;
  c.descriptor = descriptor;
  c.filterMode = filterMode;
}

void CommandBuffer::releaseTemporaryRT(int nameId) { add(CommandKind::ReleaseTemporary).nameId = nameId; }

CommandBuffer* CommandBufferPool::get(std::string_view name) {
  auto& pool = RenderContext::require().resources().commandBuffers;
  CommandBuffer* buffer = nullptr;
  if (!pool.free.empty()) {
    buffer = pool.free.back();
    pool.free.pop_back();
  } else {
    // The unique_ptr in the owning list keeps the buffer's address stable when that list grows, so
    // pointers already handed out stay valid.
    buffer = pool.all.emplace_back(std::make_unique<CommandBuffer>()).get();
  }
  buffer->setName(name);
  return buffer;
}

void CommandBufferPool::release(CommandBuffer* buffer) {
  if (!buffer) return;
  RenderContext* context = RenderContext::current();
  // The free list belongs to the context, so with none current there is nowhere to return the
  // buffer.
  if (!context) return;
  // Cleared before it goes back, so the next user starts with no commands. Release a buffer only
  // once, as get may hand it out again right away.
  buffer->clear();
  context->resources().commandBuffers.free.push_back(buffer);
}

}  // namespace platform::render
