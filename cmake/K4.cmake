# Shared target helpers: every library is one directory, its sources found by
# glob, its tests one GoogleTest program under <dir>/tests.

# The target types that compile sources.
set(K4_COMPILED_TYPES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")

set(K4_WARNINGS -Wall -Wextra)
# In a unity build every source after the first counts as an included file, so
# GCC warns about test fixtures in anonymous namespaces; that warning says
# nothing about the code itself.
if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND K4_WARNINGS -Wno-subobject-linkage)
endif()
# With optimisation GCC 12 takes the destructor of an empty QLinkedList for
# a delete of Qt's static shared_null, which a reference count of -1 keeps
# from ever happening; the warning points into Qt's header, not at our code.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12)
  list(APPEND K4_WARNINGS -Wno-free-nonheap-object)
endif()

# Headers that nearly every translation unit pulls in; precompiled per target.
# A unity build parses them once per batch anyway, and there a precompiled
# header costs more to make than it saves.
option(K4_USE_PCH "Precompile the common Qt headers per target" ON)
if(CMAKE_UNITY_BUILD)
  set(K4_USE_PCH OFF)
endif()
# Through ccache neither: ccache passes every compilation with a precompiled
# header by, and CMake's header names the build folder in its source, so
# another clone could not take it from the cache anyway.
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(K4_USE_PCH OFF)
endif()
set(K4_PCH_HEADERS
  <QtCore/QObject> <QtCore/QString> <QtCore/QStringList> <QtCore/QList>
  <QtCore/QMap> <QtCore/QVector> <QtCore/QDebug> <QtCore/QFile>
  <QtCore/QDataStream> <QtCore/QMutex>)

# k4_add_library(name [LIBS lib...])
# Sources: every .cpp/.h below the current directory except tests/ and the
# folders with a CMakeLists.txt of their own (a library of their own). The
# library must be in K4_LAYERS, and of the layered libraries it may link only
# those below it there (k4_check_layer_links).
function(k4_add_library name)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  list(FIND K4_LAYERS ${name} level)
  if(level LESS 0)
    message(FATAL_ERROR "Library ${name} is not in K4_LAYERS (the top-level CMakeLists.txt)")
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER srcs EXCLUDE REGEX "/tests/")
  file(GLOB_RECURSE own_lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(list_file IN LISTS own_lists)
    get_filename_component(folder ${list_file} DIRECTORY)
    set(kept "")
    foreach(src IN LISTS srcs)
      string(FIND "${src}" "${folder}/" at)
      if(NOT at EQUAL 0)
        list(APPEND kept ${src})
      endif()
    endforeach()
    set(srcs ${kept})
  endforeach()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${K4_WARNINGS})
  target_link_libraries(${name} PUBLIC ${A_LIBS})
  if(K4_USE_PCH)
    target_precompile_headers(${name} PRIVATE ${K4_PCH_HEADERS})
  endif()
endfunction()

# k4_check_layer_links(): once every target is declared, refuses a layered
# library that links one at or above it in K4_LAYERS. Every link counts,
# whether k4_add_library's LIBS or a target_link_libraries after it, and
# links through libraries outside the list (a helper library, an object
# library) are followed to what they link in turn.
function(k4_check_layer_links)
  set(failures "")
  foreach(name IN LISTS K4_LAYERS)
    list(FIND K4_LAYERS ${name} level)
    set(seen ${name})
    set(todo ${name})
    set(through_${name} "")
    while(todo)
      list(POP_FRONT todo target)
      get_target_property(links ${target} LINK_LIBRARIES)
      get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
      foreach(link IN LISTS links interface)
        # A static library's private links reach its users as $<LINK_ONLY:...>.
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.+)>$" "\\1" link "${link}")
        if(NOT TARGET "${link}")
          continue()
        endif()
        get_target_property(aliased ${link} ALIASED_TARGET)
        if(aliased)
          set(link ${aliased})
        endif()
        if(link IN_LIST seen)
          continue()
        endif()
        list(APPEND seen ${link})
        set(through_${link} ${through_${target}})
        if(NOT target STREQUAL name)
          list(APPEND through_${link} ${target})
        endif()
        list(FIND K4_LAYERS ${link} used)
        if(used GREATER_EQUAL level)
          set(via "")
          if(through_${link})
            string(REPLACE ";" ", " via " (through ${through_${link}})")
          endif()
          list(APPEND failures "Library ${name} links ${link}${via}, which is not below it in K4_LAYERS")
        elseif(used LESS 0)
          get_target_property(imported ${link} IMPORTED)
          if(NOT imported)
            list(APPEND todo ${link})
          endif()
        endif()
      endforeach()
    endwhile()
  endforeach()
  if(failures)
    string(REPLACE ";" "\n  " text "${failures}")
    message(FATAL_ERROR "Links go up the library order:\n  ${text}")
  endif()
