/*
 * Opens an EGL display, makes a GL ES 3 context current with no surface, and publishes the object
 * through g_current, which current(), require() and isLiveContext() read. The constructor sets
 * g_current as its last step, so one that throws never registers itself. Command buffers, global
 * textures and tracing go to a RenderResources that is built on first use and destroyed first,
 * while the context can still take GL calls. The globals have no locking, so creation, use and
 * destruction belong to one thread.
 */
#include "platform/render/RenderContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

#include "platform/render/Gl.h"
#include "platform/render/RenderError.h"
#include "platform/render/RenderResources.h"

namespace platform::render {
namespace {

RenderContext* g_current = nullptr;
// Incremented before use, so the first context gets 1 and 0 can mean "no context". A later context
// gets 2, and names recorded under 1 no longer count as live.
std::uint64_t g_lastSerial = 0;

// eglGetError reports the latest EGL call on this thread and resets the stored code, so it can be
// read only once per failure.
std::string eglErrorText(const char* what) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
  return std::string(what) + " failed (EGL error " + code + ")";
}

// Matches whole words only. Looking for "EGL_KHR_image" in "EGL_KHR_image_base EGL_KHR_image", the
// first hit is followed by '_' and rejected, and the second is accepted. The name must not be
// empty, because the search advances by its length.
bool hasExtension(const char* list, const char* name) {
  if (!list) return false;
  const std::size_t length = std::strlen(name);
  for (const char* at = std::strstr(list, name); at; at = std::strstr(at + length, name)) {
    // The test against the list's start comes first, so at[-1] is never read before the string.
    const bool startsWord = at == list || at[-1] == ' ';
    const bool endsWord = at[length] == '\0' || at[length] == ' ';
    if (startsWord && endsWord) return true;
  }
  return false;
}

// The surfaceless platform where EGL offers it (no window system needed), else the default display.
EGLDisplay openDisplay() {
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
    EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display != EGL_NO_DISPLAY) return display;
  }
  return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

// glGetString returns null on an error, and a std::string must not be built from null.
std::string glText(GLenum name) {
  const auto* text = reinterpret_cast<const char*>(glGetString(name));
  return text ? text : "";
}

}  // namespace

RenderContext::RenderContext() {
  // Tested before any EGL call, so a refused second context leaves the first one current.
  if (g_current) throw RenderError("A render context already exists; the app has one");
  EGLDisplay display = openDisplay();
  if (display == EGL_NO_DISPLAY) throw RenderError(eglErrorText("eglGetDisplay"));
  EGLint major = 0, minor = 0;
  if (!eglInitialize(display, &major, &minor)) throw RenderError(eglErrorText("eglInitialize"));
  m_display = display;

  auto fail = [&](const char* what) {
    throw RenderError(eglErrorText(what));
  };
  if (!eglBindAPI(EGL_OPENGL_ES_API)) fail("eglBindAPI");
  const EGLint configAttributes[] = {EGL_SURFACE_TYPE,    EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT,
                                     EGL_RED_SIZE,        8,               EGL_GREEN_SIZE,      8,
                                     EGL_BLUE_SIZE,       8,               EGL_ALPHA_SIZE,      8,
                                     EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configCount = 0;
  // EGL reports success even when no config matches, so the count has to be tested as well.
  if (!eglChooseConfig(display, configAttributes, &config, 1, &configCount) || configCount < 1) {
    fail("eglChooseConfig for GL ES 3");
  }
  const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
  if (context == EGL_NO_CONTEXT) fail("eglCreateContext for GL ES 3");
  m_context = context;
  if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
    eglDestroyContext(display, context);
    m_context = nullptr;
    fail("eglMakeCurrent without a surface");
  }

  m_renderer = glText(GL_RENDERER);
  m_version = glText(GL_VERSION);
  GLint samples = 1;
  glGetIntegerv(GL_MAX_SAMPLES, &samples);
  // Never below 1, so callers can clamp a sample count to it directly.
  m_maxSamples = samples > 0 ? samples : 1;
  checkGl("Reading the context's limits");
  m_serial = ++g_lastSerial;
  g_current = this;
}

RenderContext::~RenderContext() {
  // The pipeline's objects go while the context is still current and live.
  m_resources.reset();
  // Cleared only after m_resources is gone: isLiveContext still answers true for this serial while
  // those objects delete their GL names.
  if (g_current == this) g_current = nullptr;
  auto display = static_cast<EGLDisplay>(m_display);
  // EGL defers destroying a context that is still current, so it is unbound first.
  eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (m_context) eglDestroyContext(display, static_cast<EGLContext>(m_context));
  // The display stays initialised for the process: EGL displays are process-wide, and
  // terminating one unloads the driver with allocations of its own still listed as live.
  eglReleaseThread();
}

RenderContext* RenderContext::current() { return g_current; }

bool isLiveContext(std::uint64_t serial) { return g_current && serial != 0 && g_current->serial() == serial; }

void RenderContext::executeCommandBuffer(const CommandBuffer& buffer) { resources().executor.execute(buffer); }

void RenderContext::setGlobalTexture(int nameId, RenderTexture* texture) {
  resources().temporaries.setGlobal(nameId, texture);
}

void RenderContext::setTrace(std::vector<std::string>* lines) { resources().executor.setTrace(lines); }

// Built on the first call, which may come through executeCommandBuffer, setGlobalTexture or
// setTrace.
RenderResources& RenderContext::resources() {
  if (!m_resources) m_resources = std::make_unique<RenderResources>(*this);
  return *m_resources;
}

RenderContext& RenderContext::require() {
  if (!g_current) throw RenderError("No render context");
  return *g_current;
}

// No surface is bound, so drawing needs a framebuffer object.
void RenderContext::makeCurrent() {
  auto display = static_cast<EGLDisplay>(m_display);
  if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, static_cast<EGLContext>(m_context))) {
    throw RenderError(eglErrorText("eglMakeCurrent"));
  }
}

// Counts only rise; deletions are not subtracted. Comparing copies taken before and after a frame,
// 4 textures then 5 means one was made. A new kind needs its own case here to be counted.
void RenderContext::noteCreated(GlObjectKind kind) {
  switch (kind) {
    case GlObjectKind::Texture: ++m_created.textures; break;
    case GlObjectKind::Framebuffer: ++m_created.framebuffers; break;
    case GlObjectKind::Renderbuffer: ++m_created.renderbuffers; break;
    case GlObjectKind::Program: ++m_created.programs; break;
    case GlObjectKind::Buffer: ++m_created.buffers; break;
    case GlObjectKind::VertexArray: ++m_created.vertexArrays; break;
  }
}

}  // namespace platform::render
