# Runs one program through ostrel and compares what it prints with the
# expected text beside it (<name>.out, and the exit status in <name>.rc,
# 0 when there is none).
get_filename_component(dir ${PROGRAM} DIRECTORY)
get_filename_component(stem ${PROGRAM} NAME_WE)
set(expected_file ${dir}/${stem}.out)
set(status_file ${dir}/${stem}.rc)

execute_process(COMMAND ${OSTREL} ${PROGRAM}
                WORKING_DIRECTORY ${dir}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc
                TIMEOUT 120)
set(actual "${out}${err}")
set(expected_rc 0)
if(EXISTS ${status_file})
  file(READ ${status_file} expected_rc)
  string(STRIP "${expected_rc}" expected_rc)
endif()
if(NOT EXISTS ${expected_file})
  message(FATAL_ERROR "missing expected output ${expected_file}; ostrel printed:\n${actual}")
endif()
file(READ ${expected_file} expected)
if(NOT "${actual}" STREQUAL "${expected}")
  message(FATAL_ERROR "output differs from ${expected_file}\n--- expected\n${expected}\n--- actual\n${actual}")
endif()
if(NOT "${rc}" STREQUAL "${expected_rc}")
  message(FATAL_ERROR "exit status ${rc}, expected ${expected_rc}")
endif()
