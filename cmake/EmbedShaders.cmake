# vexil_embed_shaders(TARGET target FUNCTION name NAMESPACE ns FILES files...)
# Compiles shader files into TARGET: a generated source defines
#   std::span<const platform::render::ShaderFile> ns::name()
# holding each file's name and text, regenerated when a file changes.
function(vexil_embed_shaders)
  cmake_parse_arguments(E "" "TARGET;FUNCTION;NAMESPACE" "FILES" ${ARGN})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${E_FUNCTION}.cpp)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} -DFUNCTION=${E_FUNCTION} -DNAMESPACE=${E_NAMESPACE}
            "-DFILES=${E_FILES}" -P ${PROJECT_SOURCE_DIR}/cmake/EmbedShadersScript.cmake
    DEPENDS ${E_FILES} ${PROJECT_SOURCE_DIR}/cmake/EmbedShadersScript.cmake
    COMMENT "Embedding shaders for ${E_TARGET}"
    VERBATIM)
  target_sources(${E_TARGET} PRIVATE ${out})
endfunction()
