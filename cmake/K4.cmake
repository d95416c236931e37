# Shared target helpers: every library is one directory, its sources found by
# glob, its tests one GoogleTest program under <dir>/tests.

set(K4_WARNINGS -Wall -Wextra)

# Headers that nearly every translation unit pulls in; precompiled per target.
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
  target_precompile_headers(${name} PRIVATE ${K4_PCH_HEADERS})
endfunction()

# k4_add_test(name LIBS lib...)
# One GoogleTest program from <dir>/tests/*.cpp. Each test runs offscreen,
# with the stub commands first on PATH and (set up by the test main) a fresh
# temporary K4_SYSROOT and K4_STUB_LOG of its own.
function(k4_add_test name)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.h)
  add_executable(${name} ${srcs})
  target_compile_options(${name} PRIVATE ${K4_WARNINGS})
  target_link_libraries(${name} PRIVATE ${A_LIBS} k4testsupport)
  target_compile_definitions(${name} PRIVATE K4_TEST_STUB_BIN="${PROJECT_SOURCE_DIR}/tests/stubs/bin")
  target_precompile_headers(${name} PRIVATE ${K4_PCH_HEADERS} <gtest/gtest.h>
    ${PROJECT_SOURCE_DIR}/tests/support/QtPrinters.h)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
      ENVIRONMENT_MODIFICATION "PATH=path_list_prepend:${PROJECT_SOURCE_DIR}/tests/stubs/bin"
      TIMEOUT 120)
endfunction()
