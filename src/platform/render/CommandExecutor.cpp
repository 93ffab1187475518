/*
 * Replays recorded commands as GL calls through one dispatch loop in execute. Blits, renderer
 * lists and procedural draws meet in usePass, which installs a pass's program, blend, depth and
 * cull state and uniforms just before the draw call, so those never carry over from the previous
 * draw. The current target is shared state: SetRenderTarget or a blit records it, and clears,
 * renderer lists and procedural draws bind it again, so one of those two has to come first. That
 * target, the camera and any open profiling scopes stay in the executor between execute calls.
 */
#include "platform/render/CommandExecutor.h"

#include <algorithm>

#include "platform/render/RenderContext.h"
#include "platform/render/RenderError.h"
#include "platform/render/RenderResources.h"
#include "platform/render/Shader.h"
#include "platform/render/ShaderProperty.h"

namespace platform::render {
namespace {

GLenum glTopology(Topology topology) {
  switch (topology) {
    case Topology::Triangles: return GL_TRIANGLES;
    case Topology::TriangleStrip: return GL_TRIANGLE_STRIP;
    case Topology::Lines: return GL_LINES;
    case Topology::Points: return GL_POINTS;
  }
  // Reached only by a value outside the enumerators above, which then draws as triangles.
  return GL_TRIANGLES;
}

// Sets blend, depth and cull state in full for either outcome, enabling or disabling explicitly,
// because GL keeps whatever the previous pass left.
void applyState(const PassState& state) {
  switch (state.blend) {
    case BlendMode::Off: glDisable(GL_BLEND); break;
    case BlendMode::Alpha:
      glEnable(GL_BLEND);
      // Alpha gets its own factors so that coverage accumulates in the target. Source alpha 0.5
      // over target alpha 0.5 gives 0.5 + 0.5 * 0.5 = 0.75, where using the colour factors for
      // alpha as well would give 0.5.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BlendMode::Additive:
      glEnable(GL_BLEND);
      glBlendFunc(GL_ONE, GL_ONE);
      break;
  }
  // GL writes no depth while the depth test is disabled, so a pass that always passes but still
  // writes depth has to keep the test on with GL_ALWAYS. Only when it neither tests nor writes can
  // the test go.
  if (state.zTest == DepthTest::Always && !state.zWrite) {
    glDisable(GL_DEPTH_TEST);
  } else {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(state.zTest == DepthTest::Less ? GL_LESS : state.zTest == DepthTest::Always ? GL_ALWAYS : GL_LEQUAL);
  }
  glDepthMask(state.zWrite ? GL_TRUE : GL_FALSE);
  if (state.cull == CullMode::Off) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(state.cull == CullMode::Back ? GL_BACK : GL_FRONT);
  }
}

int sourceTextureId() {
  // The id is looked up on the first call and kept, so the per-uniform comparison in usePass is
  // between integers.
  static const int id = ShaderProperty::toId("_SourceTexture");
  return id;
}

std::string materialName(const Material* material) { return material ? material->name() : "no material"; }

// The passes `pass` asks for on `material`: one, or every pass for -1. Throws for others.
std::pair<int, int> passRange(const Material& material, int pass) {
  // The result is a half-open range for a loop. With 3 passes, -1 gives {0, 3}, 2 gives {2, 3},
  // and 3 or -2 throws. A material with no passes and -1 gives {0, 0}, which draws nothing.
  const int count = material.passCount();
  if (pass == -1) return {0, count};
  if (pass < 0 || pass >= count) {
    throw RenderError("Material \"" + material.name() + "\" has no pass " + std::to_string(pass) + " (it has " +
                      std::to_string(count) + ")");
  }
  return {pass, pass + 1};
}

// Returning from here also proves that the material has a shader, since isSupported is false
// without one; blit and drawProcedural dereference shader() on that basis.
void requireSupported(const Material& material) {
  if (material.isSupported()) return;
  throw RenderError("Material \"" + material.name() + "\" cannot draw: " +
                    (material.shader() ? "its shader is not supported on this device" : "it has no shader"));
}

}  // namespace

