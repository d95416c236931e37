# cmake -DPART=includes|links -DCMAKE_DIR=<tree>/cmake -DWORK=<folder>
#                                    [-DGENERATOR=<generator>] -P K4LayersGuardTest.cmake
#
# Feeds the layers' guards small cases of two libraries, low below high, and
# fails unless each case that goes up is refused with its reason and each
# one that does not is accepted.
#   includes: trees for K4IncludeLayers.cmake (the test include_layers).
#   links: tiny projects configured with K4.cmake's k4_add_library and
#          k4_check_layer_links.

cmake_minimum_required(VERSION 3.22)

if(NOT PART OR NOT CMAKE_DIR OR NOT WORK)
  message(FATAL_ERROR "PART, CMAKE_DIR and WORK are needed")
endif()
if(NOT GENERATOR)
  set(GENERATOR Ninja)
endif()
set(failures "")

# expect(case result output refused reason): refused TRUE wants a failure
# whose output holds reason, FALSE a success.
function(expect case result output refused reason)
  if(refused)
    if(result EQUAL 0)
      set(failures "${failures}\n${case}: accepted, should be refused" PARENT_SCOPE)
    elseif(NOT output MATCHES "${reason}")
      set(failures "${failures}\n${case}: refused without \"${reason}\":\n${output}" PARENT_SCOPE)
    endif()
  elseif(NOT result EQUAL 0)
    set(failures "${failures}\n${case}: refused, should be accepted:\n${output}" PARENT_SCOPE)
  endif()
endfunction()

if(PART STREQUAL "includes")
  # case | file of the tree | its include line | refused
  set(cases
    "quoted up|low/bad.cpp|#include \"high/High.h\"|TRUE"
    "angle up|low/bad.cpp|#include <high/High.h>|TRUE"
    "angle up with blanks|low/bad.h|  #  include   <high/High.h>|TRUE"
    "angle down|high/good.cpp|#include <low/Low.h>|FALSE"
    "own library|low/good.cpp|#include <low/Low.h>|FALSE"
    "Qt and system headers|low/good.cpp|#include <QObject>\n#include <sys/types.h>|FALSE"
    "up from a test|low/tests/LowTest.cpp|#include <high/High.h>|FALSE")
  foreach(row IN LISTS cases)
    string(REPLACE "|" ";" row "${row}")
    list(GET row 0 case)
    list(GET row 1 file)
    list(GET row 2 line)
    list(GET row 3 refused)
    string(REPLACE "\\n" "\n" line "${line}")
    set(tree ${WORK}/includes)
    file(REMOVE_RECURSE ${tree})
    file(WRITE ${tree}/low/Low.h "#pragma once\n")
    file(WRITE ${tree}/high/High.h "#pragma once\n#include \"low/Low.h\"\n")
    file(WRITE ${tree}/${file} "${line}\n")
    execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE=${tree} -DLAYERS=low=low,high=high
        -P ${CMAKE_DIR}/K4IncludeLayers.cmake
      RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    expect("${case}" "${result}" "${output}" ${refused}
      "${file}: high/High.h \\(low must not use high, which is above it\\)")
  endforeach()
  # Folders as the layers: a library inside another's folder is refused,
  # whichever of the two is the lower one.
  set(tree ${WORK}/folders)
  file(REMOVE_RECURSE ${tree})
  file(WRITE ${tree}/outer/Outer.h "#pragma once\n")
  file(WRITE ${tree}/outer/inner/Inner.h "#pragma once\n")
  file(WRITE ${tree}/other/Other.h "#pragma once\n")
  set(nested "outer/inner/: library inner lies inside the folder of outer \\(outer/\\)")
  foreach(row "lower inside the upper one|inner=outer/inner,outer=outer|TRUE"
      "upper inside the lower one|outer=outer,inner=outer/inner|TRUE"
      "side by side|other=other,outer=outer|FALSE")
    string(REPLACE "|" ";" row "${row}")
    list(GET row 0 case)
    list(GET row 1 layers)
    list(GET row 2 refused)
    execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE=${tree} -DLAYERS=${layers}
        -P ${CMAKE_DIR}/K4IncludeLayers.cmake
      RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    expect("${case}" "${result}" "${output}" ${refused} "${nested}")
  endforeach()
elseif(PART STREQUAL "links")
  # case | lines after both libraries are declared | refused | reason
  set(cases
    "no link up||FALSE|"
    # low2's own k4_add_library call, with the LIBS named.
    "LIBS up|k4_add_library_in(low2 LIBS high)|TRUE|Library low2 links high,"
    "public link after|target_link_libraries(low PUBLIC high)|TRUE|Library low links high,"
    "private link after|target_link_libraries(low PRIVATE high)|TRUE|Library low links high,"
    "through a helper|add_library(helper STATIC helper.cpp)\ntarget_link_libraries(helper PUBLIC high)\ntarget_link_libraries(low PRIVATE helper)|TRUE|Library low links high \\(through helper\\),"
    "through an alias|add_library(k4::high ALIAS high)\ntarget_link_libraries(low PRIVATE k4::high)|TRUE|Library low links high,"
    "link down after|target_link_libraries(high PRIVATE low)|FALSE|")
  set(project ${WORK}/links)
  set(build ${WORK}/links-build)
  file(REMOVE_RECURSE ${project})
  foreach(library low low2 high)
    file(WRITE ${project}/${library}/${library}.cpp "int ${library}() { return 0; }\n")
  endforeach()
  file(WRITE ${project}/helper.cpp "int helper() { return 0; }\n")
  # k4_add_library takes its sources from the folder it is called in.
  file(WRITE ${project}/low/CMakeLists.txt "k4_add_library(low)\n")
  file(WRITE ${project}/low2/CMakeLists.txt "k4_add_library(low2 \${LOW2_LIBS})\n")
  file(WRITE ${project}/high/CMakeLists.txt "k4_add_library(high LIBS low)\n")
  foreach(row IN LISTS cases)
    string(REPLACE "|" ";" row "${row}")
    list(GET row 0 case)
    list(GET row 1 lines)
    list(GET row 2 refused)
    list(GET row 3 reason)
    string(REPLACE "\\n" "\n" lines "${lines}")
    set(low2_libs "")
    if(lines MATCHES "^k4_add_library_in\\(low2 (.*)\\)$")
      set(low2_libs "${CMAKE_MATCH_1}")
      set(lines "")
    endif()
    file(WRITE ${project}/CMakeLists.txt "cmake_minimum_required(VERSION 3.22)
project(layers LANGUAGES CXX)
set(K4_LAYERS low low2 high)
include(${CMAKE_DIR}/K4.cmake)
add_subdirectory(low)
set(LOW2_LIBS ${low2_libs})
add_subdirectory(low2)
add_subdirectory(high)
${lines}
k4_check_layer_links()
")
    # One build folder for every case: the compiler is found once.
    execute_process(COMMAND ${CMAKE_COMMAND} -S ${project} -B ${build} -G ${GENERATOR}
      RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    expect("${case}" "${result}" "${output}" ${refused} "${reason}")
  endforeach()
else()
  message(FATAL_ERROR "PART is includes or links, not ${PART}")
endif()

if(failures)
  message(FATAL_ERROR "The layers' guard let a case through or refused a sound one:${failures}")
endif()
message(STATUS "Every ${PART} case refused or accepted as it should be")