endfunction()

# k4_add_include_layers_test(): the test include_layers, which fails on an
# include of a library above the including file's one in K4_LAYERS and on a
# library's folder inside another's (each library's folder taken from its
# target; cmake/K4IncludeLayers.cmake), and the tests of both layers' guards.
function(k4_add_include_layers_test)
  set(layers "")
  foreach(name IN LISTS K4_LAYERS)
    get_target_property(dir ${name} SOURCE_DIR)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${dir})
    list(APPEND layers "${name}=${folder}")
  endforeach()
  string(REPLACE ";" "," layers "${layers}")
  add_test(NAME include_layers
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR} -DLAYERS=${layers}
      -P ${PROJECT_SOURCE_DIR}/cmake/K4IncludeLayers.cmake)
  k4_test_time_limit(include_layers SECONDS 120)
  # The guards themselves: small cases that go up must be refused
  # (cmake/tests/K4LayersGuardTest.cmake).
  foreach(part includes links)
    add_test(NAME layers_guard_${part}
      COMMAND ${CMAKE_COMMAND} -DPART=${part} -DCMAKE_DIR=${PROJECT_SOURCE_DIR}/cmake
        -DWORK=${PROJECT_BINARY_DIR}/layers-guard/${part} -DGENERATOR=${CMAKE_GENERATOR}
        -P ${PROJECT_SOURCE_DIR}/cmake/tests/K4LayersGuardTest.cmake)
    k4_test_time_limit(layers_guard_${part} SECONDS 300)
  endforeach()
endfunction()

