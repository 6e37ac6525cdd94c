# cmake -DCASE=... -DRUNNER=... [-DLAUNCHER=...] [-DPROGRAM_OPTIONS=...]
#       -DWRONG=wrong_program [-DMEMCHECK=...] and registration.cmake's
#       settings -P harness.cmake
# The harness's own checks, each shown failing: the runner, the launcher
# and the registration test are run against a stand-in known to be wrong,
# and must fail, naming the fault.
#   Against wrong_program.c (the fault it has: CODEXPLAIN_WRONG), through
#   the launcher:
#     wrong-text, wrong-status, stray-byte  the runner fails the literal
#                      case, naming the stream or the status
#     split-line       (Windows) a line in two writes into a pipe with
#                      room for its start alone
#     leak             (memcheck) memory lost on the usage line's path:
#                      valgrind's error, named, by a status of its own
#     exit-333, exit-c000004d, exit-0x101  (Wine) a run that ends so, with
#                      nothing printed: the launcher fails it, never a skip
#   Against the runner itself, under Wine (where ctest gives it no console,
#   so that it runs again in one of its own):
#     console-crash    that run ends with a crash's status (0xC000004D,
#                      CODEXPLAIN_HARNESS_CONSOLE_EXIT): a broken harness,
#                      never passed on as the host's 77
#   Against this build's registration (ctest --show-only=json-v1), changed
#   in one way for registration.cmake:
#     registration-extra, -duplicate, -label, -fixtures, -skip-code,
#     -timeout, and where the build has them -launcher, -environment,
#     -checker
cmake_policy(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/scratch.cmake")

# fails_naming(WHAT TEXT COMMAND...): COMMAND fails (a status neither 0
# nor 77) and prints TEXT.
function(fails_naming what text)
    # (Parsed from ARGV, so that a setting holding a list stays one word.)
    cmake_parse_arguments(PARSE_ARGV 2 command "" "" "")
    execute_process(COMMAND ${command_UNPARSED_ARGUMENTS} RESULT_VARIABLE status
        OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(status EQUAL 0 OR status EQUAL 77)
        message(FATAL_ERROR "${CASE}: ${what} passed it (status ${status}):\n${out}${err}")
    endif()
    string(FIND "${out}${err}" "${text}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${CASE}: ${what} failed it (status ${status}), but did not say \"${text}\":\n${out}${err}")
    endif()
    message(STATUS "${CASE}: ${what} failed it (status ${status}), saying \"${text}\"")
endfunction()

set(also "")
set(stand_in_cases wrong-text wrong-status stray-byte split-line leak)
if(CASE IN_LIST stand_in_cases)
    set(run ${LAUNCHER} "${RUNNER}" ${PROGRAM_OPTIONS})
    set(case eof-literal)
    if(CASE STREQUAL "wrong-text")
        set(ENV{CODEXPLAIN_WRONG} text)
        set(says "standard output differs")
    elseif(CASE STREQUAL "wrong-status")
        set(ENV{CODEXPLAIN_WRONG} status)
        set(says "exit status 3, expected 0")
    elseif(CASE STREQUAL "stray-byte")
        set(ENV{CODEXPLAIN_WRONG} stray)
        set(says "standard error differs")
    elseif(CASE STREQUAL "split-line")
        set(ENV{CODEXPLAIN_WRONG} split)
        set(case stderr-pipe-with-800-longer-name)
        set(says "standard error differs")
    else()
        # (On the usage line's path, whose status of 1 a memory error's
        # must not be: the verdict names a status that is not the
        # program's.)
        set(ENV{CODEXPLAIN_WRONG} leak)
        list(APPEND run --with ${MEMCHECK} --)
        set(case no-argument)
        set(says "valgrind found a memory error in the program")
        set(also "exit status ")
        execute_process(COMMAND ${run} "${WRONG}" ${case}
            RESULT_VARIABLE status OUTPUT_VARIABLE out)
        if(status EQUAL 77 AND out MATCHES "SKIP: every case under")
            message("SKIP: harness-${CASE} (the checker is not installed)")
            return()
        endif()
    endif()
    fails_naming("the runner" "${says}" ${run} "${WRONG}" ${case})
    fails_naming("the runner" "FAIL: ${case}" ${run} "${WRONG}" ${case})
    if(also)
        fails_naming("the runner" "${also}" ${run} "${WRONG}" ${case})
    endif()
    return()
endif()

if(CASE MATCHES "^exit-(.*)$")
    if(CMAKE_MATCH_1 STREQUAL "0x101")
        set(says "gave up the start of ${WRONG} three times")
    else()
        set(says "without the runner's SKIP: line")
    endif()
    string(REPLACE "c000004d" "0xC000004D" code "${CMAKE_MATCH_1}")
    set(ENV{CODEXPLAIN_WRONG} "exit=${code}")
    fails_naming("the launcher" "${says}" ${LAUNCHER} "${WRONG}")
    return()
endif()

if(CASE STREQUAL "console-crash")
    set(ENV{CODEXPLAIN_HARNESS_CONSOLE_EXIT} 0xC000004D)
    fails_naming("the runner"
        "the run in a console ended with status 0xc000004d, none of the runner's own"
        ${LAUNCHER} "${RUNNER}" ${PROGRAM_OPTIONS} "${PROGRAM}" eof-literal)
    return()
endif()

if(NOT CASE MATCHES "^registration-")
    message(FATAL_ERROR "no case ${CASE}")
endif()
# This build's registration, listed as registration.cmake lists it, then
# changed in one way.
scratch_folder(work "${WORK}")
file(WRITE "${work}/list/CTestTestfile.cmake" "subdirs([==[${BUILD_DIR}]==])\n")
execute_process(COMMAND "${CTEST}" --test-dir "${work}/list" --show-only=json-v1
    RESULT_VARIABLE status OUTPUT_VARIABLE json ERROR_VARIABLE err)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "ctest --show-only=json-v1 failed (${status}): ${err}")
endif()
# first(PATTERN): the index of the first test whose name matches, in `at`.
function(first pattern)
    string(JSON count LENGTH "${json}" tests)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
        string(JSON name GET "${json}" tests ${i} name)
        if(name MATCHES "${pattern}")
            set(at ${i} PARENT_SCOPE)
            set(name "${name}" PARENT_SCOPE)
            return()
        endif()
    endforeach()
    message(FATAL_ERROR "no test matches ${pattern}")
endfunction()
# property(NAME): the index of the first cli/ test's property NAME, in
# `p` (-1 where it has none).
function(property wanted)
    set(p -1 PARENT_SCOPE)
    string(JSON n LENGTH "${json}" tests ${at} properties)
    math(EXPR n "${n} - 1")
    foreach(i RANGE ${n})
        string(JSON property GET "${json}" tests ${at} properties ${i} name)
        if(property STREQUAL wanted)
            set(p ${i} PARENT_SCOPE)
        endif()
    endforeach()
endfunction()

first("^cli/")
string(JSON test GET "${json}" tests ${at})
string(JSON count LENGTH "${json}" tests)
if(CASE STREQUAL "registration-extra")
    string(JSON test SET "${test}" name "\"cli/no-such-unit\"")
    string(JSON json SET "${json}" tests ${count} "${test}")
    set(says "cli/no-such-unit is registered, but the runner lists no such unit")
elseif(CASE STREQUAL "registration-duplicate")
    string(JSON json SET "${json}" tests ${count} "${test}")
    set(says "two tests are named ${name}")
elseif(CASE STREQUAL "registration-label")
    property(LABELS)
    string(JSON json SET "${json}" tests ${at} properties ${p} value "[\"other\"]")
    set(says "${name} is labelled \"other\"")
elseif(CASE STREQUAL "registration-fixtures")
    # (The generated file without the runner's fixture options.)
    string(JSON words LENGTH "${json}" tests ${at} command)
    math(EXPR words "${words} - 1")
    foreach(i RANGE ${words})
        string(JSON word GET "${json}" tests ${at} command ${i})
        if(word STREQUAL "--fail-apr-start")
            string(JSON json REMOVE "${json}" tests ${at} command ${i})
            string(JSON json REMOVE "${json}" tests ${at} command ${i})
            break()
        endif()
    endforeach()
    set(says "${name} runs")
elseif(CASE STREQUAL "registration-skip-code")
    property(SKIP_RETURN_CODE)
    string(JSON json SET "${json}" tests ${at} properties ${p} value 1)
    set(says "${name} takes \"1\" for a skip, not 77")
elseif(CASE STREQUAL "registration-timeout")
    property(TIMEOUT)
    string(JSON json REMOVE "${json}" tests ${at} properties ${p})
    set(says "${name} has the timeout \"\"")
elseif(CASE STREQUAL "registration-launcher")
    string(JSON json REMOVE "${json}" tests ${at} command 0)
    set(says "${name} runs")
elseif(CASE STREQUAL "registration-environment")
    property(ENVIRONMENT)
    string(JSON json REMOVE "${json}" tests ${at} properties ${p})
    set(says "${name} runs in the environment \"\"")
elseif(CASE STREQUAL "registration-checker")
    first("^cli-memcheck/")
    string(JSON words LENGTH "${json}" tests ${at} command)
    math(EXPR words "${words} - 1")
    foreach(i RANGE ${words})
        string(JSON word GET "${json}" tests ${at} command ${i})
        if(word MATCHES "valgrind")
            string(JSON json SET "${json}" tests ${at} command ${i} "\"true\"")
        endif()
    endforeach()
    set(says "${name} runs")
else()
    message(FATAL_ERROR "no case ${CASE}")
endif()
file(WRITE "${work}/registration.json" "${json}")
fails_naming("registration.cmake" "${says}" "${CMAKE_COMMAND}"
    "-DCTEST=${CTEST}" "-DBUILD_DIR=${BUILD_DIR}" "-DWORK=${work}/registration"
    "-DRUNNER=${RUNNER}" "-DLAUNCHER=${LAUNCHER}" "-DOPTIONS=${OPTIONS}"
    "-DPROGRAM=${PROGRAM}" "-DMEMCHECK=${MEMCHECK}"
    "-DENVIRONMENT=${ENVIRONMENT}" "-DTIMEOUT=${TIMEOUT}"
    "-DMEMCHECK_TIMEOUT=${MEMCHECK_TIMEOUT}"
    "-DJSON=${work}/registration.json"
    -P "${CMAKE_CURRENT_LIST_DIR}/registration.cmake")
file(REMOVE_RECURSE "${work}")
