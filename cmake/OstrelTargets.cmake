# Helpers that keep every library and test executable declared the same way.
#
# A library is every .cpp below its folder (so adding a file needs no edit
# here); it links only the libraries below it in the order of subsystems.

# Unity builds: the files of a target compile in batches of a few, each batch
# one compile, so that the heavy headers (the standard library, googletest,
# the object and error tables) are read once a batch rather than once a file.
# That is most of a cold build's time. tools/unity_batches.py sorts the files
# into batches whose file-local names do not meet (taking them in the order
# of their paths, so that a batch holds neighbours that share headers); it
# runs at each configure, which `make` does before every build. A file that
# cannot share a compile for another reason is named, with the reason, in
# cmake/unity_exclusions.cmake.
option(OSTREL_UNITY "Compile each target's files in batches (unity builds)" ON)
set(OSTREL_UNITY_BATCH 12 CACHE STRING "Files a library's unity batch holds")
set(OSTREL_UNITY_TEST_BATCH 12 CACHE STRING "Files a test executable's unity batch holds")
include(${CMAKE_CURRENT_LIST_DIR}/unity_exclusions.cmake)
# The system's own interpreter where there is one: a version manager's
# shim costs a tenth of a second a start, and the script runs once a target.
find_program(OSTREL_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT OSTREL_PYTHON)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(OSTREL_PYTHON ${Python3_EXECUTABLE})
endif()

