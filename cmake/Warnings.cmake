# Warnings for the project's own targets (not for third-party headers): one list that every
# target of src/, tools/, tests/, bench/ and samples/ compiles with; errors in CI.
set(VEXIL_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast
    -Wformat=2 -Wnon-virtual-dtor -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough)
if(VEXIL_WERROR)
  list(APPEND VEXIL_WARNINGS -Werror)
endif()
