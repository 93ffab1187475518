# Helpers that keep each folder's CMakeLists short and owned by that folder.

# Adds every direct subfolder of DIR that has a CMakeLists.txt.
function(vexil_add_children dir)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# Options of every code module built against the launcher: a member the launcher marks
# obsolete ("作废") is an error there, whatever the warning settings.
set(VEXIL_MODULE_COMPILE_OPTIONS -Werror=deprecated-declarations)

# vexil_library(NAME [SOURCES_DIR dir] [LINK libs...])
# A static library of every .cpp under the current folder (recursively).
# Headers are included as "<folder under src>/<file>.h" from the src root.
function(vexil_library name)
  cmake_parse_arguments(V "" "" "LINK;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(ex ${V_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "${ex}")
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/generated)
    target_compile_options(${name} PRIVATE ${VEXIL_WARNINGS})
    target_link_libraries(${name} PUBLIC ${V_LINK})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(${name} INTERFACE ${V_LINK})
  endif()
endfunction()

# vexil_test(NAME SOURCES... LINK libs... [LABELS labels...])
# One GoogleTest binary, registered with ctest as one test.
function(vexil_test name)
  cmake_parse_arguments(V "" "TIMEOUT" "SOURCES;LINK;LABELS;ENV" ${ARGN})
  add_executable(${name} ${V_SOURCES})
  target_compile_options(${name} PRIVATE ${VEXIL_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests
                             ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(${name} PRIVATE ${V_LINK} GTest::gtest GTest::gtest_main GTest::gmock)
  add_test(NAME ${name} COMMAND ${name})
  if(NOT V_TIMEOUT)
    set(V_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${V_TIMEOUT})
  if(V_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${V_LABELS}")
  endif()
  if(V_ENV)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${V_ENV}")
  endif()
endfunction()

# vexil_host_executable(TARGET)
# Makes TARGET a host that loaded code modules can link against: every static library of
# the system and the platform is linked whole (a module may call what the host itself
# never does) and the executable exports its symbols. Call it before any other
# target_link_libraries of TARGET: an archive linked normally first would be pulled twice.
function(vexil_host_executable target)
  set(layers launcher_startup sdk hotfix launcher_base network rendering diagnostics patchway framework
      platform_gui platform_render platform_java platform_ui platform_audio platform_bundles platform_runtime platform_crypto platform_net platform_core)
  set(whole "")
  foreach(lib ${layers})
    if(TARGET ${lib})
      get_target_property(kind ${lib} TYPE)
      if(kind STREQUAL "STATIC_LIBRARY")
        list(APPEND whole ${lib})
      endif()
    endif()
  endforeach()
  set(files "")
  foreach(lib ${whole})
    list(APPEND files "$<TARGET_FILE:${lib}>")
  endforeach()
  # Raw archive paths keep their place on the link line between the two flags; the targets
  # are linked normally as well for their usage requirements.
  target_link_libraries(${target} PRIVATE -Wl,--whole-archive ${files} -Wl,--no-whole-archive ${whole})
  set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
endfunction()
