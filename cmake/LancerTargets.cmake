# Helpers shared by every module's CMakeLists.

set(LANCER_WARNINGS -Wall -Wextra -Wpedantic -Wno-unused-parameter -Wno-missing-field-initializers)

# Heavy headers most files include, precompiled once for all modules and once for all tests
# (a precompiled header per target cost a minute of compiling and 140 MB of disk each).
option(LANCER_PRECOMPILED_HEADERS "Precompile the heavy common headers" ON)
set(LANCER_COMMON_HEADERS <nlohmann/json.hpp> <string> <vector> <memory> <functional> <map> <unordered_map>)
if(LANCER_PRECOMPILED_HEADERS)
  set(pch_source ${CMAKE_BINARY_DIR}/lancer_pch.cpp)
  file(WRITE ${pch_source} "// The target that owns the shared precompiled headers.\n")
  add_library(lancer_pch_modules OBJECT ${pch_source})
  target_compile_options(lancer_pch_modules PRIVATE ${LANCER_WARNINGS})
  target_precompile_headers(lancer_pch_modules PRIVATE ${LANCER_COMMON_HEADERS})
  add_library(lancer_pch_tests OBJECT ${pch_source})
  target_compile_options(lancer_pch_tests PRIVATE ${LANCER_WARNINGS})
  target_link_libraries(lancer_pch_tests PRIVATE GTest::gtest GTest::gmock)
  target_precompile_headers(lancer_pch_tests PRIVATE ${LANCER_COMMON_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)
endif()
# `kind`: modules or tests.
function(lancer_precompile target kind)
  if(LANCER_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} REUSE_FROM lancer_pch_${kind})
  endif()
endfunction()

# lancer_library(NAME SOURCES ... DEPS ...)
# Components register themselves from static initialisers, so modules are linked whole
# (see lancer_link) and never lose an unreferenced registration.
function(lancer_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${LANCER_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  lancer_precompile(${name} modules)
endfunction()

# The lancer_ modules a target reaches, directly or through each other.
function(lancer_collect_modules out)
  set(result)
  set(queue ${ARGN})
  while(queue)
    list(POP_FRONT queue lib)
    if(TARGET ${lib} AND lib MATCHES "^lancer_" AND NOT lib IN_LIST result)
      list(APPEND result ${lib})
      get_target_property(deps ${lib} LINK_LIBRARIES)
      if(deps)
        list(APPEND queue ${deps})
      endif()
    endif()
  endwhile()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Links modules into an executable, each module whole and once, so that the components that
# register themselves from static initialisers are never dropped by the linker.
function(lancer_link target)
  target_link_libraries(${target} PRIVATE ${ARGN})
  lancer_collect_modules(modules ${ARGN})
  set(files)
  foreach(lib IN LISTS modules)
    list(APPEND files "$<TARGET_FILE:${lib}>")
  endforeach()
  if(files)
    target_link_options(${target} PRIVATE "LINKER:--whole-archive" ${files} "LINKER:--no-whole-archive")
  endif()
endfunction()

# lancer_test(NAME [THREADED] SOURCES ... DEPS ...): one GoogleTest binary, one ctest test.
# THREADED marks a binary whose code runs on more than one thread: it gets the ctest label
# "threaded", the suites CI also runs under ThreadSanitizer.
function(lancer_test name)
  cmake_parse_arguments(ARG "THREADED" "TIMEOUT" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${LANCER_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  lancer_link(${name} ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  lancer_precompile(${name} tests)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "LANCER_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  if(ARG_THREADED)
    set_tests_properties(${name} PROPERTIES LABELS threaded)
  endif()
endfunction()

# lancer_bench(NAME SOURCES ... DEPS ...): one Google Benchmark binary (not a ctest test).
function(lancer_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  lancer_link(${name} ${ARG_DEPS} benchmark::benchmark)
endfunction()

# Adds every sub-folder of the current folder that has a CMakeLists.txt (tests/<module>,
# bench/<module>). A build limited with LANCER_ONLY skips the folders whose module it lacks.
function(lancer_add_module_folders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      if(LANCER_ONLY AND NOT TARGET lancer_${child})
        continue()
      endif()
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
