# Helpers shared by every module's CMakeLists.

set(LANCER_WARNINGS -Wall -Wextra -Wpedantic -Wno-unused-parameter)

# lancer_library(NAME SOURCES ... DEPS ...)
# Components register themselves from static initialisers, so modules are linked whole
# (see lancer_link) and never lose an unreferenced registration.
function(lancer_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${LANCER_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# Links modules into an executable whole, so self-registering components survive.
function(lancer_link target)
  foreach(lib IN LISTS ARGN)
    if(TARGET ${lib} AND lib MATCHES "^lancer_")
      target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
    else()
      target_link_libraries(${target} PRIVATE ${lib})
    endif()
  endforeach()
endfunction()

# lancer_test(NAME SOURCES ... DEPS ...): one GoogleTest binary, one ctest test.
function(lancer_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${LANCER_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  lancer_link(${name} ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "LANCER_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# lancer_bench(NAME SOURCES ... DEPS ...): one Google Benchmark binary (not a ctest test).
function(lancer_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  lancer_link(${name} ${ARG_DEPS} benchmark::benchmark)
endfunction()
