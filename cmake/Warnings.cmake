# Warnings for the project's own targets (not for third-party headers): one list that every
# target of src/, tools/, tests/, bench/ and samples/ compiles with; errors in CI.
set(VEXIL_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast
    -Wformat=2 -Wnon-virtual-dtor -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough)
if(VEXIL_WERROR)
  list(APPEND VEXIL_WARNINGS -Werror)
endif()
# g++ 12's optimiser reports overlaps and overflows inside libstdc++'s own copies that no path
# reaches ("literal" + std::to_string(n), a byte vector's insert at its end, a range insert into
# an empty list): -Wrestrict, -Wstringop-overflow and -Warray-bounds are off in optimised trees
# for that compiler only. The sanitizer tree (Debug) keeps them and checks every copy at run time.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND VEXIL_WARNINGS
       $<$<NOT:$<CONFIG:Debug>>:-Wno-restrict> $<$<NOT:$<CONFIG:Debug>>:-Wno-stringop-overflow>
       $<$<NOT:$<CONFIG:Debug>>:-Wno-array-bounds>)
endif()
