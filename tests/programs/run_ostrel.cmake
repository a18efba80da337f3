# Runs ostrel with the given arguments and compares what it prints and its
# exit status with the expected ones.
separate_arguments(arguments UNIX_COMMAND "${ARGS}")
execute_process(COMMAND ${OSTREL} ${arguments}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 60)
set(actual "${out}${err}")
if(NOT "${actual}" STREQUAL "${EXPECTED}")
  message(FATAL_ERROR "expected:\n${EXPECTED}\nactual:\n${actual}")
endif()
if(NOT "${rc}" STREQUAL "${EXPECTED_RC}")
  message(FATAL_ERROR "exit status ${rc}, expected ${EXPECTED_RC}")
endif()
