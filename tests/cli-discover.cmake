# Read by ctest as it starts (the tests folder's TEST_INCLUDE_FILES, as
# gtest_discover_tests does it): asks the runner for its units and adds
# each as a test of its own, named cli/CASE (the sweep's units by their
# pattern, with x for *), labelled with its group, and once more under
# memcheck as cli-memcheck/CASE, labelled slow as well, but for the
# sweep's units (the ones whose CASE holds a *).  The caller sets:
#   RUNNER       the runner, and EMULATOR what runs it (Wine, qemu-user)
#   OPTIONS      the runner's options (fixtures, --with for the program)
#   PROGRAM      the program
#   MEMCHECK     the checker's options for memcheck (empty: no memcheck)
#   ENVIRONMENT  what the tests need of the environment (under Wine: its
#                prefix and settings), for them and for the --list here
#   TIMEOUT, MEMCHECK_TIMEOUT  each test's timeout, in seconds
#   WINE, WINESERVER  where the tests run under Wine: its programs
#                (wine-server.cmake starts its server first)
#   CMAKE        cmake, to run this file again
# Each test takes 77 for a skip (under Wine, the launcher passes 77 on only
# with the runner's SKIP: line).
# Where the runner gives no units, or gives none within a minute (a Wine
# start that never returns would hold ctest, even ctest -N), a failing test
# cli/list says why.  With -DMESSAGE=... -P, this file fails with MESSAGE:
# that failing test.
if(DEFINED MESSAGE)
    message(FATAL_ERROR "${MESSAGE}")
endif()

if(WINESERVER)
    include("${CMAKE_CURRENT_LIST_DIR}/wine-server.cmake")
endif()
execute_process(
    COMMAND "${CMAKE}" -E env ${ENVIRONMENT} ${EMULATOR} "${RUNNER}" --list TIMEOUT 60
    RESULT_VARIABLE status OUTPUT_VARIABLE units ERROR_VARIABLE error)
string(REGEX MATCHALL "[^\r\n]+" units "${units}")
if(NOT status EQUAL 0 OR NOT units)
    add_test(cli/list "${CMAKE}"
        "-DMESSAGE=${RUNNER} --list gave no units (status: ${status}): ${error}"
        -P "${CMAKE_CURRENT_LIST_FILE}")
    return()
endif()

foreach(unit IN LISTS units)
    string(REGEX REPLACE " .*" "" group "${unit}")
    string(REGEX REPLACE "^[^ ]* " "" case "${unit}")
    string(REPLACE "*" "x" name "${case}")
    add_test("cli/${name}" ${EMULATOR} "${RUNNER}" ${OPTIONS} "${PROGRAM}"
        "${case}")
    set_tests_properties("cli/${name}" PROPERTIES LABELS "${group}"
        SKIP_RETURN_CODE 77 TIMEOUT ${TIMEOUT})
    if(ENVIRONMENT)
        set_tests_properties("cli/${name}" PROPERTIES ENVIRONMENT "${ENVIRONMENT}")
    endif()
    # Under memcheck, but for the sweep, which takes no other path.
    if(MEMCHECK AND NOT case MATCHES "[*]")
        add_test("cli-memcheck/${name}" ${EMULATOR} "${RUNNER}" ${OPTIONS}
            --with ${MEMCHECK} -- "${PROGRAM}" "${case}")
        set_tests_properties("cli-memcheck/${name}" PROPERTIES
            LABELS "slow;${group}" SKIP_RETURN_CODE 77 TIMEOUT ${MEMCHECK_TIMEOUT})
    endif()
endforeach()
