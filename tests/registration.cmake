# cmake -DCTEST=... -DBUILD_DIR=... -DWORK=... -DRUNNER=...
#       [-DLAUNCHER=...] -DOPTIONS=... -DPROGRAM=... [-DMEMCHECK=...]
#       [-DENVIRONMENT=...] -DTIMEOUT=... -DMEMCHECK_TIMEOUT=...
#       [-DJSON=file] -P registration.cmake
# The black-box table as ctest has it registered in BUILD_DIR, held to the
# units that the runner lists, and to what each test runs, by rules of
# this file's own:
#   each unit GROUP CASE is the test cli/NAME (NAME is CASE with x for
#   each *), labelled GROUP alone, whose command is the LAUNCHER's words,
#   RUNNER, OPTIONS (its fixtures and the program's emulator), PROGRAM and
#   CASE, exactly;
#   where MEMCHECK (the checker and its options, in a native build without
#   sanitizers) is given, each unit but the sweep's (a CASE with a *) is
#   also cli-memcheck/NAME, labelled slow and GROUP, whose command is the
#   same with --with MEMCHECK -- before PROGRAM; elsewhere there is no
#   cli-memcheck/ test;
#   each takes 77 (SKIP_RETURN_CODE) for a skip, ends within TIMEOUT
#   (MEMCHECK_TIMEOUT) seconds, and runs in ENVIRONMENT exactly;
#   no other cli/ or cli-memcheck/ test, and no name twice.
# Fails naming the first unit that differs.  The tests are listed from a
# folder of this run's own under WORK, whose CTestTestfile.cmake takes
# BUILD_DIR's, so that the run's Testing/ folder (its LastTest.log) is
# left alone; with JSON, that listing (ctest --show-only=json-v1) is read
# from the file instead (the harness's own check, tests/harness.cmake).
cmake_policy(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/scratch.cmake")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env ${ENVIRONMENT} ${LAUNCHER}
        "${RUNNER}" --list TIMEOUT 60
    RESULT_VARIABLE status OUTPUT_VARIABLE listed ERROR_VARIABLE err)
string(REGEX MATCHALL "[^\r\n]+" units "${listed}")
if(NOT status EQUAL 0 OR NOT units)
    message(FATAL_ERROR "${RUNNER} --list gave no units (status: ${status}): ${err}")
endif()
if(DEFINED JSON)
    file(READ "${JSON}" json)
else()
    scratch_folder(work "${WORK}")
    file(WRITE "${work}/CTestTestfile.cmake" "subdirs([==[${BUILD_DIR}]==])\n")
    execute_process(COMMAND "${CTEST}" --test-dir "${work}" --show-only=json-v1
        RESULT_VARIABLE status OUTPUT_VARIABLE json ERROR_VARIABLE err)
    file(REMOVE_RECURSE "${work}")
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "ctest --show-only=json-v1 failed (${status}): ${err}")
    endif()
endif()

# Every test of the table as registered, by name: its command, and each
# property as a list.
string(JSON count LENGTH "${json}" tests)
math(EXPR last "${count} - 1")
set(registered "")
foreach(i RANGE ${last})
    string(JSON test GET "${json}" tests ${i})
    string(JSON name GET "${test}" name)
    if(NOT name MATCHES "^cli(-memcheck)?/")
        continue()
    endif()
    string(MD5 key "${name}")
    if(DEFINED checked_${key})
        message(FATAL_ERROR "two tests are named ${name}")
    endif()
    list(APPEND registered "${name}")
    set(checked_${key} FALSE)
    foreach(property LABELS SKIP_RETURN_CODE TIMEOUT ENVIRONMENT)
        set(${property}_${key} "")
    endforeach()
    string(JSON properties ERROR_VARIABLE none GET "${test}" properties)
    if(NOT none)
        string(JSON n LENGTH "${properties}")
        math(EXPR n "${n} - 1")
        foreach(p RANGE ${n})
            string(JSON property GET "${properties}" ${p} name)
            string(JSON type TYPE "${properties}" ${p} value)
            if(type STREQUAL "ARRAY")
                string(JSON k LENGTH "${properties}" ${p} value)
                math(EXPR k "${k} - 1")
                set(values "")
                foreach(v RANGE ${k})
                    string(JSON value GET "${properties}" ${p} value ${v})
                    list(APPEND values "${value}")
                endforeach()
            else()
                string(JSON values GET "${properties}" ${p} value)
            endif()
            set(${property}_${key} "${values}")
        endforeach()
    endif()
    list(SORT LABELS_${key})
    set(command_${key} "")
    string(JSON k LENGTH "${test}" command)
    math(EXPR k "${k} - 1")
    foreach(c RANGE ${k})
        string(JSON word GET "${test}" command ${c})
        list(APPEND command_${key} "${word}")
    endforeach()