void CommandExecutor::trace(std::string line) {
  if (m_trace) m_trace->push_back(std::move(line));
}

// Either returns a texture the caller can dereference or throws; each listed kind turns a missing
// texture into an error that says which sort of target failed. Named targets are looked up at the
// time of the call, so the answer can change between commands.
RenderTexture* CommandExecutor::resolve(const TargetIdentifier& target) {
  switch (target.kind()) {
    case TargetIdentifier::Kind::None: throw RenderError("A command names no render target");
    case TargetIdentifier::Kind::CameraTarget:
      if (!m_camera.colorTarget) throw RenderError("The camera target is used while no camera renders");
      return m_camera.colorTarget;
    case TargetIdentifier::Kind::Texture:
      if (!target.texture()) throw RenderError("A render texture is used after it was released");
      return target.texture();
    case TargetIdentifier::Kind::Named:
      if (RenderTexture* texture = m_context.resources().temporaries.find(target.nameId())) return texture;
      throw RenderError("Render target \"" + ShaderProperty::nameOf(target.nameId()) +
                        "\" is used but nothing allocated it");
  }
  return nullptr;
}

void CommandExecutor::bindTarget(const TargetIdentifier& target) {
  // Resolving comes first so that a throw leaves the previously recorded target untouched. The
  // identifier is kept for binding again later, and the texture for the check in usePass against
  // sampling the current target.
  RenderTexture* texture = resolve(target);
  texture->bindAsTarget();
  m_boundTarget = target;
  m_boundTexture = texture;
}

// A command that throws ends the run: later commands are not executed, while GL state and target
// changes already made remain.
void CommandExecutor::execute(const CommandBuffer& buffer) {
  for (const Command& c : buffer.commands()) {
    switch (c.kind) {
      case CommandKind::SetRenderTarget:
        bindTarget(c.target);
        // trace checks m_trace itself; testing it here as well avoids building the string when
        // nobody is tracing.
        if (m_trace) trace("SetRenderTarget " + c.target.describe());
        break;
      case CommandKind::ClearRenderTarget: {
        if (!m_boundTexture) throw RenderError("A clear comes before any render target is set");
        // Resolves the identifier again instead of reusing the stored pointer, so a name that now
        // maps to another texture is followed and one that maps to nothing throws.
        bindTarget(m_boundTarget);
        GLbitfield bits = 0;
        if (c.clearColor) {
          // glClear obeys the colour and depth write masks. An earlier pass without zWrite leaves
          // the depth mask off, and the depth clear below would then do nothing unless the mask
          // were turned back on.
          glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
          glClearColor(c.color.r, c.color.g, c.color.b, c.color.a);
          bits |= GL_COLOR_BUFFER_BIT;
        }
        if (c.clearDepth) {
          glDepthMask(GL_TRUE);
          glClearDepthf(1.0f);
          // Stencil has no flag of its own and is cleared along with depth.
          bits |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
        }
        // An enabled scissor rectangle would limit the clear to part of the target.
        glDisable(GL_SCISSOR_TEST);
        if (bits) glClear(bits);
        if (m_trace) {
          trace("Clear " + m_boundTarget.describe() + (c.clearColor ? " colour" : "") + (c.clearDepth ? " depth" : ""));
        }
        break;
      }
      case CommandKind::Blit: blit(c); break;
      case CommandKind::DrawRendererList: drawRendererList(c.rendererList); break;
      case CommandKind::DrawProcedural: drawProcedural(c); break;
      case CommandKind::BeginSample: beginSample(c.name); break;
      case CommandKind::EndSample: endSample(c.name); break;
      case CommandKind::GetTemporary: {
        RenderTexture* texture = m_context.resources().temporaries.get(c.nameId, c.descriptor, c.filterMode);
        if (m_trace) {
          trace("GetTemporary " + ShaderProperty::nameOf(c.nameId) + " " + std::to_string(texture->width()) + "x" +
                std::to_string(texture->height()) + " samples " + std::to_string(texture->descriptor().msaaSamples));
        }
        break;
      }
      case CommandKind::ReleaseTemporary:
        m_context.resources().temporaries.release(c.nameId);
        if (m_trace) trace("ReleaseTemporary " + ShaderProperty::nameOf(c.nameId));
        break;
    }
  }
  // GL errors are collected once for the whole buffer, so the exception names the buffer and not
  // the command that caused the error.
  checkGl("Executing command buffer", buffer.name());
}

