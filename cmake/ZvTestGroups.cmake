# Registers the cases of a GoogleTest program with CTest one test suite at a
# time: the ctest test <program>/<Suite> runs every case of that suite in one
# process (--gtest_filter=<Suite>.*).  A case per process would start the
# program, its libraries and the Qt application once per case, which under
# the sanitizers costs more than most cases take.  On a failure the output
# (ctest --output-on-failure) names every failed case and its messages;
# `ctest -R <Suite>` runs one suite, `<program> --gtest_filter=<Suite>.<Case>`
# one case.
#
# CTest reads the list at its start (as gtest_discover_tests' PRE_TEST mode
# does), listed again whenever the program is newer than the list.  The
# program's main (tests/support/test_main.cpp) exits with 77, which the
# tests take as skipped, when every case it ran skipped itself.

# zv_test_groups(<program file> <ctest file> <working directory> <timeout> <environment...>)
function(zv_test_groups executable ctest_file working_dir timeout)
  set(environment "${ARGN}")
  get_filename_component(program ${executable} NAME)
  execute_process(
    COMMAND ${executable} --gtest_list_tests
    WORKING_DIRECTORY ${working_dir}
    TIMEOUT ${timeout}
    OUTPUT_VARIABLE output
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${executable} failed (${result}):\n${output}")
  endif()
  string(REPLACE ";" "\\;" output "${output}")
  string(REPLACE "\n" ";" lines "${output}")
  set(groups "")
  set(suite "")
  foreach(line IN LISTS lines)
    # A suite's line ("Suite." or "Prefix/Suite/0.  # TypeParam = ...") is
    # not indented; its cases' lines are.  The cases of a value-parameterised
    # suite ("Prefix/Suite." with cases "Case/param  # GetParam() = ...") go
    # one parameter at a time, so that a long table of cases spreads over
    # the jobs as it did with a process per case.
    if(line MATCHES "^[A-Za-z_]" AND NOT line MATCHES "gtest_main\\.cc")
      string(REGEX REPLACE "\\.( *#.*)?$" "" suite "${line}")
      if(NOT suite MATCHES "/" OR line MATCHES "#")
        list(APPEND groups "${suite}|${suite}.*")
      endif()
    elseif(suite MATCHES "/" AND line MATCHES "^  [^ #]+/([^ #/]+)( |$)")
      list(APPEND groups "${suite}/${CMAKE_MATCH_1}|${suite}.*/${CMAKE_MATCH_1}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES groups)
  set(script "")
  foreach(group IN LISTS groups)
    string(REGEX REPLACE "\\|.*" "" label "${group}")
    string(REGEX REPLACE ".*\\|" "" filter "${group}")
    set(name "${program}/${label}")
    string(APPEND script
      "add_test([==[${name}]==] [==[${executable}]==] [==[--gtest_filter=${filter}]==])\n"
      "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${working_dir}]==] SKIP_RETURN_CODE 77"
      " ENVIRONMENT \"${environment}\")\n")
  endforeach()
  file(WRITE ${ctest_file} "${script}")
endfunction()