# k4_add_test(name LIBS lib... [DIR folder] [SHARDS n] [TIMEOUT seconds])
# One GoogleTest program from <dir>/tests/*.cpp (or <dir>/<folder>/*.cpp),
# run by CTest in shards (k4_add_test_shards). Each test runs offscreen, with
# the stub commands first on PATH and (set up by the test main) a fresh
# temporary K4_SYSROOT and K4_STUB_LOG of its own.
function(k4_add_test name)
  cmake_parse_arguments(A "" "DIR;SHARDS;TIMEOUT" "LIBS" ${ARGN})
  if(NOT A_DIR)
    set(A_DIR tests)
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${A_DIR}/*.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/${A_DIR}/*.h)
  add_executable(${name} ${srcs})
  target_compile_options(${name} PRIVATE ${K4_WARNINGS})
  target_link_libraries(${name} PRIVATE ${A_LIBS} k4testsupport)
  target_compile_definitions(${name} PRIVATE K4_TEST_STUB_BIN="${PROJECT_SOURCE_DIR}/tests/stubs/bin"
    K4_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # Failures print Qt values readably in every test file.
  if(K4_USE_PCH)
    target_precompile_headers(${name} PRIVATE ${K4_PCH_HEADERS} <gtest/gtest.h>
      ${PROJECT_SOURCE_DIR}/tests/support/QtPrinters.h)
  else()
    target_compile_options(${name} PRIVATE
      "SHELL:-include \"${PROJECT_SOURCE_DIR}/tests/support/QtPrinters.h\"")
  endif()
  # The tests a shard runs, for its time limit: the test macros of the
  # sources (a parameterised test counts once).
  set(tests 0)
  foreach(src IN LISTS srcs)
    file(STRINGS ${src} declared REGEX "^[ \t]*(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)[ \t]*\\(")
    list(LENGTH declared count)
    math(EXPR tests "${tests} + ${count}")
  endforeach()
  k4_add_test_shards(${name} SHARDS ${A_SHARDS} TIMEOUT ${A_TIMEOUT} TESTS ${tests})
endfunction()

# The test program's shards: K4_TEST_SHARDS by default, more for a program
# whose tests take long.
set(K4_TEST_SHARDS 3 CACHE STRING "GoogleTest shards per test program")

# Every test's time limit is a net for hangs, not a measure: on a machine
# loaded beyond its cores a shard gets a fraction of a core, and the limits
# grow by this factor (scripts/test --stress sets 3). Changing it rewrites
# only CTest's files; nothing is compiled again.
set(K4_TEST_TIME_SCALE 1 CACHE STRING "Factor on every test's time limit")

# k4_test_time_limit(test... SECONDS n): TIMEOUT n times K4_TEST_TIME_SCALE,
# four times that in the sanitized builds, whose programs (the tests and
# every program a test starts) run several times slower. The test gets the
# factor in its environment too, for its own waits on what must happen
# (k4test::ScaledLimitMs); call it after the test's ENVIRONMENT is set.
function(k4_test_time_limit)
  cmake_parse_arguments(A "" "SECONDS" "" ${ARGN})
  math(EXPR timeout "${A_SECONDS} * ${K4_TEST_TIME_SCALE}")
  if(CMAKE_BUILD_TYPE STREQUAL "Tsan" OR CMAKE_BUILD_TYPE STREQUAL "Sanitize")
    math(EXPR timeout "${timeout} * 4")
  endif()
  set_tests_properties(${A_UNPARSED_ARGUMENTS} PROPERTIES TIMEOUT ${timeout})
  set_property(TEST ${A_UNPARSED_ARGUMENTS} APPEND PROPERTY ENVIRONMENT
    "K4_TEST_TIME_SCALE=${K4_TEST_TIME_SCALE}")
endfunction()

# A shard's time limit follows what it runs: the program's TIMEOUT for the
# start and the slowest tests, and this much more for each test of the shard.
# On a machine loaded far beyond its cores every test takes several times as
# long, and a shard of many short tests then outran a fixed limit.
set(K4_TEST_SECONDS_EACH 5)

# k4_add_test_shards(program [SHARDS n] [TIMEOUT seconds] [TESTS count])
# Registers a GoogleTest program with CTest as n tests <program>_shard<i>:
# each runs one shard of the program's tests (GoogleTest's sharding) in one
# process, in shuffled order. Each shard's time limit is TIMEOUT (300 s by
# default) and K4_TEST_SECONDS_EACH for each of its share of the program's
# TESTS. The program runs as one process on the
# instrument too, so every test must leave the process as it found it; the
# shuffle finds the tests that do not. GoogleTest prints the seed ("Randomizing
# tests' orders with a seed of N"); GTEST_RANDOM_SEED=N in the environment of
# ctest repeats an order. Each shard writes its results to
# <build>/test-results/<program>_shard<i>.xml, which scripts/test adds up.
function(k4_add_test_shards name)
  cmake_parse_arguments(A "" "SHARDS;TIMEOUT;TESTS" "" ${ARGN})
  if(NOT A_SHARDS)
    set(A_SHARDS ${K4_TEST_SHARDS})
  endif()
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 300)
  endif()
  if(NOT A_TESTS)
    set(A_TESTS 0)
  endif()
  # GoogleTest deals the tests out one by one: a shard runs at most this many.
  math(EXPR seconds "${A_TIMEOUT} + ${K4_TEST_SECONDS_EACH} * ((${A_TESTS} + ${A_SHARDS} - 1) / ${A_SHARDS})")
  math(EXPR last "${A_SHARDS} - 1")
  foreach(shard RANGE ${last})
    set(test ${name}_shard${shard})
    add_test(NAME ${test}
      COMMAND ${name} --gtest_shuffle
        --gtest_output=xml:${CMAKE_BINARY_DIR}/test-results/${test}.xml)
    set_tests_properties(${test} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${A_SHARDS};GTEST_SHARD_INDEX=${shard}"
      ENVIRONMENT_MODIFICATION "PATH=path_list_prepend:${PROJECT_SOURCE_DIR}/tests/stubs/bin"
      LABELS ${name})
    k4_test_time_limit(${test} SECONDS ${seconds})
    if(CMAKE_BUILD_TYPE STREQUAL "Tsan")
      # The sanitizer's reports of the shard and of the programs it starts,
      # one file per process, named after the shard.
      set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT_MODIFICATION
        "TSAN_OPTIONS=string_append::log_path=${CMAKE_BINARY_DIR}/tsan-reports/${test}")
    endif()
  endforeach()
endfunction()

# Compiled text without absolute paths ----------------------------------------
# The compiler cache (ccache with base_dir, see the top-level CMakeLists.txt)
# serves a clone of the tree in another folder only when the compiled text
# names no folder of its own. A definition whose value is an absolute path
# (NAME="/..." or NAME="$<TARGET_FILE:...>" and the like, as test programs
# use to find their tools) would put the folder into every source of its
# target. This moves such definitions of every target into one small
# generated source in a library of its own (<target>_paths, compiled without
# the target's forced includes): NAME then names a `const char[]` defined
# there, declared in a header that every source of the target includes first.
function(k4_move_path_definitions target)
  get_target_property(type ${target} TYPE)
  if(NOT type MATCHES "${K4_COMPILED_TYPES}")
    return()
  endif()
  get_target_property(defs ${target} COMPILE_DEFINITIONS)
  if(NOT defs)
    return()
  endif()
  string(MAKE_C_IDENTIFIER "k4path_${target}" prefix)
  set(kept "")
  set(declarations "")
  set(values "")
  foreach(def IN LISTS defs)
    if(def MATCHES "^([A-Za-z_][A-Za-z0-9_]*)=\"(/[^\"]*|\\$<TARGET_[A-Z_]*:[^\"]*)\"$")
      set(symbol ${prefix}_${CMAKE_MATCH_1})
      list(APPEND kept "${CMAKE_MATCH_1}=${symbol}")
      string(APPEND declarations "extern const char ${symbol}[];\n")
      string(APPEND values "const char ${symbol}[] = \"${CMAKE_MATCH_2}\";\n")
    else()
      list(APPEND kept "${def}")
    endif()
  endforeach()
  if(NOT declarations)
    return()
  endif()
  set_property(TARGET ${target} PROPERTY COMPILE_DEFINITIONS "${kept}")
  get_target_property(dir ${target} BINARY_DIR)
  set(dir ${dir}/${target}_paths)
  file(GENERATE OUTPUT ${dir}/k4paths.h
    CONTENT "// Generated by CMake: the paths of target ${target} (k4paths.cpp).\n#pragma once\n${declarations}")
  file(GENERATE OUTPUT ${dir}/k4paths.cpp
    CONTENT "// Generated by CMake: the only compiled text of ${target} with its paths.\n#include \"k4paths.h\"\n${values}")
  add_library(${target}_paths STATIC ${dir}/k4paths.cpp)
  # Its text names this tree's folders, so no other clone's cache entry can
  # serve it: it compiles without the compiler cache (a few lines of
  # constants), rather than missing there in every fresh clone.
  set_target_properties(${target}_paths PROPERTIES UNITY_BUILD OFF AUTOMOC OFF CXX_COMPILER_LAUNCHER "")
  if(type STREQUAL "EXECUTABLE")
    target_link_libraries(${target} PRIVATE ${target}_paths)
  else()
    target_link_libraries(${target} PUBLIC ${target}_paths)
  endif()
  # A precompiled header must come first: there the declarations join it.
  get_target_property(pch ${target} PRECOMPILE_HEADERS)
  if(pch)
    target_precompile_headers(${target} PRIVATE ${dir}/k4paths.h)
  else()
    target_compile_options(${target} PRIVATE "SHELL:-include \"${dir}/k4paths.h\"")
  endif()
endfunction()

# k4_program_exports(program)
# A measuring program exports only the names of cmake/program-exports.list;
# exporting all of them (-rdynamic) gave the dynamic loader some 30,000 names
# to handle at every start.
function(k4_program_exports target)
  target_link_options(${target} PRIVATE
    "LINKER:--dynamic-list=${PROJECT_SOURCE_DIR}/cmake/program-exports.list")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/program-exports.list)
endfunction()

# Links lib into every program below dir.
function(k4_link_all_executables dir lib)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_link_libraries(${target} PRIVATE ${lib})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    k4_link_all_executables(${subdir} ${lib})
  endforeach()
endfunction()

# k4_targets_below(dir var): every target declared in dir and below it.
function(k4_targets_below dir var)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    k4_targets_below(${subdir} below)
    list(APPEND targets ${below})
  endforeach()
  set(${var} ${targets} PARENT_SCOPE)
endfunction()

# Unity files of our own -----------------------------------------------------
# CMake's unity files include their sources by absolute path, so their text
# differs in every clone and the compiler cache's direct mode never serves
# another folder's build. These include them by path relative to the unity
# file (all unity files are in <build>/k4unity, and the top-level
# CMakeLists.txt maps that prefix out of __FILE__): the same bytes in every
# clone whose build folder lies at the same place in the tree. They keep
# CMake's batches (UNITY_BUILD_BATCH_SIZE sources of one language in their
# order). Left out and compiled on their own: sources with
# SKIP_UNITY_BUILD_INCLUSION or a compile property of their own, generated
# sources (the target's sources order their generation), a batch of one, and
# sources that declare a Qt meta-object themselves, which AUTOMOC must see
# among the target's sources (it does not follow includes).
function(k4_unity_build target)
  get_target_property(unity ${target} UNITY_BUILD)
  get_target_property(type ${target} TYPE)
  if(NOT unity OR NOT type MATCHES "${K4_COMPILED_TYPES}")
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  get_target_property(batch ${target} UNITY_BUILD_BATCH_SIZE)
  if(NOT batch AND NOT batch STREQUAL "0")
    set(batch 8)
  endif()
  set(kept "")
  set(CXX_files "")
  set(C_files "")
  foreach(source IN LISTS sources)
    if(source MATCHES "\\$<")
      list(APPEND kept "${source}")
      continue()
    endif()
    get_filename_component(path "${source}" ABSOLUTE BASE_DIR ${source_dir})
    set(lang "")
    if(path MATCHES "\\.(cpp|cxx|cc)$")
      set(lang CXX)
    elseif(path MATCHES "\\.c$")
      set(lang C)
    endif()
    if(lang)
      foreach(property SKIP_UNITY_BUILD_INCLUSION HEADER_FILE_ONLY GENERATED COMPILE_OPTIONS
          COMPILE_DEFINITIONS COMPILE_FLAGS INCLUDE_DIRECTORIES)
        get_source_file_property(value "${path}" TARGET_DIRECTORY ${target} ${property})
        if(value)
          set(lang "")
        endif()
      endforeach()
    endif()
    if(lang AND EXISTS "${path}")
      k4_moc_words("${path}" words)
      if(words MATCHES "Q_")
        set(lang "")
      endif()
    endif()
    if(lang)
      list(APPEND ${lang}_files "${path}")
    else()
      list(APPEND kept "${source}")
    endif()
  endforeach()
  set(dir ${CMAKE_BINARY_DIR}/k4unity)
  set(unity_files "")
  foreach(lang CXX C)
    list(LENGTH ${lang}_files count)
    set(size ${batch})
    if(size EQUAL 0)
      set(size ${count})
    endif()
    set(extension cxx)
    if(lang STREQUAL "C")
      set(extension c)
    endif()
    set(start 0)
    set(index 0)
    while(start LESS count)
      list(SUBLIST ${lang}_files ${start} ${size} group)
      math(EXPR start "${start} + ${size}")
      list(LENGTH group taken)
      if(taken EQUAL 1)
        list(APPEND kept ${group})
        continue()
      endif()
      set(text "/* Generated by CMake (k4_unity_build): batch ${index} of ${target}. */\n")
      foreach(path IN LISTS group)
        file(RELATIVE_PATH relative ${dir} "${path}")
        string(APPEND text "\n#include \"${relative}\"\n")
      endforeach()
      set(unity_file ${dir}/${target}_${lang}_${index}.${extension})
      file(CONFIGURE OUTPUT ${unity_file} CONTENT "${text}" @ONLY)
      list(APPEND unity_files ${unity_file})
      math(EXPR index "${index} + 1")
    endwhile()
  endforeach()
  if(unity_files)
    set_source_files_properties(${unity_files} TARGET_DIRECTORY ${target} PROPERTIES SKIP_AUTOGEN ON)
  endif()
  list(APPEND kept ${unity_files})
  set_target_properties(${target} PROPERTIES SOURCES "${kept}" UNITY_BUILD OFF)