# Orders the list in sources_var by batch and gives each file its batch;
# call before the target is declared, then ostrel_unity_target.
function(ostrel_unity_sources name batch sources_var)
  if(NOT OSTREL_UNITY)
    return()
  endif()
  set(batched)
  set(alone)
  foreach(source ${${sources_var}})
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
    if(relative IN_LIST OSTREL_UNITY_EXCLUDED)
      list(APPEND alone ${source})
    else()
      list(APPEND batched ${source})
    endif()
  endforeach()
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${name}_unity.cmake)
  execute_process(COMMAND ${OSTREL_PYTHON} ${PROJECT_SOURCE_DIR}/tools/unity_batches.py ${PROJECT_SOURCE_DIR}
                          ${CMAKE_CURRENT_BINARY_DIR}/${name}_unity_scan ${batch} ${name}
                          ${output} ${batched}
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "tools/unity_batches.py failed for ${name}")
  endif()
  include(${output})
  if(alone)
    set_source_files_properties(${alone} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
  set(${sources_var} ${${name}_unity_sources} ${alone} PARENT_SCOPE)
endfunction()

function(ostrel_unity_target name)
  if(OSTREL_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  endif()
endfunction()

# The order of layers, typed once: tools/layers.txt, its ranked rows in rank
# order. OSTREL_LAYERS is the list of library folders from the bottom up
# (the program's folder, app/, is not a library); OSTREL_STARTS_<library>
# the start-up functions that a library's row names after its rank.
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/layers.txt)
file(STRINGS ${PROJECT_SOURCE_DIR}/tools/layers.txt ostrel_layer_rows REGEX "^[a-z]")
set(OSTREL_LAYERS)
set(ostrel_last_rank -1)
foreach(row ${ostrel_layer_rows})
  if(NOT row MATCHES "^([^ \t]+)[ \t]+([0-9]+|outside)([ \t]+(Start[A-Za-z0-9]*([ \t]+Start[A-Za-z0-9]*)*))?[ \t]*$")
    message(FATAL_ERROR "tools/layers.txt: a row is a folder, a rank or \"outside\" and the start-up functions of a library, not \"${row}\"")
  endif()
  set(ostrel_row_folder ${CMAKE_MATCH_1})
  set(ostrel_row_rank ${CMAKE_MATCH_2})
  string(REGEX MATCHALL "Start[A-Za-z0-9]*" ostrel_row_starts "${CMAKE_MATCH_4}")
  if(ostrel_row_rank STREQUAL "outside" OR ostrel_row_folder STREQUAL "app")
    if(ostrel_row_starts)
      message(FATAL_ERROR "tools/layers.txt: ${ostrel_row_folder} is no library and has no start-up to name")
    endif()
    continue()
  endif()
  if(NOT ostrel_row_rank GREATER ostrel_last_rank)
    message(FATAL_ERROR "tools/layers.txt: ${ostrel_row_folder} is not above the row before it: the rows go in rank order")
  endif()
  set(ostrel_last_rank ${ostrel_row_rank})
  list(APPEND OSTREL_LAYERS ${ostrel_row_folder})
  string(REPLACE "/" "_" ostrel_row_library "ostrel_${ostrel_row_folder}")
  set(OSTREL_STARTS_${ostrel_row_library} ${ostrel_row_starts})
endforeach()

# The library of a layer folder: ostrel_ and the path with _.
function(ostrel_layer_library folder result)
  string(REPLACE "/" "_" library "ostrel_${folder}")
  set(${result} ${library} PARENT_SCOPE)
endfunction()

# The libraries of every layer below a folder's, from the nearest down, as
# generator expressions that drop a library this configuration does not
# build (the fuzz build stops below the front ends).
function(ostrel_libraries_below folder result)
  list(FIND OSTREL_LAYERS ${folder} index)
  if(index LESS 0)
    message(FATAL_ERROR "${folder} has no row in tools/layers.txt")
  endif()
  set(below)
  while(index GREATER 0)
    math(EXPR index "${index} - 1")
    list(GET OSTREL_LAYERS ${index} lower)
    ostrel_layer_library(${lower} library)
    list(APPEND below "$<TARGET_NAME_IF_EXISTS:${library}>")
  endwhile()
  set(${result} ${below} PARENT_SCOPE)
endfunction()

# A layer's library links every library below it in the order of layers
# (only what it uses is taken from each archive); EXCLUDE names a sub-folder
# that is not part of it.
function(ostrel_add_library name)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  ostrel_layer_library(${folder} expected)
  if(NOT name STREQUAL expected)
    message(FATAL_ERROR "The library of ${folder}/ is ${expected}, not ${name}")
  endif()
  ostrel_libraries_below(${folder} ARG_DEPS)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  # A sub-folder that is a library of its own (EXCLUDE names it).
  foreach(excluded ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${excluded}/")
  endforeach()
  if(NOT sources)
    # A folder whose first sources have not landed yet still gives a library.
    set(placeholder ${CMAKE_CURRENT_BINARY_DIR}/${name}_placeholder.cpp)
    if(NOT EXISTS ${placeholder})
      file(WRITE ${placeholder} "// Generated: placeholder of an empty library.\n")
    endif()
    set(sources ${placeholder})
  endif()
  ostrel_unity_sources(${name} ${OSTREL_UNITY_BATCH} sources)
  add_library(${name} STATIC ${sources})
  ostrel_unity_target(${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# One test executable per library: every *_test.cpp below tests/<folder>.
# WITH keeps only the files that hold a line matching its expression,
# WITHOUT drops them: read at configure time, so a file that gains or loses
# such a line changes executable at the next configure.
function(ostrel_add_test_executable name folder)
  cmake_parse_arguments(ARG "" "WITH;WITHOUT" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*_test.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*_fixture.cpp)
  foreach(excluded ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${folder}/${excluded}/")
  endforeach()
  if(ARG_WITH OR ARG_WITHOUT)
    set(kept)
    foreach(source ${sources})
      if(ARG_WITH)
        file(STRINGS ${source} matching REGEX "${ARG_WITH}" LIMIT_COUNT 1)
        if(matching)
          list(APPEND kept ${source})
        endif()
      else()
        file(STRINGS ${source} matching REGEX "${ARG_WITHOUT}" LIMIT_COUNT 1)
        if(NOT matching)
          list(APPEND kept ${source})
        endif()
      endif()
    endforeach()
    set(sources ${kept})
  endif()
  if(NOT sources)
    return()
  endif()
  ostrel_unity_sources(${name} ${OSTREL_UNITY_TEST_BATCH} sources)
  if(NOT OSTREL_SANITIZE)
    # The sanitizers report crashes with their own stacks.
    list(APPEND sources ${PROJECT_SOURCE_DIR}/tests/support/crash_backtrace.cpp)
  endif()
  add_executable(${name} ${sources})
  ostrel_unity_target(${name})
  if(NOT OSTREL_SANITIZE)
    # The crash stack names the functions it passes through.
    set_target_properties(${name} PROPERTIES ENABLE_EXPORTS ON)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  if(OSTREL_SANITIZE)
    # The instrumented optimiser takes twice as long over the test files'
    # large test bodies as it does unoptimised, and the tests spend their
    # time in the libraries, which stay at -O1.
    target_compile_options(${name} PRIVATE -O0)
  endif()
  # No test may touch the user's own home: every one gets the build's.
  set(test_home ${CMAKE_BINARY_DIR}/test-home)
  set(test_environment "OPENBLAS_NUM_THREADS=1;HOME=${test_home};XDG_CONFIG_HOME=${test_home}/.config")
  if(OSTREL_SANITIZE)
    # What fontconfig keeps for the process is not a leak of ours.
    list(APPEND test_environment "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tools/lsan_suppressions.txt")
    # Instrumented start-up is dear: one CTest test per executable, which
    # runs each suite in a process of its own.
    add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/tools/run_test_suites.sh $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${test_environment}")
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "${test_environment}")
  endif()
endfunction()

# Every executable target declared in a folder and the folders below it.
function(ostrel_collect_executables directory result)
  set(found)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory ${subdirectories})
    ostrel_collect_executables(${subdirectory} below)
    list(APPEND found ${below})
  endforeach()
  set(${result} ${found} PARENT_SCOPE)
endfunction()

# The headers of libraries that platform/ opens on first use
# (platform/loaded_library.h): their include paths and definitions, without
# linking them, so that the program starts without loading them.
function(ostrel_use_headers_of name scope)
  # Read here, where the imported target is seen: targets of other folders
  # take the values, not the target's name.
  foreach(library ${ARGN})
    get_target_property(folders ${library} INTERFACE_INCLUDE_DIRECTORIES)
    if(folders)
      target_include_directories(${name} SYSTEM ${scope} ${folders})
    endif()
    get_target_property(definitions ${library} INTERFACE_COMPILE_DEFINITIONS)
    if(definitions)
      target_compile_definitions(${name} ${scope} ${definitions})
    endif()
    get_target_property(options ${library} INTERFACE_COMPILE_OPTIONS)
    if(options)
      target_compile_options(${name} ${scope} ${options})
    endif()
  endforeach()
endfunction()

# Writes OUTPUT, which the start-up of FOLDER's library includes: the headers
# and, as OSTREL_LAYER_STARTS(START), the start-up functions of every layer
# up to FOLDER in rank order, as tools/layers.txt names them. Each named
# function must be declared ("void StartX(") in exactly one header of its
# folder whose name ends in startup.h, and every Start function those
# headers declare must be named, but CALLER, the function that makes the
# calls; a layer above FOLDER names none, for FOLDER cannot call up.
function(ostrel_write_layer_starts folder caller output)
  list(FIND OSTREL_LAYERS ${folder} last)
  if(last LESS 0)
    message(FATAL_ERROR "${folder} has no row in tools/layers.txt")
  endif()
  set(includes)
  set(calls)
  set(index -1)
  foreach(layer ${OSTREL_LAYERS})
    math(EXPR index "${index} + 1")
    ostrel_layer_library(${layer} library)
    set(named ${OSTREL_STARTS_${library}})
    if(index GREATER last)
      if(named)
        message(FATAL_ERROR "tools/layers.txt: ${layer} names start-up functions, but it is above ${folder}/, whose ${caller} runs them")
      endif()
      continue()
    endif()
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${layer}/*startup.h)
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${headers})
    foreach(header ${headers})
      file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${header})
      file(STRINGS ${header} lines REGEX "^void Start[A-Za-z0-9]*\\(")
      foreach(line ${lines})
        string(REGEX MATCH "Start[A-Za-z0-9]*" start "${line}")
        if(start STREQUAL caller)
          continue()
        endif()
        if(NOT start IN_LIST named)
          message(FATAL_ERROR "${relative} declares the start-up ${start}, which the row of ${layer} in tools/layers.txt does not name")
        endif()
        if(DEFINED header_of_${start})
          message(FATAL_ERROR "${start} is declared in ${header_of_${start}} and in ${relative}")
        endif()
        set(header_of_${start} ${relative})
      endforeach()
    endforeach()
    foreach(start ${named})
      if(NOT DEFINED header_of_${start})
        message(FATAL_ERROR "tools/layers.txt names ${start} for ${layer}, but no header of ${layer}/ named *startup.h declares \"void ${start}(\"")
      endif()
      list(APPEND includes "#include \"${header_of_${start}}\"\n")
      list(APPEND calls "    START(${start})")
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES includes)
  string(JOIN "" include_lines ${includes})
  string(JOIN " \\\n" call_lines ${calls})
  file(WRITE ${output}.new
       "// Generated by cmake/OstrelTargets.cmake from tools/layers.txt; do not edit.\n"
       "// The start-up functions of the libraries up to ${folder}/, in rank order, for ${caller}.\n"
       "${include_lines}\n"
       "#define OSTREL_LAYER_STARTS(START) \\\n${call_lines}\n")
  file(COPY_FILE ${output}.new ${output} ONLY_IF_DIFFERENT)
  file(REMOVE ${output}.new)
endfunction()
