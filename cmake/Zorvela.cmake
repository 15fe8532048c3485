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
#   only its sources need.  A library outside a ui/ folder is kept from Qt
#   Widgets (zv_without_widgets).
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
# zv_add_module(<name> SOURCES <files...> [LIBS <libs...>])
#   A module of the program (common/program_module.h): a shared object that
#   the program loads at its first use, so that a start without that use
#   loads neither it nor the libraries it links.  Built into the build
#   tree's module folder, beside the program (ZV_MODULE_DIR, which test
#   programs are told of), and installed to lib/zorvela.  Its sources see
#   the headers of LIBS only; it exports what it marks visible.
#
# zv_add_test_program(<name> SOURCES <files...> [LIBS <libs...>])
#   One test program of its own, for a test that must run apart (one that
#   loads a shared library itself, say).
#
# A test program's cases reach ctest one test suite at a time: the test
# <program>/<Suite> runs the suite's cases in one process (see
# zv_discover_test_groups).
#
# zv_add_benches(<prefix> LIBS <libs...>)
#   Every bench/*.cpp becomes a Google Benchmark program <prefix>_<file>.
#   Benchmarks report; they are never run by ctest.  They see
#   common/bench/bench_ratio.h, the ratio each prints beside its peer.
#
# Every target links zv_warnings (the warning flags, and -Werror with
# ZV_WERROR).

# Test programs are compiled unoptimised in the optimised build too (see
# zv_add_test_program).
set(ZV_TEST_COMPILE_OPTIONS "$<$<CONFIG:RelWithDebInfo,Release,Check>:-O0;-g0>")
set(ZV_TEST_GROUPS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/ZvTestGroups.cmake)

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
    # Batches of sources compile as one (ZV_UNITY): the headers of a batch
    # are read once.  So names local to a source file (anonymous namespaces,
    # static functions) must not clash between the files of a folder.
    set_target_properties(${name} PROPERTIES UNITY_BUILD ${ZV_UNITY} UNITY_BUILD_BATCH_SIZE 8)
    set_property(GLOBAL APPEND PROPERTY ZV_PCH_TARGETS ${name})
    zv_offer_headers(${name} PUBLIC ${headers})
    target_link_libraries(${name} PUBLIC ${ARG_LIBS} ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE} zv_warnings)
    # Computing code has no Qt Widgets: only a library of a ui/ folder (or
    # of a folder below one) may include them.
    file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    if(NOT "/${folder}/" MATCHES "/ui/")
      zv_without_widgets(${name})
    endif()
  else()
    add_library(${name} INTERFACE)
    zv_offer_headers(${name} INTERFACE ${headers})
    target_link_libraries(${name} INTERFACE ${ARG_LIBS} ${ARG_PUBLIC})
  endif()
endfunction()

set(ZV_MODULE_DIR ${CMAKE_BINARY_DIR}/mainwindow)

