/*
 * Turns GL's recorded error flags into RenderErrors and creates counted GL objects. Both checkGl
 * overloads take the pending error through takeGlError, so a failure is reported at the next check
 * and not at the call that caused it. createGlObject uses the same check to explain a creation
 * that gave no name.
 */
#include "platform/render/Gl.h"

#include <cstdio>

#include "platform/render/RenderContext.h"
#include "platform/render/RenderError.h"

namespace platform::render {

std::string glCodeName(GLenum code) {
  switch (code) {
    case GL_NO_ERROR: return "GL_NO_ERROR";
    case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
    case GL_FRAMEBUFFER_COMPLETE: return "GL_FRAMEBUFFER_COMPLETE";
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT: return "GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT";
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT: return "GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT";
    case GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS: return "GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS";
    case GL_FRAMEBUFFER_UNSUPPORTED: return "GL_FRAMEBUFFER_UNSUPPORTED";
    case GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE: return "GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE";
    case GL_FRAMEBUFFER_UNDEFINED: return "GL_FRAMEBUFFER_UNDEFINED";
    default: {
      char text[16];
      // Unlisted codes are padded to four hex digits, so 0x507 becomes "0x0507". Even eight digits
      // with the prefix and terminator need only 11 of the 16 bytes.
      std::snprintf(text, sizeof text, "0x%04X", code);
      return text;
    }
  }
}

namespace {

// Returns the first error glGetError hands out, or GL_NO_ERROR. Reading an error also clears it,
// so the caller must report the result or it is lost.
GLenum takeGlError() {
  const GLenum first = glGetError();
  if (first == GL_NO_ERROR) return first;
  // Drain the rest so the next check starts clean.
  while (glGetError() != GL_NO_ERROR) {
  }
  return first;
}

}  // namespace

void checkGl(const char* what) {
  if (const GLenum error = takeGlError(); error != GL_NO_ERROR) {
    throw RenderError(std::string(what) + ": " + glCodeName(error));
  }
}

void checkGl(const char* what, const std::string& subject) {
  if (const GLenum error = takeGlError(); error != GL_NO_ERROR) {
    throw RenderError(std::string(what) + " \"" + subject + "\": " + glCodeName(error));
  }
}

GLuint createGlObject(GlObjectKind kind) {
  // Fetched first because creating GL names needs a current context.
  RenderContext& context = RenderContext::require();
  GLuint name = 0;
  switch (kind) {
    case GlObjectKind::Texture: glGenTextures(1, &name); break;
    case GlObjectKind::Framebuffer: glGenFramebuffers(1, &name); break;
    case GlObjectKind::Renderbuffer: glGenRenderbuffers(1, &name); break;
    case GlObjectKind::Program: name = glCreateProgram(); break;
    case GlObjectKind::Buffer: glGenBuffers(1, &name); break;
    case GlObjectKind::VertexArray: glGenVertexArrays(1, &name); break;
  }
  // Throws GL's own error if one is recorded; otherwise the next line reports the missing name. On
  // success no check is made, so an earlier pending error is left for a later one.
  if (name == 0) checkGl("Creating a GL object");
  if (name == 0) throw RenderError("Creating a GL object: the driver gave none");
  // Counted only once the name is known to be valid, so failed creations do not affect the count.
  context.noteCreated(kind);
  return name;
}

}  // namespace platform::render
