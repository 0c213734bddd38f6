# Lists the test suites of one test program and writes a CTest file that runs
# each suite as one process. Starting a process under the sanitizers costs far
# more than most tests, so a suite's tests share one; each test still gets a
# fresh directory of its own (tests/support/testdir.cpp).
# Called after the program is linked: -D EXE= -D OUT= -D LABEL= -D WORKDIR= -D LSANSUPP= -D COSTS=
# (the leak suppressions of the system's libraries, also for ctest run by hand;
# the leak check leaves thread-local blocks alone, as test.sh says why)
execute_process(COMMAND "${EXE}" --gtest_list_tests
  OUTPUT_VARIABLE listing RESULT_VARIABLE rc ERROR_VARIABLE err
  TIMEOUT 60)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${EXE} --gtest_list_tests failed (${rc}): ${err}")
endif()
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(body "")
set(suite "")
# Without timings from an earlier run CTest starts the costliest suite
# first, so that a long suite does not run alone at the end. A suite's cost
# is its seconds in COSTS (the long suites, timed in the sanitized build),
# else a tenth of its number of tests: below every listed suite.
set(costs "")
if(COSTS AND EXISTS "${COSTS}")
  file(STRINGS "${COSTS}" costs REGEX "^[^#]")
endif()
macro(endsuite)
  if(suite)
    math(EXPR cost "${tests} / 10")
    foreach(entry IN LISTS costs)
      if(entry MATCHES "^${LABEL}:${suite} +([0-9]+)$")
        set(cost "${CMAKE_MATCH_1}")
      endif()
    endforeach()
    string(APPEND body
      "add_test([==[${LABEL}:${suite}]==] [==[${EXE}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${LABEL}:${suite}]==] PROPERTIES LABELS [==[${LABEL}]==]"
      " WORKING_DIRECTORY [==[${WORKDIR}]==] COST ${cost}"
      " ENVIRONMENT [==[LSAN_OPTIONS=suppressions=${LSANSUPP}:use_tls=0]==])\n")
  endif()
endmacro()
foreach(line IN LISTS lines)
  # Suite lines start in the first column and end with '.', perhaps followed
  # by a comment on the type parameter; their tests follow, indented.
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    # Taken before endsuite(), whose own matches set CMAKE_MATCH_1.
    set(next "${CMAKE_MATCH_1}")
    endsuite()
    set(suite "${next}")
    set(tests 0)
  elseif(suite AND line MATCHES "^  [^ ]")
    math(EXPR tests "${tests} + 1")
  endif()
endforeach()
endsuite()
file(WRITE "${OUT}.tmp" "${body}")
file(RENAME "${OUT}.tmp" "${OUT}")
