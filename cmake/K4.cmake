# Shared target helpers: every library is one directory, its sources found by
# glob, its tests one GoogleTest program under <dir>/tests.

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
set(K4_PCH_HEADERS
  <QtCore/QObject> <QtCore/QString> <QtCore/QStringList> <QtCore/QList>
  <QtCore/QMap> <QtCore/QVector> <QtCore/QDebug> <QtCore/QFile>
  <QtCore/QDataStream> <QtCore/QMutex>)

# k4_add_library(name [LIBS lib...])
# Sources: every .cpp/.h below the current directory except tests/.
function(k4_add_library name)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER srcs EXCLUDE REGEX "/tests/")
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${K4_WARNINGS})
  target_link_libraries(${name} PUBLIC ${A_LIBS})
  # The libraries use each other in both directions; repeat the cycle on the
  # link line often enough that every symbol is found whatever the order.
  set_property(TARGET ${name} PROPERTY LINK_INTERFACE_MULTIPLICITY 4)
  if(K4_USE_PCH)
    target_precompile_headers(${name} PRIVATE ${K4_PCH_HEADERS})
  endif()
endfunction()

# k4_add_test(name LIBS lib... [DIR folder])
# One GoogleTest program from <dir>/tests/*.cpp (or <dir>/<folder>/*.cpp). Each test runs offscreen,
# with the stub commands first on PATH and (set up by the test main) a fresh
# temporary K4_SYSROOT and K4_STUB_LOG of its own.
function(k4_add_test name)
  cmake_parse_arguments(A "" "DIR" "LIBS" ${ARGN})
  if(NOT A_DIR)
    set(A_DIR tests)
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${A_DIR}/*.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/${A_DIR}/*.h)
  add_executable(${name} ${srcs})
  target_compile_options(${name} PRIVATE ${K4_WARNINGS})
  target_link_libraries(${name} PRIVATE ${A_LIBS} k4testsupport)
  target_compile_definitions(${name} PRIVATE K4_TEST_STUB_BIN="${PROJECT_SOURCE_DIR}/tests/stubs/bin")
  # Failures print Qt values readably in every test file.
  if(K4_USE_PCH)
    target_precompile_headers(${name} PRIVATE ${K4_PCH_HEADERS} <gtest/gtest.h>
      ${PROJECT_SOURCE_DIR}/tests/support/QtPrinters.h)
  else()
    target_compile_options(${name} PRIVATE
      "SHELL:-include ${PROJECT_SOURCE_DIR}/tests/support/QtPrinters.h")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
      ENVIRONMENT_MODIFICATION "PATH=path_list_prepend:${PROJECT_SOURCE_DIR}/tests/stubs/bin"
      TIMEOUT 120)
endfunction()
