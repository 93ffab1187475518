// The GL ES 3 headers, and the checks every GL call that can fail goes through.
#pragma once

#include <GLES3/gl3.h>

#include <string>

namespace platform::render {

// Throws RenderError("<what>: GL_INVALID_...") when GL recorded an error since the last check.
void checkGl(const char* what);
// The same, naming `subject` after `what` ("Resolving render texture \"x\": ...") only on failure.
void checkGl(const char* what, const std::string& subject);
// The name of a GL error or framebuffer status code ("GL_INVALID_ENUM", "0x1234").
std::string glCodeName(GLenum code);

}  // namespace platform::render

namespace platform::render {

enum class GlObjectKind;

// Makes one GL object of `kind` on the current context and counts it there (glGen*/glCreateProgram).
GLuint createGlObject(GlObjectKind kind);

}  // namespace platform::render
