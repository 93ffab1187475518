# Warnings for the project's own targets (not for third-party headers).
set(VEXIL_WARNINGS -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Wcast-align
    -Woverloaded-virtual -Wimplicit-fallthrough)
if(VEXIL_WERROR)
  list(APPEND VEXIL_WARNINGS -Werror)
endif()
