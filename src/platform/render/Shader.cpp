/*
 * Turns shader text into linked GL programs and keeps the known sources by name. parse() splits a
 * file into passes with their state and stages, and Shader::build() compiles, links and reads the
 * uniforms of each pass. Shader::find() looks first in the current context's compiled shaders,
 * then in the process-wide source library, and compiles on a miss. The library holds only text, so
 * it outlives any context, while programs belong to the context they were built on.
 */
#include "platform/render/Shader.h"

#include <charconv>
#include <map>
#include <mutex>

#include "platform/io/Files.h"
#include "platform/render/RenderContext.h"
#include "platform/render/RenderError.h"
#include "platform/render/RenderResources.h"
#include "platform/render/ShaderProperty.h"

namespace platform::render {

std::span<const ShaderFile> builtinShaderFiles();  // generated from shaders/

namespace {

// Put in front of each stage that has no #version of its own. #version has to come first in GLSL
// ES 3.00, and the vx_ names must match those looked up in build() and skipped by readUniforms().
constexpr std::string_view kPrelude =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "uniform mat4 vx_ObjectToWorld;\n"
    "uniform mat4 vx_MatrixVP;\n"
    "uniform vec3 vx_LightDirection;\n"
    "uniform vec4 vx_LightColor;\n"
    "uniform vec4 vx_AmbientColor;\n";

// Makes one triangle that covers the screen from gl_VertexID alone, with no vertex buffer. Ids 0,
// 1 and 2 give corners (0,0), (2,0) and (0,2), so positions (-1,-1), (3,-1) and (-1,3). The part
// inside the viewport has v_uv from 0 to 1.
constexpr std::string_view kFullScreenVertex =
    "out vec2 v_uv;\n"
    "void main() {\n"
    "  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));\n"
    "  v_uv = corner;\n"
    "  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);\n"
    "}\n";

struct Stage {
  std::string code;
  int firstLine = 0;  // line of the file the code starts on; 0 for built-in code
  // Set by the directive itself, so a stage that was declared but left empty differs from one that
  // is missing.
  bool present = false;
};

struct ParsedPass {
  std::string name;
  // Used when a pass has no #tag line.
  std::string tag = "Unlit";
  PassState state;
  Stage vertex;
  Stage fragment;
};

struct ParsedShader {
  std::string name;
  // Used when the file has no #queue line; it lies in the opaque range, 0 to 2500.
  int queue = 2000;
  std::vector<ParsedPass> passes;
};

// Also strips '\r', so files with Windows line ends parse the same. The result is a view into the
// caller's text.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Splits "#word rest" into word and rest; false for a line that is no directive of ours.
bool splitDirective(std::string_view line, std::string_view& word, std::string_view& rest) {
  line = trim(line);
  // "  #queue  2450 " gives the word "queue" and the rest "2450". A lone "#" is refused by the
  // length check.
  if (line.size() < 2 || line[0] != '#') return false;
  const std::size_t end = line.find_first_of(" \t", 1);
  word = line.substr(1, end == std::string_view::npos ? std::string_view::npos : end - 1);
  rest = end == std::string_view::npos ? std::string_view() : trim(line.substr(end));
  return true;
}

// Inside a stage only these three words are ours. Lines such as #define or #if stay in the GLSL
// code, and so would #blend or #tag, which is why a pass's settings go before its stage code.
bool endsStage(std::string_view word) { return word == "pass" || word == "vertex" || word == "fragment"; }

// Reads the text line by line, with `stage` as its only mode: null means directives are expected,
// otherwise lines are collected as code. Errors carry origin and line number. No GL call is made
// here.
ParsedShader parse(std::string_view text, const std::string& origin) {
  ParsedShader shader;
  // Points into an element of shader.passes. It is reset before a #pass line grows that vector,
  // which could move the elements.
  Stage* stage = nullptr;
  int lineNumber = 0;
  auto fail = [&](const std::string& why) -> RenderError {
    return RenderError(origin + ":" + std::to_string(lineNumber) + ": " + why);
  };
  auto currentPass = [&](std::string_view word) -> ParsedPass& {
    if (shader.passes.empty()) throw fail("#" + std::string(word) + " before any #pass");
    return shader.passes.back();
  };

  std::size_t start = 0;
  // With <=, an empty text still counts as one line and a final newline is followed by one empty
  // line. Setting start to end + 1 then ends the loop.
  while (start <= text.size()) {
    const std::size_t newline = text.find('\n', start);
    const std::size_t end = newline == std::string_view::npos ? text.size() : newline;
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;

    std::string_view word, rest;
    const bool directive = splitDirective(line, word, rest);
    if (stage && !(directive && endsStage(word))) {
      // Code is kept untrimmed and line by line, so line numbers in the driver's log can be mapped
      // back to the file.
      stage->code.append(line);
      stage->code.push_back('\n');
      continue;
    }
    stage = nullptr;
    if (!directive) {
      const std::string_view content = trim(line);
      if (content.empty() || content.starts_with("//")) continue;
      throw fail("text outside a #vertex or #fragment stage");
    }
    if (word == "shader") {
      if (rest.empty()) throw fail("#shader needs a name");
      shader.name = rest;
    } else if (word == "queue") {
      int queue = 0;
      auto [ptr, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), queue);
      // The number must use up the whole rest: "2000" is accepted, while "20x", an empty rest and
      // a value too large for int are refused.
      if (ec != std::errc() || ptr != rest.data() + rest.size()) throw fail("#queue needs a number");
      shader.queue = queue;
    } else if (word == "pass") {
      ParsedPass pass;
      // An unnamed pass is called after its index, so the first becomes "Pass0".
      pass.name = rest.empty() ? "Pass" + std::to_string(shader.passes.size()) : std::string(rest);
      shader.passes.push_back(std::move(pass));
    } else if (word == "tag") {
      if (rest.empty()) throw fail("#tag needs a name");
      currentPass(word).tag = rest;
    } else if (word == "blend") {
      PassState& state = currentPass(word).state;
      if (rest == "off") state.blend = BlendMode::Off;
      else if (rest == "alpha") state.blend = BlendMode::Alpha;
      else if (rest == "additive") state.blend = BlendMode::Additive;
      else throw fail("#blend is off, alpha or additive");
    } else if (word == "zwrite") {
      if (rest != "on" && rest != "off") throw fail("#zwrite is on or off");
      currentPass(word).state.zWrite = rest == "on";
    } else if (word == "ztest") {
      PassState& state = currentPass(word).state;
      if (rest == "lequal") state.zTest = DepthTest::LessEqual;
      else if (rest == "less") state.zTest = DepthTest::Less;
      else if (rest == "always") state.zTest = DepthTest::Always;
      else throw fail("#ztest is lequal, less or always");
    } else if (word == "cull") {
      PassState& state = currentPass(word).state;
      if (rest == "back") state.cull = CullMode::Back;
      else if (rest == "front") state.cull = CullMode::Front;
      else if (rest == "off") state.cull = CullMode::Off;
      else throw fail("#cull is back, front or off");
    } else if (word == "vertex") {
      ParsedPass& pass = currentPass(word);
      pass.vertex.present = true;
      if (rest == "fullscreen") {
        // firstLine stays 0 and `stage` stays null, so no code lines may follow and settings for
        // this pass can still come next.
        pass.vertex.code = kFullScreenVertex;
      } else if (rest.empty()) {
        // The code starts on the line after the directive.
        pass.vertex.firstLine = lineNumber + 1;
        stage = &pass.vertex;
      } else {
        throw fail("#vertex takes nothing or \"fullscreen\"");
      }
    } else if (word == "fragment") {
      ParsedPass& pass = currentPass(word);
      pass.fragment.present = true;
      pass.fragment.firstLine = lineNumber + 1;
      stage = &pass.fragment;
    } else {
      throw fail("unknown directive #" + std::string(word));
    }
  }
  if (shader.name.empty()) throw RenderError(origin + ": no #shader line names the shader");
  // Checked at the end because the stages of a pass may come in either order.
  for (const ParsedPass& pass : shader.passes) {
    if (!pass.vertex.present || !pass.fragment.present) {
      throw RenderError(origin + ": pass \"" + pass.name + "\" needs a #vertex and a #fragment stage");
    }
  }
  return shader;
}

std::string stageSource(const Stage& stage) {
  // A stage with its own #version is passed on untouched, without the prelude's uniforms or a
  // #line.
  if (stage.code.find("#version") != std::string::npos) return stage.code;
  std::string source(kPrelude);
  if (stage.firstLine > 0) source += "#line " + std::to_string(stage.firstLine) + "\n";
  source += stage.code;
  return source;
}

std::string shaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // The length GL reports includes the closing NUL, which is stripped along with trailing newlines
  // below.
  std::string log(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  if (length > 0) glGetShaderInfoLog(shader, length, nullptr, log.data());
  while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
  return log;
}

std::string programLog(GLuint program) {
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::string log(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  if (length > 0) glGetProgramInfoLog(program, length, nullptr, log.data());
  while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
  return log;
}

// Compiles one stage; on failure leaves the driver's log in `error` and returns 0.
GLuint compileStage(GLenum kind, const Stage& stage, std::string& error) {
  const GLuint shader = glCreateShader(kind);
  const std::string source = stageSource(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = shaderLog(shader);
    // An empty log is replaced, so the message still says that something failed.
    if (error.empty()) error = "(the driver gave no log)";
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// Lists the uniforms a material can set and gives each 2D sampler a fixed texture unit, counted
// from 0 within the program. The unit is written into the program once here, so drawing only has
// to bind textures to those units.
void readUniforms(GLuint program, std::vector<PropertyUniform>& properties) {
  GLint count = 0;
  glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
  int nextUnit = 0;
  // glUniform1i writes to the program in use, so this one must be current during the loop.
  // Afterwards no program is in use.
  glUseProgram(program);
  for (GLint i = 0; i < count; ++i) {
    char name[128];
    GLsizei length = 0;
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(program, static_cast<GLuint>(i), sizeof name, &length, &size, &type, name);
    std::string_view uniform(name, static_cast<std::size_t>(length));
    // Leaves out the prelude's uniforms, GL's built-in ones and members of structs.
    if (uniform.starts_with("vx_") || uniform.starts_with("gl_") || uniform.find('.') != std::string_view::npos) {
      continue;
    }
    // GL reports an array as "weights[0]"; the property is registered as "weights". The location
    // is still looked up with the full name.
    if (uniform.ends_with("[0]")) uniform.remove_suffix(3);
    const GLint location = glGetUniformLocation(program, name);
    // A uniform inside a uniform block has no location and cannot be set one by one.
    if (location < 0) continue;
    PropertyUniform property{ShaderProperty::toId(uniform), location, type, -1};
    if (type == GL_SAMPLER_2D) {
      property.textureUnit = nextUnit++;
      glUniform1i(location, property.textureUnit);
    }
    properties.push_back(property);
  }
  glUseProgram(0);
}

// Shared by the whole process; the mutex guards both the map and the flag.
struct Library {
  std::mutex mutex;
  std::map<std::string, std::string, std::less<>> sources;  // shader name -> file text
  bool builtinsAdded = false;
};

Library& library() {
  static Library l;
  return l;
}

// The name on a file's #shader line, or "" when it has none.
std::string declaredName(std::string_view text) {
  // A light scan that only looks for the name. Other mistakes in the file are reported when
  // parse() runs at compile time.
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t newline = text.find('\n', start);
    const std::size_t end = newline == std::string_view::npos ? text.size() : newline;
    std::string_view word, rest;
    if (splitDirective(text.substr(start, end - start), word, rest) && word == "shader") return std::string(rest);
    start = end + 1;
  }
  return "";
}

// The caller holds the library's mutex.
void addLocked(Library& l, std::span<const ShaderFile> files) {
  for (const ShaderFile& file : files) {
    std::string name = declaredName(file.text);
    if (name.empty()) throw RenderError(std::string(file.name) + ": no #shader line names the shader");
    // A later file with the same name replaces the earlier text. Shaders already compiled on a
    // context are not affected, as find() answers from its cache first.
    l.sources[std::move(name)] = file.text;
  }
}

}  // namespace

Shader::~Shader() {
  // Program names mean nothing once their context is gone, and might belong to other objects in a
  // newer one.
  if (!isLiveContext(m_contextSerial)) return;
  for (ShaderPass& pass : m_passes) {
    if (pass.m_program) glDeleteProgram(pass.m_program);
  }
}

std::shared_ptr<Shader> Shader::build(std::string_view text, const std::string& origin, bool throwOnDriverError) {
  const ParsedShader parsed = parse(text, origin);
  std::shared_ptr<Shader> shader(new Shader());
  shader->m_name = parsed.name;
  shader->m_renderQueue = parsed.queue;
  // Set before any program is made. If a later pass throws, the shader's destructor needs it to
  // free the programs of the earlier passes.
  shader->m_contextSerial = RenderContext::require().serial();

  // Either throws or records the error and returns, so each caller frees its GL objects before
  // calling it and leaves the loop right after.
  auto refuse = [&](const std::string& what, const std::string& log) {
    const std::string message = "Shader \"" + parsed.name + "\" (" + origin + ") " + what + ":\n" + log;
    if (throwOnDriverError) throw RenderError(message);
    shader->m_supported = false;
    shader->m_errorLog = message;
  };

  for (const ParsedPass& parsedPass : parsed.passes) {
    ShaderPass pass;
    pass.m_name = parsedPass.name;
    pass.m_tagId = ShaderTagId(parsedPass.tag).id;
    pass.m_state = parsedPass.state;

    std::string error;
    const GLuint vertex = compileStage(GL_VERTEX_SHADER, parsedPass.vertex, error);
    if (!vertex) {
      refuse("pass \"" + pass.m_name + "\": the vertex stage does not compile", error);
      break;
    }
    const GLuint fragment = compileStage(GL_FRAGMENT_SHADER, parsedPass.fragment, error);
    if (!fragment) {
      glDeleteShader(vertex);
      refuse("pass \"" + pass.m_name + "\": the fragment stage does not compile", error);
      break;
    }
    const GLuint program = createGlObject(GlObjectKind::Program);
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // The linked program keeps what it needs, so both stage objects can go at once, whether
    // linking worked or not.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
      // The log has to be read before the program is deleted.
      const std::string log = programLog(program);
      glDeleteProgram(program);
      refuse("pass \"" + pass.m_name + "\" does not link", log.empty() ? "(the driver gave no log)" : log);
      break;
    }
    pass.m_program = program;
    // A uniform the program does not use gets location -1, which glUniform calls ignore.
    pass.m_objectToWorld = glGetUniformLocation(program, "vx_ObjectToWorld");
    pass.m_viewProjection = glGetUniformLocation(program, "vx_MatrixVP");
    pass.m_lightDirection = glGetUniformLocation(program, "vx_LightDirection");
    pass.m_lightColor = glGetUniformLocation(program, "vx_LightColor");
    pass.m_ambientColor = glGetUniformLocation(program, "vx_AmbientColor");
    readUniforms(program, pass.m_properties);
    shader->m_passes.push_back(std::move(pass));
  }
  checkGl("Compiling shader", parsed.name);
  if (!shader->m_supported) {
    // An unsupported shader has no passes to draw.
    for (ShaderPass& pass : shader->m_passes) glDeleteProgram(pass.m_program);
    // Cleared so that the destructor does not delete the same programs again.
    shader->m_passes.clear();
  }
  return shader;
}

std::shared_ptr<Shader> Shader::compile(std::string_view text, const std::string& origin) {
  return build(text, origin, true);
}

// Only driver errors are recorded in the returned shader. A mistake in the directives still
// throws, because parse() runs before refuse() exists.
std::shared_ptr<Shader> Shader::tryCompile(std::string_view text, const std::string& origin) {
  return build(text, origin, false);
}

std::shared_ptr<Shader> Shader::load(const std::filesystem::path& file) {
  // The path becomes the origin in error messages. The shader is not added to the library or to
  // the context's cache.
  return compile(Files::readAllText(file), file.string());
}

void Shader::addFiles(std::span<const ShaderFile> files) {
  Library& l = library();
  std::lock_guard lock(l.mutex);
  addLocked(l, files);
}

// Must be called with a current context, since the cache of compiled shaders belongs to it.
std::shared_ptr<Shader> Shader::find(std::string_view name) {
  RenderResources& resources = RenderContext::require().resources();
  if (auto cached = resources.compiledShaders.find(name); cached != resources.compiledShaders.end()) {
    return cached->second;
  }
  std::string text;
  {
    Library& l = library();
    std::lock_guard lock(l.mutex);
    if (!l.builtinsAdded) {
      addLocked(l, builtinShaderFiles());
      // Set only after all built-in files are in, so if adding them throws, the next call tries
      // again.
      l.builtinsAdded = true;
    }
    auto found = l.sources.find(name);
    if (found == l.sources.end()) throw RenderError("Shader \"" + std::string(name) + "\" is not known");
    // Copied so that the lock is released before the slow compile, and a replaced source cannot
    // change the text in use.
    text = found->second;
  }
  auto shader = compile(text, "shader \"" + std::string(name) + "\"");
  // Reached only when compiling succeeded; a shader that fails is not cached and is compiled again
  // on the next call.
  resources.compiledShaders.emplace(std::string(name), shader);
  return shader;
}

// The first pass in file order wins when several share a tag; -1 means none has it.
int Shader::findPassByTag(int tagId) const {
  for (std::size_t i = 0; i < m_passes.size(); ++i) {
    if (m_passes[i].tagId() == tagId) return static_cast<int>(i);
  }
  return -1;
}

// Tag ids come from the same ShaderProperty::toId() that names material properties, so passes are
// matched by comparing ints.
ShaderTagId::ShaderTagId(std::string_view name) : id(ShaderProperty::toId(name)) {}

ShaderTagId ShaderTags::unlit() {
  // The name is turned into an id once, on the first call, and the result is reused.
  static const ShaderTagId tag("Unlit");
  return tag;
}

ShaderTagId ShaderTags::forward() {
  static const ShaderTagId tag("Forward");
  return tag;
}

ShaderTagId ShaderTags::forwardOnly() {
  static const ShaderTagId tag("ForwardOnly");
  return tag;
}

}  // namespace platform::render