# The files the programs are shipped with (common/program_module.h): the
# tables and help page of data/, the samples and the web map viewer,
# installed to share/zorvela/ and copied by the build (the target zv_share)
# to build/share/zorvela/, which the programs in build/mainwindow/ find as
# ../share/zorvela/ as an installed program does (and test programs through
# zv_module_test_place): no program names the source tree.
set(ZV_SHARE_DIR ${CMAKE_BINARY_DIR}/share/zorvela)
set(ZV_SHARED_FOLDERS data . samples samples webexport/viewer viewer)
set(share_files "")
set(share_copy ${CMAKE_COMMAND} -E rm -rf ${ZV_SHARE_DIR})
while(ZV_SHARED_FOLDERS)
  list(POP_FRONT ZV_SHARED_FOLDERS from to)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${from}/*)
  list(APPEND share_files ${files})
  list(APPEND share_copy COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/${from} ${ZV_SHARE_DIR}/${to})
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/${from}/ DESTINATION share/zorvela/${to})
endwhile()
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/share/zorvela.stamp COMMAND ${share_copy}
                   COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/share/zorvela.stamp
                   DEPENDS ${share_files} COMMENT "Copying the shipped files to share/zorvela")
add_custom_target(zv_share ALL DEPENDS ${CMAKE_BINARY_DIR}/share/zorvela.stamp)
function(zv_add_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
                        LIBRARY_OUTPUT_DIRECTORY ${ZV_MODULE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} zv_warnings)
  install(TARGETS ${name} LIBRARY DESTINATION lib/zorvela)
  add_dependencies(zv_module_test_place ${name})
endfunction()

function(zv_add_test_program name)
  if(NOT ZV_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  file(GLOB fixtures CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.h)
  zv_offer_headers(${name} PRIVATE ${fixtures})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest zv_test_main GTest::gmock zv_warnings
                        zv_module_test_place)
  set_property(GLOBAL APPEND PROPERTY ZV_PCH_TEST_TARGETS ${name})
  # Test code itself is compiled unoptimised in the optimised build: its
  # fixtures are large and it runs briefly (optimised, it would compile in
  # 1.7 times the time to save a third of a minute of the whole run), while
  # the libraries under test keep their full optimisation.
  target_compile_options(${name} PRIVATE ${ZV_TEST_COMPILE_OPTIONS})
  # Batches of test files compile as one too (ZV_UNITY): names local to a
  # test file must not clash between the files of a folder.  The fixtures
  # live in anonymous namespaces, which GCC warns of once a file is included.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ${ZV_UNITY} UNITY_BUILD_BATCH_SIZE 8)
  if(ZV_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
  target_compile_definitions(${name} PRIVATE
    ZV_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    ZV_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests")
  zv_discover_test_groups(${name} QT_QPA_PLATFORM=offscreen ZV_SOURCE_DIR=${CMAKE_SOURCE_DIR})
endfunction()

# zv_discover_test_groups(<target> <environment...>)
#   One ctest test per test suite of <target>, listed when ctest starts (see
#   cmake/ZvTestGroups.cmake); the tests run in the target's build folder
#   with <environment>.
function(zv_discover_test_groups target)
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}_groups")
  set(list_file "${base}_tests.cmake")
  string(CONCAT content
    "if(EXISTS [==[$<TARGET_FILE:${target}>]==])\n"
    "  if(NOT EXISTS [==[${list_file}]==] OR\n"
    "     NOT [==[${list_file}]==] IS_NEWER_THAN [==[$<TARGET_FILE:${target}>]==] OR\n"
    "     NOT [==[${list_file}]==] IS_NEWER_THAN [==[${ZV_TEST_GROUPS_SCRIPT}]==] OR\n"
    "     NOT [==[${list_file}]==] IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\")\n"
    "    include([==[${ZV_TEST_GROUPS_SCRIPT}]==])\n"
    "    zv_test_groups([==[$<TARGET_FILE:${target}>]==] [==[${list_file}]==] [==[${CMAKE_CURRENT_BINARY_DIR}]==] 60\n"
    "                   [==[${ARGN}]==])\n"
    "  endif()\n"
    "  include([==[${list_file}]==])\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  file(GENERATE OUTPUT "${base}_include.cmake" CONTENT "${content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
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
    set_property(GLOBAL APPEND PROPERTY ZV_PCH_TARGETS ${target})
  endforeach()
endfunction()

# zv_without_widgets(<target>)
#   Takes Qt Widgets out of a headless library's reach; zv_add_library calls
#   it for every library outside a ui/ folder.  Qt's include root is
#   on every Qt target's path, so <QtWidgets/QWidget> would be found without
#   linking Qt6::Widgets; a folder of stand-ins, ahead of Qt's on the
#   target's own path, turns every such include into a compile error.  The
#   test <target>_without_widgets compiles an include of <QtWidgets/QWidget>
#   with the target's include path and expects that error.
set(ZV_NO_WIDGETS_MESSAGE "Qt Widgets are out of reach of this headless library: windows go in a ui/ folder")
function(zv_without_widgets target)
  if(TARGET ${target}_widgets_probe)
    return()
  endif()
  set(stand_ins ${CMAKE_BINARY_DIR}/include/zv_no_widgets)
  if(NOT EXISTS ${stand_ins}/QtWidgets/QWidget)
    find_package(Qt6 REQUIRED COMPONENTS Widgets)
    get_target_property(dirs Qt6::Widgets INTERFACE_INCLUDE_DIRECTORIES)
    set(widgets_dir "")
    foreach(dir ${dirs})
      if(dir MATCHES "/QtWidgets$")
        set(widgets_dir ${dir})
      endif()
    endforeach()
    file(GLOB names RELATIVE ${widgets_dir} ${widgets_dir}/*)
    foreach(name ${names} QtWidgets)
      file(WRITE ${stand_ins}/QtWidgets/${name} "#error \"${ZV_NO_WIDGETS_MESSAGE}\"\n")
    endforeach()
  endif()
  target_include_directories(${target} BEFORE PRIVATE ${stand_ins})
  if(ZV_BUILD_TESTS)
    set(probe_source ${CMAKE_BINARY_DIR}/zv_widgets_probe.cpp)
    if(NOT EXISTS ${probe_source})
      file(WRITE ${probe_source} "#include <QtWidgets/QWidget>\n")
    endif()
    add_library(${target}_widgets_probe OBJECT EXCLUDE_FROM_ALL ${probe_source})
    # The target's own include path, ahead of what its links bring (Qt's root).
    target_include_directories(${target}_widgets_probe PRIVATE $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
    target_link_libraries(${target}_widgets_probe PRIVATE ${target})
    add_test(NAME ${target}_without_widgets
             COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target ${target}_widgets_probe)
    # One build of the tree at a time: the probes share its build files.
    set_tests_properties(${target}_without_widgets PROPERTIES PASS_REGULAR_EXPRESSION "out of reach of this headless library"
                         RESOURCE_LOCK zv_build_tree)
  endif()
endfunction()

# zv_precompile_headers()
#   Called once every target is defined.  Each library, test and benchmark
#   built by the functions above gets a precompiled header of the standard
#   library, and of as much of Qt as it links already: Qt Gui for a target
#   that reaches Qt6::Gui, Qt Widgets as well for one that reaches
#   Qt6::Widgets (so a precompiled header never widens what a layer sees).
#   The headers are built once per kind by small donor targets and reused
#   (REUSE_FROM), one set for the libraries and benchmarks and one for the
#   test programs, whose optimisation flags differ and whose set holds
#   GoogleTest as well.  ZV_PCH gives the libraries and benchmarks theirs,
#   ZV_PCH_TESTS (or ZV_PCH) the test programs.
#
#   GCC 12 forgets that the headers of a precompiled header are system
#   headers, so the false alarms of its flow warnings (-Warray-bounds,
#   -Wstringop-overflow, ...) inside the inlined standard library, hidden
#   for ordinary includes, become errors.  A target with a precompiled
#   header therefore goes without those warnings.  That is why the libraries
#   have theirs (ZV_PCH) by default only in the sanitizer build, where the
#   address sanitizer checks every access as it runs, and with Clang, which
#   keeps its warnings: GCC's normal build keeps every warning.  The test
#   programs, half of the compile time, have theirs in every build, and
#   their accesses are checked as they run in the sanitizer build.
set(ZV_PCH_NO_WARNINGS "")
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(ZV_PCH_NO_WARNINGS -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread -Wno-restrict
                         -Wno-maybe-uninitialized)
endif()
set(ZV_PCH_STD <algorithm> <array> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem> <fstream>
               <functional> <limits> <map> <memory> <optional> <sstream> <string> <string_view> <utility> <vector>)
set(ZV_PCH_GUI <QColor> <QFont> <QFontMetrics> <QImage> <QPainter> <QPainterPath> <QString>)
set(ZV_PCH_WIDGETS <QApplication> <QCheckBox> <QComboBox> <QDialog> <QGroupBox> <QLabel> <QLineEdit>
                   <QListWidget> <QPushButton> <QRadioButton> <QScrollBar> <QWidget>)

# Sets <out> to widgets, gui or std: how much of Qt <target> reaches as it
# compiles: what its own links give it to compile with.
function(zv_qt_reach target out)
  get_target_property(type ${target} TYPE)
  set(links "")
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(links ${target} LINK_LIBRARIES)
  endif()
  zv_qt_widest_reach(reach ${links})
  set(${out} ${reach} PARENT_SCOPE)
endfunction()

# Sets <out> to how much of Qt a target that links <target> compiles with:
# <target>'s usage requirements.
function(zv_qt_usage_reach target out)
  get_property(known GLOBAL PROPERTY ZV_QT_REACH_${target} SET)
  if(known)
    get_property(reach GLOBAL PROPERTY ZV_QT_REACH_${target})
    set(${out} ${reach} PARENT_SCOPE)
    return()
  endif()
  set_property(GLOBAL PROPERTY ZV_QT_REACH_${target} std)
  if(target STREQUAL "Qt6::Widgets")
    set(reach widgets)
  elseif(target STREQUAL "Qt6::Gui")
    set(reach gui)
  else()
    get_target_property(iface ${target} INTERFACE_LINK_LIBRARIES)
    if(NOT iface)
      set(iface "")
    endif()
    zv_qt_widest_reach(reach ${iface})
  endif()
  set_property(GLOBAL PROPERTY ZV_QT_REACH_${target} ${reach})
  set(${out} ${reach} PARENT_SCOPE)
endfunction()

# Sets <out> to the widest usage reach of the links after it.  A library's
# private link (LINK_ONLY) is linked into its users but gives them neither
# headers nor flags, so it does not count: such a user compiled with a
# precompiled Qt header would differ from it in flags Qt gives
# (position-independent code, say).
function(zv_qt_widest_reach out)
  set(reach std)
  foreach(link ${ARGN})
    if(link MATCHES "^\\$<LINK_ONLY:" OR NOT TARGET ${link})
      continue()
    endif()
    zv_qt_usage_reach(${link} sub)
    if(sub STREQUAL "widgets" OR (sub STREQUAL "gui" AND reach STREQUAL "std"))
      set(reach ${sub})
    endif()
  endforeach()
  set(${out} ${reach} PARENT_SCOPE)
endfunction()

function(zv_pch_donor name reach kind options)
  set(source ${CMAKE_BINARY_DIR}/zv_pch_donor.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "// The precompiled headers are built with this file.\n")
  endif()
  add_library(${name} OBJECT ${source})
  target_link_libraries(${name} PRIVATE zv_warnings)
  target_compile_options(${name} PRIVATE ${options})
  set(headers ${ZV_PCH_STD})
  if(reach STREQUAL "gui" OR reach STREQUAL "widgets")
    target_link_libraries(${name} PRIVATE Qt6::Gui)
    list(APPEND headers ${ZV_PCH_GUI})
  endif()
  if(reach STREQUAL "widgets")
    target_link_libraries(${name} PRIVATE Qt6::Widgets)
    list(APPEND headers ${ZV_PCH_WIDGETS})
  endif()
  if(kind STREQUAL "test")
    # Every test program links GoogleTest.
    target_link_libraries(${name} PRIVATE GTest::gtest)
    list(APPEND headers <gtest/gtest.h>)
  endif()
  target_precompile_headers(${name} PRIVATE ${headers})
  zv_pch_flags(${name})
endfunction()

# ccache caches a compilation with a precompiled header only when its
# macros and time stamps may differ (CCACHE_SLOPPINESS, set with the
# compiler launcher) and, with GCC, when the preprocessor may read it
# (-fpch-preprocess; without -E the flag does nothing), with Clang when the
# header carries no time stamp of its own.
set(ZV_PCH_CCACHE_FLAGS "")
if(CCACHE_PROGRAM AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(ZV_PCH_CCACHE_FLAGS -fpch-preprocess)
elseif(CCACHE_PROGRAM)
  set(ZV_PCH_CCACHE_FLAGS "SHELL:-Xclang -fno-pch-timestamp")
endif()
function(zv_pch_flags target)
  target_compile_options(${target} PRIVATE ${ZV_PCH_NO_WARNINGS} ${ZV_PCH_CCACHE_FLAGS})
endfunction()

function(zv_precompile_headers)
  get_property(libs GLOBAL PROPERTY ZV_PCH_TARGETS)
  get_property(tests GLOBAL PROPERTY ZV_PCH_TEST_TARGETS)
  set(kinds "")
  if(ZV_PCH)
    list(APPEND kinds lib)
  endif()
  if(ZV_PCH OR ZV_PCH_TESTS)
    list(APPEND kinds test)
  endif()
  foreach(kind ${kinds})
    if(kind STREQUAL "lib")
      set(targets ${libs})
      set(options "")
    else()
      set(targets ${tests})
      set(options ${ZV_TEST_COMPILE_OPTIONS})
    endif()
    foreach(target ${targets})
      get_target_property(pic ${target} POSITION_INDEPENDENT_CODE)
      if(pic)
        continue()
      endif()
      zv_qt_reach(${target} reach)
      set(donor zv_pch_${kind}_${reach})
      if(NOT TARGET ${donor})
        zv_pch_donor(${donor} ${reach} ${kind} "${options}")
      endif()
      target_precompile_headers(${target} REUSE_FROM ${donor})
      zv_pch_flags(${target})
    endforeach()
  endforeach()
endfunction()
