# Runs the vexil executable once and checks its exit code and output.
#   -DVEXIL=<exe> -DARGS=<;-list> -DEXPECT_RC=<0|nonzero> -DEXPECT=<;-list of regexes> -DDATA=<folder>
#   [-DREJECT=<;-list of regexes the output must not match>]
file(REMOVE_RECURSE "${DATA}")
execute_process(COMMAND ${VEXIL} --data ${DATA} ${ARGS} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
                TIMEOUT 60)
set(all "${out}${err}")
if(EXPECT_RC STREQUAL "nonzero")
  if(rc EQUAL 0)
    message(FATAL_ERROR "expected a failing exit, got 0:\n${all}")
  endif()
elseif(NOT rc EQUAL EXPECT_RC)
  message(FATAL_ERROR "expected exit ${EXPECT_RC}, got ${rc}:\n${all}")
endif()
foreach(pattern IN LISTS EXPECT)
  if(NOT all MATCHES "${pattern}")
    message(FATAL_ERROR "output lacks '${pattern}':\n${all}")
  endif()
endforeach()
foreach(pattern IN LISTS REJECT)
  if(all MATCHES "${pattern}")
    message(FATAL_ERROR "output has '${pattern}':\n${all}")
  endif()
endforeach()
