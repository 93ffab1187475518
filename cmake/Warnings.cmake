# Warnings for the project's own targets (not for third-party headers): one list that every
# target of src/, tools/, tests/, bench/ and samples/ compiles with; errors in CI.
set(VEXIL_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast
    -Wformat=2 -Wnon-virtual-dtor -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough)
if(VEXIL_WERROR)
  list(APPEND VEXIL_WARNINGS -Werror)
endif()
# g++ 12 reports -Wrestrict falsely inside libstdc++'s string copies when optimising
# ("literal" + std::to_string(n) and the like); the check stays on in Debug trees, where it
# sees the same code without the optimiser's false paths.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND VEXIL_WARNINGS $<$<NOT:$<CONFIG:Debug>>:-Wno-restrict>)
endif()