// Prepares everything for one draw except the geometry. The target must already be bound and
// recorded in m_boundTexture. Material, block and source may each be null; a location below zero
// means the program lacks that uniform, which is then skipped.
void CommandExecutor::usePass(const ShaderPass& pass, const Material* material, const MaterialPropertyBlock* block,
                              RenderTexture* source, const Mat4& objectToWorld) {
  glUseProgram(pass.program());
  applyState(pass.state());
  if (pass.objectToWorldLocation() >= 0) glUniformMatrix4fv(pass.objectToWorldLocation(), 1, GL_FALSE, objectToWorld.m.data());
  if (pass.viewProjectionLocation() >= 0) {
    glUniformMatrix4fv(pass.viewProjectionLocation(), 1, GL_FALSE, m_camera.viewProjection.m.data());
  }
  if (pass.lightDirectionLocation() >= 0) {
    const Vec3 d = normalize(m_camera.lightDirection);
    glUniform3f(pass.lightDirectionLocation(), d.x, d.y, d.z);
  }
  if (pass.lightColorLocation() >= 0) {
    const Color& c = m_camera.lightColor;
    glUniform4f(pass.lightColorLocation(), c.r, c.g, c.b, c.a);
  }
  if (pass.ambientColorLocation() >= 0) {
    const Color& c = m_camera.ambientColor;
    glUniform4f(pass.ambientColorLocation(), c.r, c.g, c.b, c.a);
  }

  for (const PropertyUniform& u : pass.properties()) {
    // The block wins over the material, and the material is consulted only when the block has no
    // entry for the id.
    const PropertyValue* value = block ? block->find(u.propertyId) : nullptr;
    if (!value && material) value = material->find(u.propertyId);

    if (u.type == GL_SAMPLER_2D) {
      RenderTexture* texture = nullptr;
      // A blit's source takes precedence over a value the material holds for the same property.
      if (source && u.propertyId == sourceTextureId()) {
        texture = source;
      } else if (value && std::holds_alternative<TextureValue>(*value)) {
        texture = std::get<TextureValue>(*value).get();
      } else if (!value) {
        // Temporaries are searched by property id only when neither block nor material has an
        // entry. An entry whose texture has been deleted still counts as a value, so it ends up as
        // no texture and does not fall back to a temporary.
        texture = m_context.resources().temporaries.find(u.propertyId);
      }
      // Sampling a texture while rendering into it has undefined results in GL, so it is refused
      // before the draw.
      if (texture && texture == m_boundTexture) {
        throw RenderError("Pass \"" + pass.name() + "\" samples \"" + texture->name() + "\" while drawing into it");
      }
      if (texture) {
        texture->bindForSampling(u.textureUnit);
      } else {
        // Unbinding the unit keeps the pass from sampling whatever an earlier draw left there.
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u.textureUnit));
        glBindTexture(GL_TEXTURE_2D, 0);
      }
      continue;
    }

    // A missing value is sent as zeros, since uniforms persist in the program and would otherwise
    // keep the last draw's value. A float fills all four components, so 0.5 reaches a vec3 uniform
    // as (0.5, 0.5, 0.5).
    Vec4 v{};
    if (value) {
      if (const float* f = std::get_if<float>(value)) v = {*f, *f, *f, *f};
      else if (const Vec4* vec = std::get_if<Vec4>(value)) v = *vec;
    }
    switch (u.type) {
      case GL_FLOAT: glUniform1f(u.location, v.x); break;
      case GL_FLOAT_VEC2: glUniform2f(u.location, v.x, v.y); break;
      case GL_FLOAT_VEC3: glUniform3f(u.location, v.x, v.y, v.z); break;
      case GL_FLOAT_VEC4: glUniform4f(u.location, v.x, v.y, v.z, v.w); break;
      // The cast drops the fraction, so 2.9 is sent as 2.
      case GL_INT: glUniform1i(u.location, static_cast<GLint>(v.x)); break;
      default: break;  // kinds materials do not set keep GL's value
    }
  }
}