endfunction()

# moc only where a target needs it -------------------------------------------
# AUTOMOC costs every target a step of its own at every build (scanning its
# files, moc's predefined macros, one more compile), and most targets have
# nothing for moc. k4_automoc_where_needed turns it off for a target none of
# whose files, as AUTOMOC would look at them, declares a Qt meta-object or
# includes moc's output. That is decided when CMake configures; a file that
# gains Q_OBJECT later changes no file CMake watches, so the step
# k4automoccheck (cmake/K4AutomocCheck.cmake), which runs before every such
# target whenever one of its files changes, stops the build with the file's
# name and has the next build configure again.

# k4_moc_words(path var): the words of a file that need moc (Q_OBJECT,
# Q_GADGET, Q_NAMESPACE, an include of moc's output), read once per
# configuration.
set(K4_MOC_WORDS Q_OBJECT Q_GADGET Q_NAMESPACE moc_ .moc)
function(k4_moc_words path var)
  get_property(known GLOBAL PROPERTY "K4_MOC_WORDS:${path}" SET)
  if(NOT known)
    set(found "")
    if(EXISTS "${path}")
      file(READ "${path}" text)
      foreach(word IN LISTS K4_MOC_WORDS)
        string(FIND "${text}" "${word}" at)
        if(at GREATER -1)
          list(APPEND found "${word}")
        endif()
      endforeach()
    endif()
    set_property(GLOBAL PROPERTY "K4_MOC_WORDS:${path}" "${found}")
  endif()
  get_property(found GLOBAL PROPERTY "K4_MOC_WORDS:${path}")
  set(${var} "${found}" PARENT_SCOPE)