endforeach()

# expect(NAME TIMEOUT COMMAND LABEL...): NAME is registered with exactly
# those labels and that command, 77 for a skip, that timeout and the
# environment.
list(REMOVE_ITEM OPTIONS "")
function(expect name timeout command)
    string(MD5 key "${name}")
    if(NOT DEFINED checked_${key})
        message(FATAL_ERROR "unit ${unit}: no test ${name}")
    endif()
    set(want ${ARGN})
    list(SORT want)
    if(NOT LABELS_${key} STREQUAL want)
        message(FATAL_ERROR "unit ${unit}: ${name} is labelled \"${LABELS_${key}}\", not \"${want}\"")
    endif()
    if(NOT command_${key} STREQUAL command)
        string(REPLACE ";" " " got "${command_${key}}")
        string(REPLACE ";" " " command "${command}")
        message(FATAL_ERROR "unit ${unit}: ${name} runs\n  ${got}\nnot\n  ${command}")
    endif()
    if(NOT SKIP_RETURN_CODE_${key} STREQUAL "77")
        message(FATAL_ERROR "unit ${unit}: ${name} takes \"${SKIP_RETURN_CODE_${key}}\" for a skip, not 77")
    endif()
    if(NOT TIMEOUT_${key} OR NOT TIMEOUT_${key} EQUAL timeout)
        message(FATAL_ERROR "unit ${unit}: ${name} has the timeout \"${TIMEOUT_${key}}\", not ${timeout}")
    endif()
    if(NOT ENVIRONMENT_${key} STREQUAL ENVIRONMENT)
        message(FATAL_ERROR "unit ${unit}: ${name} runs in the environment \"${ENVIRONMENT_${key}}\", not \"${ENVIRONMENT}\"")
    endif()
    set(checked_${key} TRUE PARENT_SCOPE)
endfunction()

foreach(unit IN LISTS units)
    if(NOT unit MATCHES "^([^ ]+) ([^ ]+)$")
        message(FATAL_ERROR "${RUNNER} --list gave \"${unit}\", not GROUP CASE")
    endif()
    set(group "${CMAKE_MATCH_1}")
    set(case "${CMAKE_MATCH_2}")
    string(REPLACE "*" "x" name "${case}")
    set(command ${LAUNCHER} "${RUNNER}" ${OPTIONS} "${PROGRAM}" "${case}")
    expect("cli/${name}" ${TIMEOUT} "${command}" "${group}")
    if(MEMCHECK AND NOT case MATCHES "[*]")
        set(command ${LAUNCHER} "${RUNNER}" ${OPTIONS} --with ${MEMCHECK} --
            "${PROGRAM}" "${case}")
        expect("cli-memcheck/${name}" ${MEMCHECK_TIMEOUT} "${command}"
            slow "${group}")
    endif()
endforeach()

foreach(name IN LISTS registered)
    string(MD5 key "${name}")
    if(NOT checked_${key})
        message(FATAL_ERROR "${name} is registered, but the runner lists no such unit (or memcheck is off here)")
    endif()
endforeach()
list(LENGTH units n)
message(STATUS "${n} units, each registered as the table says")
