/*
 * Draws ImGui's frames through its OpenGL backend into an offscreen texture of the screen's size,
 * and can return the last one as an opaque image. create() ties a renderer to the current render
 * context, starts the backend and publishes the device's description. A frame then goes through
 * newFrame(), draw() and, if wanted, readBack(). Calls into the backend first make the context
 * current and afterwards clear the GL error queue, which the rest of the renderer shares.
 */
#include "platform/gui/GuiRenderer.h"

#include <backends/imgui_impl_opengl3.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "platform/gui/SystemInfo.h"
#include "platform/log/Log.h"
#include "platform/render/Gl.h"
#include "platform/render/RenderContext.h"
#include "platform/render/RenderError.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/Screen.h"

namespace platform::detail {
namespace {

using render::RenderContext;
using render::RenderTexture;

// ImGui's backend also probes desktop-only state on a GL ES context; the errors that leaves
// are its own and must not surface at the render platform's next check.
void dropGlErrors() {
  // The condition does the work, as glGetError removes one error per call. The limit keeps a
  // context that reports errors endlessly from hanging the program.
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
  }
}

std::string glText(GLenum name) {
  const auto* text = reinterpret_cast<const char*>(glGetString(name));
  // glGetString returns null on failure, which std::string must not be built from.
  return text ? text : "";
}

// The graphics device as the pages show it, from the context the GUI draws on.
GraphicsInfo describeGraphics(const RenderContext& context) {
  // The queries below read whichever context is current, so the caller must have made this one
  // current first.
  GraphicsInfo info;
  info.deviceName = context.rendererName();
  info.deviceVersion = context.versionText();
  info.deviceVendor = glText(GL_VENDOR);
  info.api = info.deviceVersion.find("OpenGL ES") != std::string::npos ? GraphicsApi::OpenGLES3 : GraphicsApi::OpenGLCore;
  GLint major = 0;
  GLint minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  // Version 3.2 becomes 32.
  info.shaderLevel = major * 10 + minor;
  info.supportsShadows = major >= 3;
  // A software renderer draws in system memory and has no PCI device behind it.
  const bool software = info.deviceName.find("llvmpipe") != std::string::npos ||
                        info.deviceName.find("softpipe") != std::string::npos;
  info.memorySizeMB = software ? SystemInfo::systemMemorySizeMB() : 0;
  info.deviceId = 0;
  info.vendorId = 0;
  dropGlErrors();
  return info;
}

class GlGuiRenderer final : public GuiRenderer {
 public:
  explicit GlGuiRenderer(RenderContext& context) : m_context(&context) {
    m_context->makeCurrent();
    // A throw here reaches create(), which logs it and returns null.
    if (!ImGui_ImplOpenGL3_Init("#version 300 es")) throw render::RenderError("The GUI's GL backend did not start");
    dropGlErrors();
    SystemInfo::setGraphics(describeGraphics(context));
  }
  ~GlGuiRenderer() override {
    if (RenderContext::current() != m_context) return;  // the context went first: nothing to free
    m_context->makeCurrent();
    ImGui_ImplOpenGL3_Shutdown();
    // Released while the context is still current, since freeing a texture needs it.
    m_target.reset();
    dropGlErrors();
  }

  bool onCurrentContext() const override { return RenderContext::current() == m_context; }

  void newFrame() override {
    m_context->makeCurrent();
    ImGui_ImplOpenGL3_NewFrame();
    dropGlErrors();
  }

  void draw(ImDrawData* data) override {
    m_context->makeCurrent();
    // A screen size of 0 becomes 1, so the target is never created empty.
    const int width = std::max(1, Screen::width());
    const int height = std::max(1, Screen::height());
    if (!m_target || m_target->width() != width || m_target->height() != height) {
      // The old target is freed before the new one is created, so the two don't take up memory
      // together.
      m_target.reset();
      m_target = std::make_unique<RenderTexture>(render::RenderTextureDescriptor{width, height}, "GUI");
    }
    m_target->bindAsTarget();
    // Clears to transparent, because readBack() uses the remaining alpha to tell how much
    // background shows through.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(data);
    dropGlErrors();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m_drawn = true;
  }

  void reloadFonts() override {
    m_context->makeCurrent();
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
    dropGlErrors();
  }

  std::unique_ptr<Texture> readBack(Color background) override {
    // Null until a first frame has been drawn.
    if (!m_drawn || !m_target) return nullptr;
    m_context->makeCurrent();
    Texture read = m_target->readPixels();
    auto frame = std::make_unique<Texture>("GUI frame", read.width(), read.height(), std::move(read.pixels()));
    // The target holds premultiplied GUI pixels over transparent black: lay them over the
    // opaque background.
    const unsigned bg[3] = {static_cast<unsigned>(background.r * 255.0f + 0.5f),
                            static_cast<unsigned>(background.g * 255.0f + 0.5f),
                            static_cast<unsigned>(background.b * 255.0f + 0.5f)};
    auto& pixels = frame->pixels();
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
      const unsigned alpha = pixels[i + 3];
      for (std::size_t c = 0; c < 3; ++c) {
        // Premultiplied colour is added as it is, and only the background is scaled. A value of 64
        // at alpha 128 over 200 gives 64 + 100 = 164; adding 127 rounds the division to the
        // nearest.
        const unsigned value = pixels[i + c] + (bg[c] * (255u - alpha) + 127u) / 255u;
        pixels[i + c] = static_cast<std::uint8_t>(std::min(value, 255u));
      }
      pixels[i + 3] = 255;
    }
    return frame;
  }

 private:
  RenderContext* m_context;
  std::unique_ptr<RenderTexture> m_target;
  bool m_drawn = false;
};

}  // namespace

bool GuiRenderer::contextChanged(const void*& seen) {
  const void* now = RenderContext::current();
  if (now == seen) return false;
  // Also updated when the context is gone, so that a later one counts as a change even at the same
  // address.
  seen = now;
  return now != nullptr;
}

std::unique_ptr<GuiRenderer> GuiRenderer::create() {
  RenderContext* context = RenderContext::current();
  if (!context) return nullptr;
  try {
    return std::make_unique<GlGuiRenderer>(*context);
  } catch (const std::exception& error) {
    Log::write(LogLevel::Error, std::string("The GUI draws nothing: ") + error.what());
    return nullptr;
  }
}

}  // namespace platform::detail