endfunction()

# k4_automoc_where_needed(target): AUTOMOC off when nothing of the target
# needs moc. AUTOMOC reads the target's headers and C++ sources and, for each
# source, the headers of the same name beside it (also with "_p"); a generated
# or unreadable file keeps it on.
set(K4_AUTOMOC_HEADER_ENDINGS h hh h++ hm hpp hxx in txx)
function(k4_automoc_where_needed target)
  get_target_property(automoc ${target} AUTOMOC)
  get_target_property(type ${target} TYPE)
  if(NOT automoc OR NOT type MATCHES "${K4_COMPILED_TYPES}")
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(files "")
  foreach(source IN LISTS sources)
    if(source MATCHES "\\$<")
      return()
    endif()
    get_filename_component(path "${source}" ABSOLUTE BASE_DIR ${source_dir})
    get_source_file_property(generated "${path}" TARGET_DIRECTORY ${target} GENERATED)
    if(generated OR NOT EXISTS "${path}")
      return()
    endif()
    list(APPEND files "${path}")
    if(path MATCHES "\\.(cpp|cxx|cc|c\\+\\+|C|mm)$")
      get_filename_component(dir "${path}" DIRECTORY)
      get_filename_component(base "${path}" NAME_WLE)
      foreach(suffix "" "_p")
        foreach(ending IN LISTS K4_AUTOMOC_HEADER_ENDINGS)
          if(EXISTS "${dir}/${base}${suffix}.${ending}")
            list(APPEND files "${dir}/${base}${suffix}.${ending}")
          endif()
        endforeach()
      endforeach()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES files)
  foreach(path IN LISTS files)
    k4_moc_words("${path}" words)
    if(words)
      return()
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
  set_property(GLOBAL APPEND PROPERTY K4_AUTOMOC_OFF_TARGETS ${target})
  set_property(GLOBAL APPEND PROPERTY K4_AUTOMOC_OFF_FILES ${files})
