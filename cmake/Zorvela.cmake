# Helpers shared by the subsystem folders.
#
# zv_add_tests(<prefix> LIBS <libs...>)
#   Every tests/*.cpp of the calling folder becomes its own test program
#   <prefix>_<file>, linked with GoogleTest and the given libraries, and its
#   cases are registered with ctest.  One program per file keeps a broken
#   test file from holding up the others.
#
# zv_add_benches(<prefix> LIBS <libs...>)
#   Every bench/*.cpp becomes a Google Benchmark program <prefix>_<file>.
#   Benchmarks report; they are never run by ctest.

function(zv_add_tests prefix)
  if(NOT ZV_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  foreach(src ${test_sources})
    get_filename_component(name ${src} NAME_WE)
    set(target ${prefix}_${name})
    add_executable(${target} ${src})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
    # Test code itself is compiled lightly in the optimised build: its fixtures
    # are large and it runs briefly, while the libraries under test keep their
    # full optimisation.
    target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-O1 -g0>)
    target_compile_definitions(${target} PRIVATE
      ZV_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
      ZV_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests")
    gtest_discover_tests(${target}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZV_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  endforeach()
endfunction()

function(zv_add_benches prefix)
  if(NOT ZV_BUILD_BENCH)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB bench_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/bench/*.cpp)
  foreach(src ${bench_sources})
    get_filename_component(name ${src} NAME_WE)
    set(target ${prefix}_${name})
    add_executable(${target} ${src})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
    target_compile_definitions(${target} PRIVATE ZV_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  endforeach()
endfunction()

# zv_add_library(<name> [LIBS <public libs...>])
#   A static library of every *.cpp directly in the calling folder, with the
#   repository root on the include path (headers are included as
#   "common/xxx.h", "mapdata/yyy.h").
function(zv_add_library name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB lib_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${lib_sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()
