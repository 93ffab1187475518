// Shaders: GLSL ES 3 programs, one per pass, written in shader files of this form:
//
//   #shader Vexil/Forward          the name materials find it by
//   #queue 2000                    default render queue of its materials (2000 unless given)
//   #pass Forward                  a pass; then its settings, then its two stages:
//   #tag Forward                   the tag renderer lists choose passes by ("Unlit" unless given)
//   #blend off|alpha|additive      #zwrite on|off      #ztest lequal|less|always      #cull back|front|off
//   #vertex                        GLSL of the vertex stage, up to the next directive line
//   #vertex fullscreen             or the built-in full-screen triangle made from the vertex index
//   #fragment                      GLSL of the fragment stage
//
// Each stage gets a prelude (version, precision, the pipeline's uniforms vx_ObjectToWorld,
// vx_MatrixVP, vx_LightDirection, vx_LightColor, vx_AmbientColor) unless it has a #version
// line of its own.
// Mesh inputs: location 0 position (vec3), 1 normal (vec3), 2 uv (vec2). Every other uniform
// is a material property of its own name ("_Intensity", "_OutlineMask"); the input texture of
// a blit is "_SourceTexture". The full-screen vertex stage passes `v_uv` (0..1).
//
// Shader::find compiles a known shader on first use; a shader the driver cannot compile or
// link is a RenderError with the driver's log. tryCompile keeps such a shader as unsupported.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Gl.h"

namespace platform::render {

enum class BlendMode { Off, Alpha, Additive };
enum class DepthTest { LessEqual, Less, Always };
enum class CullMode { Back, Front, Off };

struct PassState {
  BlendMode blend = BlendMode::Off;
  bool zWrite = true;
  DepthTest zTest = DepthTest::LessEqual;
  CullMode cull = CullMode::Back;
};

// A shader file compiled into a library: its file name and its text.
struct ShaderFile {
  const char* name;
  const char* text;
};

// One uniform of a pass's program that a material property fills.
struct PropertyUniform {
  int propertyId;
  GLint location;
  GLenum type;       // GL_FLOAT, GL_FLOAT_VEC4, GL_SAMPLER_2D, ...
  int textureUnit;   // for samplers, else -1
};

class ShaderPass {
 public:
  const std::string& name() const { return m_name; }
  int tagId() const { return m_tagId; }
  const PassState& state() const { return m_state; }
  GLuint program() const { return m_program; }
  const std::vector<PropertyUniform>& properties() const { return m_properties; }
  GLint objectToWorldLocation() const { return m_objectToWorld; }
  GLint viewProjectionLocation() const { return m_viewProjection; }
  GLint lightDirectionLocation() const { return m_lightDirection; }
  GLint lightColorLocation() const { return m_lightColor; }
  GLint ambientColorLocation() const { return m_ambientColor; }

 private:
  friend class Shader;
  std::string m_name;
  int m_tagId = 0;
  PassState m_state;
  GLuint m_program = 0;
  std::vector<PropertyUniform> m_properties;
  GLint m_objectToWorld = -1;
  GLint m_viewProjection = -1;
  GLint m_lightDirection = -1;
  GLint m_lightColor = -1;
  GLint m_ambientColor = -1;
};

class Shader {
 public:
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  // Parses and compiles shader file text; `origin` names it in errors. Throws RenderError for a
  // malformed file or (with the driver's log) a stage or program the driver refuses.
  static std::shared_ptr<Shader> compile(std::string_view text, const std::string& origin);
  // The same, but a shader the driver refuses comes back unsupported with its log.
  static std::shared_ptr<Shader> tryCompile(std::string_view text, const std::string& origin);
  // Reads and compiles a shader file.
  static std::shared_ptr<Shader> load(const std::filesystem::path& file);

  // The shader named `name` among the built-in ones and those added with addFiles, compiled
  // on first use and kept by the current context. Throws RenderError when unknown or refused.
  static std::shared_ptr<Shader> find(std::string_view name);
  // Makes more shader files known to find() (a sample's, a game's).
  static void addFiles(std::span<const ShaderFile> files);

  const std::string& name() const { return m_name; }
  // False when the driver refused it (see errorLog()).
  bool isSupported() const { return m_supported; }
  const std::string& errorLog() const { return m_errorLog; }
  int renderQueue() const { return m_renderQueue; }
  int passCount() const { return static_cast<int>(m_passes.size()); }
  const ShaderPass& pass(int index) const { return m_passes.at(static_cast<std::size_t>(index)); }
  // The first pass with `tagId` (see ShaderTagId), or -1.
  int findPassByTag(int tagId) const;

 private:
  Shader() = default;
  static std::shared_ptr<Shader> build(std::string_view text, const std::string& origin, bool throwOnDriverError);

  std::string m_name;
  std::uint64_t m_contextSerial = 0;
  bool m_supported = true;
  std::string m_errorLog;
  int m_renderQueue = 2000;
  std::vector<ShaderPass> m_passes;
};

// Pass tags name which passes a renderer list draws. Ids share the property id table.
struct ShaderTagId {
  int id = 0;
  explicit ShaderTagId(std::string_view name);
  ShaderTagId() = default;
  friend bool operator==(const ShaderTagId&, const ShaderTagId&) = default;
};

// The pipeline's pass tags: unlit objects, lit objects, and lit passes of objects drawn in the
// forward path only.
struct ShaderTags {
  static ShaderTagId unlit();
  static ShaderTagId forward();
  static ShaderTagId forwardOnly();
};

}  // namespace platform::render
