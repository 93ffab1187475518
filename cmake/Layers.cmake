# The layers of the tree, as the build enforces them: every library target of src/ and the
# targets it may use. A target may link (and include headers of) only the targets in its
# list; the lists hold the whole set, not just the direct neighbours, so nothing is
# reached by accident through a neighbour. The configure step checks every link against
# this table (vexil_check_layers) and the test "layers_include_scan" checks every
# #include of src/, tools/, tests/ and bench/ against it (cmake/CheckIncludes.cmake).

# The platform's facility groups, lowest first: a group may use the ones before it.
set(VEXIL_PLATFORM_PARTS
  platform_core platform_net platform_crypto platform_runtime platform_bundles
  platform_ui platform_audio platform_java platform_render platform_gui)

set(_below "")
foreach(part ${VEXIL_PLATFORM_PARTS})
  set(VEXIL_LAYER_${part} ${_below})
  list(APPEND _below ${part})
endforeach()
set(VEXIL_LAYER_platform ${VEXIL_PLATFORM_PARTS})

set(_platform platform ${VEXIL_PLATFORM_PARTS})
set(VEXIL_LAYER_framework ${_platform})
set(VEXIL_LAYER_patchway framework ${_platform})
set(VEXIL_LAYER_network framework ${_platform})
set(VEXIL_LAYER_rendering framework ${_platform})
set(VEXIL_LAYER_diagnostics framework ${_platform})
set(VEXIL_LAYER_launcher_base patchway framework ${_platform})
set(VEXIL_LAYER_hotfix launcher_base patchway framework ${_platform})
set(VEXIL_LAYER_sdk launcher_base patchway framework ${_platform})
set(VEXIL_LAYER_launcher_startup sdk hotfix launcher_base patchway network rendering diagnostics framework
    ${_platform})
set(VEXIL_LAYER_app launcher_startup sdk hotfix launcher_base patchway network rendering diagnostics
    framework ${_platform})

set(VEXIL_LAYER_TARGETS
  ${VEXIL_PLATFORM_PARTS} platform framework patchway network rendering diagnostics
  launcher_base hotfix sdk launcher_startup)

# Fails the configure with one line per link that the table does not allow.
function(vexil_check_layers)
  set(bad "")
  foreach(target ${VEXIL_LAYER_TARGETS})
    if(NOT TARGET ${target})
      continue()
    endif()
    get_target_property(kind ${target} TYPE)
    set(links "")
    if(NOT kind STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${target} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(iface ${target} INTERFACE_LINK_LIBRARIES)
    if(iface)
      list(APPEND links ${iface})
    endif()
    list(REMOVE_DUPLICATES links)
    foreach(link ${links})
      if(link IN_LIST VEXIL_LAYER_TARGETS AND NOT link IN_LIST VEXIL_LAYER_${target})
        list(APPEND bad "layers: ${target} may not link ${link} (cmake/Layers.cmake lists what it may use)")
      endif()
    endforeach()
  endforeach()
  if(bad)
    list(JOIN bad "\n" text)
    message(FATAL_ERROR "${text}")
  endif()
endfunction()
