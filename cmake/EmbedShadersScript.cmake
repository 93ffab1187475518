# Run by vexil_embed_shaders: writes OUT, a C++ source with every file of FILES as text.
set(body "")
foreach(file ${FILES})
  file(READ ${file} text)
  get_filename_component(name ${file} NAME)
  string(APPEND body "    {\"${name}\", R\"vexilshader(${text})vexilshader\"},\n")
endforeach()
file(WRITE ${OUT}.tmp "// Generated from shader files; edit those instead.\n#include <span>\n\n#include \"platform/render/Shader.h\"\n\nnamespace ${NAMESPACE} {\n\nstd::span<const platform::render::ShaderFile> ${FUNCTION}() {\n  static const platform::render::ShaderFile files[] = {\n${body}  };\n  return files;\n}\n\n}  // namespace ${NAMESPACE}\n")
file(RENAME ${OUT}.tmp ${OUT})