void CommandExecutor::blit(const Command& c) {
  const Material* material = c.material.get();
  // A material's pass may draw without a source (a generated texture); a copy needs one.
  const bool sourceless = c.source.kind() == TargetIdentifier::Kind::None && material;
  RenderTexture* source = sourceless ? nullptr : resolve(c.source);
  RenderTexture* destination = resolve(c.target);
  // Both ends are compared as resolved textures, which catches two different identifiers for one
  // texture. A blit without a source cannot match, because the destination is never null, so
  // source->name() has an object to read.
  if (source == destination) throw RenderError("A blit reads and writes \"" + source->name() + "\"");
  // Holds a reference to the copy shader until the draws below are done. Without a material c.pass
  // is ignored and pass 0 is used.
  std::shared_ptr<Shader> copy;
  std::pair<int, int> passes{0, 1};
  if (material) {
    requireSupported(*material);
    passes = passRange(*material, c.pass);
  } else {
    copy = Shader::find("Hidden/Vexil/Copy");
  }
  const Shader& shader = material ? *material->shader() : *copy;

  destination->bindAsTarget();
  // The destination stays the current target after the blit, so a following clear or draw goes
  // into it. It must be recorded before usePass, which compares sampled textures with it.
  m_boundTarget = c.target;
  m_boundTexture = destination;
  for (int p = passes.first; p < passes.second; ++p) {
    usePass(shader.pass(p), material, nullptr, source, Mat4::identity());
    // Three vertices are drawn with no vertex buffer set up here, so the shader has to work out
    // their positions itself.
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }
  if (m_trace) {
    trace("Blit " + c.source.describe() + " -> " + c.target.describe() +
          (material ? " with " + material->name() + " pass " + std::to_string(c.pass) : std::string(" (copy)")));
  }
}

// Binds no target and checks neither material nor mesh: the caller must have done that, and must
// pass a valid pass index.
void CommandExecutor::drawObject(const RenderObject& object, const Material& material, int pass) {
  usePass(material.shader()->pass(pass), &material, nullptr, nullptr, object.localToWorld);
  object.mesh->draw();
}

