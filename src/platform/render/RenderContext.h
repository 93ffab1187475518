// RenderContext: the app's one GPU context. OpenGL ES 3 through EGL; on a desktop without a
// display or GPU it runs on EGL's surfaceless platform (Mesa's software rasteriser), on a
// device the same calls reach its GPU.
//
// How to use it:
//   - Make one per app on the frame thread and keep it for the app's life. The constructor
//     opens the EGL display, creates a GL ES 3 context and makes it current on the calling
//     thread; it throws RenderError (with EGL's error) when that is not possible.
//     RenderContext::current() is the live one (null when none).
//   - Draw into a RenderTexture (RenderTexture.h): an RGBA texture with its framebuffer.
//     `target.bindAsTarget()` binds its framebuffer and sets the viewport to its size; then
//     issue GL ES 3 calls (include "platform/render/Gl.h"), or let another library draw into
//     the bound framebuffer (an immediate-mode GUI backend initialised with "#version 300 es").
//   - Read the pixels back with `target.readPixels()` (a platform::Texture, rows top to bottom)
//     or write them with `target.writePng(path)`.
//   - Every GL object the render platform makes is counted in createdObjects(), so a caller
//     can check that a frame made none.
// Frame thread only: the context is current on the thread that made it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::render {

class CommandBuffer;
class RenderResources;

// How many GL objects of each kind the render platform has created on this context.
struct GlObjectCounts {
  std::uint64_t textures = 0;
  std::uint64_t framebuffers = 0;
  std::uint64_t renderbuffers = 0;
  std::uint64_t programs = 0;
  std::uint64_t buffers = 0;
  std::uint64_t vertexArrays = 0;

  std::uint64_t total() const { return textures + framebuffers + renderbuffers + programs + buffers + vertexArrays; }
  friend bool operator==(const GlObjectCounts&, const GlObjectCounts&) = default;
};

enum class GlObjectKind { Texture, Framebuffer, Renderbuffer, Program, Buffer, VertexArray };

class RenderContext {
 public:
  // Opens the display and makes a GL ES 3 context current on the calling thread. Only one
  // context may live at a time: a second one throws RenderError.
  RenderContext();
  ~RenderContext();
  RenderContext(const RenderContext&) = delete;
  RenderContext& operator=(const RenderContext&) = delete;

  // The live context, or null.
  static RenderContext* current();
  // current(), or RenderError("No render context") when there is none.
  static RenderContext& require();

  // Makes the context current on the calling thread again (after other code changed it).
  void makeCurrent();

  // The driver's GL_RENDERER and GL_VERSION texts ("llvmpipe (LLVM 15, 256 bits)", "OpenGL ES 3.2 Mesa ...").
  const std::string& rendererName() const { return m_renderer; }
  const std::string& versionText() const { return m_version; }
  // The largest multisample count a render target can have.
  int maxSamples() const { return m_maxSamples; }

  // GL objects created so far by the render platform; noteCreated is called where one is made.
  const GlObjectCounts& createdObjects() const { return m_created; }
  void noteCreated(GlObjectKind kind);

  // Unique for each context the process makes; objects holding GL names compare it before
  // deleting them, so a name of a context that is gone never reaches a newer one.
  std::uint64_t serial() const { return m_serial; }
  // Runs the buffer's commands now, in order (CommandBuffer.h); throws RenderError at the first
  // that fails.
  void executeCommandBuffer(const CommandBuffer& buffer);
  // Names `texture` under a shader property id for every command and material of the context
  // (a texture other rendering code provides, found by named targets and samplers); null removes it.
  void setGlobalTexture(int nameId, class RenderTexture* texture);
  // While `lines` is set, each executed command and each render texture made appends a line to
  // it (for tests and for finding out what a frame did).
  void setTrace(std::vector<std::string>* lines);

  // What the render pipeline keeps on this context (shaders, pools, the command executor).
  RenderResources& resources();

 private:
  void* m_display = nullptr;  // EGLDisplay
  void* m_context = nullptr;  // EGLContext
  std::string m_renderer;
  std::string m_version;
  int m_maxSamples = 1;
  GlObjectCounts m_created;
  std::uint64_t m_serial = 0;
  std::unique_ptr<RenderResources> m_resources;
};

// True when `serial` is the live context's (GL names made under it may be deleted).
bool isLiveContext(std::uint64_t serial);

}  // namespace platform::render