endfunction()

# k4_automoc_check(): after every target went through k4_automoc_where_needed,
# the step that watches the files of the targets without moc.
function(k4_automoc_check)
  get_property(targets GLOBAL PROPERTY K4_AUTOMOC_OFF_TARGETS)
  get_property(files GLOBAL PROPERTY K4_AUTOMOC_OFF_FILES)
  if(NOT targets)
    return()
  endif()
  list(REMOVE_DUPLICATES files)
  list(SORT files)
  set(dir ${CMAKE_BINARY_DIR}/k4automoc)
  string(REPLACE ";" "\n" text "${files}")
  file(CONFIGURE OUTPUT ${dir}/files.txt CONTENT "${text}\n" @ONLY)
  # Touched by the step when a file needs moc: the next build configures again.
  set(stamp ${dir}/configure-again)
  if(NOT EXISTS ${stamp})
    file(TOUCH ${stamp})
  endif()
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${stamp})
  set(script ${PROJECT_SOURCE_DIR}/cmake/K4AutomocCheck.cmake)
  string(REPLACE ";" "," words "${K4_MOC_WORDS}")
  add_custom_command(OUTPUT ${dir}/checked
    COMMAND ${CMAKE_COMMAND} -DFILES=${dir}/files.txt -DSTAMP=${stamp} -DCHECKED=${dir}/checked
      -DWORDS=${words} -P ${script}
    DEPENDS ${files} ${dir}/files.txt ${script}
    COMMENT "Checking that the targets without moc still need none"
    VERBATIM)
  add_custom_target(k4automoccheck DEPENDS ${dir}/checked)
  foreach(target IN LISTS targets)
    add_dependencies(${target} k4automoccheck)
  endforeach()
endfunction()