void CommandExecutor::drawRendererList(const RendererList& list) {
  if (!m_boundTexture) throw RenderError("A renderer list is drawn before any render target is set");
  bindTarget(m_boundTarget);
  // The list is a member so that its storage is reused from one call to the next.
  m_sorted.clear();
  if (list.cullingResults) {
    for (const RenderObject* object : list.cullingResults->visibleObjects) {
      const Material* material = object->material.get();
      // Objects are filtered by their own material and its queue even when an override material
      // will draw them, so an object without a usable material is skipped in both cases.
      if (!object->mesh || !material || !material->isSupported()) continue;
      if (list.filtering.accepts(*object, material->renderQueue())) m_sorted.push_back(object);
    }
  }
  if (list.drawing.sorting != SortingCriteria::None) {
    const Vec3 eye = m_camera.position;
    auto distance = [&](const RenderObject* o) {
      const Vec3 d = o->localToWorld.transformPoint(o->mesh->boundsCenter()) - eye;
      // Squared distance gives the same order without a square root: objects 3 and 5 units away
      // compare as 9 and 25.
      return dot(d, d);
    };
    const bool nearFirst = list.drawing.sorting == SortingCriteria::FrontToBack;
    // A stable sort keeps objects at equal distance in their culling order, so they do not swap
    // between frames with the same input. Any criterion other than FrontToBack that reaches this
    // point sorts farthest first.
    std::stable_sort(m_sorted.begin(), m_sorted.end(), [&](const RenderObject* a, const RenderObject* b) {
      return nearFirst ? distance(a) < distance(b) : distance(a) > distance(b);
    });
  }

  std::string drawn;
  for (const RenderObject* object : m_sorted) {
    const Material* material = list.drawing.overrideMaterial ? list.drawing.overrideMaterial : object->material.get();
    int pass = -1;
    if (list.drawing.overrideMaterial) {
      if (list.drawing.overridePass >= 0 && list.drawing.overridePass < material->passCount()) {
        pass = list.drawing.overridePass;
      }
    } else {
      // Tags are tried in list order and the first one the shader has a pass for wins, so an
      // object is drawn at most once per list.
      for (std::size_t t = 0; t < list.drawing.tagCount && pass < 0; ++t) {
        pass = material->shader()->findPassByTag(list.drawing.tags[t].id);
      }
    }
    // No matching tag, or an override pass out of range, skips the object without an error.
    if (pass < 0) continue;
    drawObject(*object, *material, pass);
    if (m_trace) drawn += (drawn.empty() ? " " : ", ") + object->name;
  }
  if (m_trace) trace("DrawRendererList into " + m_boundTarget.describe() + ":" + (drawn.empty() ? " nothing" : drawn));
}

void CommandExecutor::drawProcedural(const Command& c) {
  if (!m_boundTexture) throw RenderError("A procedural draw comes before any render target is set");
  const Material* material = c.material.get();
  if (!material) throw RenderError("A procedural draw has no material");
  requireSupported(*material);
  // Material and pass are checked before the target is bound, so a rejected draw issues no GL
  // calls.
  const auto passes = passRange(*material, c.pass);
  bindTarget(m_boundTarget);
  for (int p = passes.first; p < passes.second; ++p) {
    usePass(material->shader()->pass(p), material, c.properties, nullptr, c.matrix);
    glDrawArraysInstanced(glTopology(c.topology), 0, c.vertexCount, c.instanceCount);
  }
  if (m_trace) {
    trace("DrawProcedural " + materialName(material) + " pass " + std::to_string(c.pass) + " " +
          std::to_string(c.vertexCount) + " vertices into " + m_boundTarget.describe());
  }
}

void CommandExecutor::beginSample(std::string_view name) {
  // Scopes with the same name share one entry. Entries are not removed here or in endSample, so
  // the index kept in m_openSamples stays valid while m_profile grows, where a pointer might not.
  std::size_t index = 0;
  while (index < m_profile.size() && m_profile[index].name != name) ++index;
  if (index == m_profile.size()) m_profile.push_back({std::string(name)});
  m_openSamples.push_back({index, std::chrono::steady_clock::now()});
  if (m_trace) trace("BeginSample " + std::string(name));
}

void CommandExecutor::endSample(std::string_view name) {
  // Searches from the newest scope, so nested scopes of one name close innermost first. Each adds
  // its full time: 5 ms around an inner 2 ms records 2 calls and 7 ms. A name that is not open
  // records nothing.
  for (auto it = m_openSamples.rbegin(); it != m_openSamples.rend(); ++it) {
    ProfileSample& sample = m_profile[it->index];
    if (sample.name != name) continue;
    sample.calls += 1;
    sample.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - it->start).count();
    // erase needs a forward iterator, and the base of a reverse iterator points one element past
    // it, hence the step before converting.
    m_openSamples.erase(std::next(it).base());
    break;
  }
  if (m_trace) trace("EndSample " + std::string(name));
}

}  // namespace platform::render
