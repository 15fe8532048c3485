# Helpers shared by the subsystem folders.
#
# Layers are kept by the include path.  Headers are included as "common/x.h",
# "mapdata/y.h", but the source root is on no target's include path: each
# target gets an include folder of its own in the build tree,
# <build>/include/<target>/<folder>/<header>, holding links to the headers of
# its own source folder, and that is its only include directory.  A target
# therefore sees its own headers and those of the targets it links (PUBLIC
# links pass theirs on), and a header of a folder it does not link fails to
# build.
#
# zv_add_library(<name> [PUBLIC|LIBS <libs...>] [PRIVATE <libs...>])
#   A static library of every *.cpp directly in the calling folder, or an
#   interface library where the folder has headers only.  It offers the
#   folder's *.h, except those an earlier zv_add_headers of the folder took.
#   PUBLIC (LIBS is the same) for what its headers need, PRIVATE for what
#   only its sources need.
#
# zv_add_headers(<name> HEADERS <headers...> [LIBS <libs...>])
#   An interface target for some headers of the calling folder that other
#   layers need without the rest of it (plain records, say).
#
# zv_add_tests(<prefix> LIBS <libs...> [EXCLUDE <files...>])
#   Every tests/*.cpp of the calling folder (but the excluded ones) goes into
#   one test program <prefix>_tests.  LIBS are what the tests include and
#   call; a test sees the headers of LIBS and its folder's fixtures, tests/*.h
#   (as "x.h" beside the test or as "<folder>/tests/x.h").
#
# zv_add_test_program(<name> SOURCES <files...> [LIBS <libs...>])
#   One test program of its own, for a test that must run apart (one that
#   loads a shared library itself, say).
#
# zv_add_benches(<prefix> LIBS <libs...>)
#   Every bench/*.cpp becomes a Google Benchmark program <prefix>_<file>.
#   Benchmarks report; they are never run by ctest.  They see
#   common/bench/bench_ratio.h, the ratio each prints beside its peer.
#
# Every target links zv_warnings (the warning flags, and -Werror with
# ZV_WERROR).

add_library(zv_warnings INTERFACE)
target_compile_options(zv_warnings INTERFACE
  -Wall -Wextra -Wno-unused-parameter -Wshadow -Wdangling-else
  $<$<BOOL:${ZV_WERROR}>:-Werror>)

# Offers <headers> (paths relative to the calling folder) on <target>'s
# include path, under the folder's path from the source root.
function(zv_offer_headers target scope)
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/${folder})
  foreach(header ${ARGN})
    get_filename_component(dir ${root}/${folder}/${header} DIRECTORY)
    file(MAKE_DIRECTORY ${dir})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${root}/${folder}/${header} SYMBOLIC)
  endforeach()
  target_include_directories(${target} ${scope} ${root})
endfunction()

function(zv_add_headers name)
  cmake_parse_arguments(ARG "" "" "HEADERS;LIBS" ${ARGN})
  add_library(${name} INTERFACE)
  zv_offer_headers(${name} INTERFACE ${ARG_HEADERS})
  target_link_libraries(${name} INTERFACE ${ARG_LIBS})
  set_property(DIRECTORY APPEND PROPERTY ZV_TAKEN_HEADERS ${ARG_HEADERS})
endfunction()

function(zv_add_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;PUBLIC;PRIVATE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  get_property(taken DIRECTORY PROPERTY ZV_TAKEN_HEADERS)
  if(taken)
    list(REMOVE_ITEM headers ${taken})
  endif()
  if(sources)
    add_library(${name} STATIC ${sources})
    zv_offer_headers(${name} PUBLIC ${headers})
    target_link_libraries(${name} PUBLIC ${ARG_LIBS} ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE} zv_warnings)
  else()
    add_library(${name} INTERFACE)
    zv_offer_headers(${name} INTERFACE ${headers})
    target_link_libraries(${name} INTERFACE ${ARG_LIBS} ${ARG_PUBLIC})
  endif()
endfunction()

function(zv_add_test_program name)
  if(NOT ZV_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  file(GLOB fixtures CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.h)
  zv_offer_headers(${name} PRIVATE ${fixtures})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock zv_warnings)
  # Test code itself is compiled lightly in the optimised build: its fixtures
  # are large and it runs briefly, while the libraries under test keep their
  # full optimisation.
  target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-O1 -g0>)
  target_compile_definitions(${name} PRIVATE
    ZV_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    ZV_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZV_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()

function(zv_add_tests prefix)
  cmake_parse_arguments(ARG "" "" "LIBS;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  foreach(excluded ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
  if(sources)
    zv_add_test_program(${prefix}_tests SOURCES ${sources} LIBS ${ARG_LIBS})
  endif()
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
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main zv_warnings
                          $<TARGET_NAME_IF_EXISTS:zv_bench_ratio>)
    target_compile_definitions(${target} PRIVATE ZV_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  endforeach()
endfunction()
