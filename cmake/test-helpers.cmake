# How tests are declared: the build's facts, each stated once, and each
# test in one call that names the facts it needs.
#
# codexplain_fact(NAME REASON CONDITION...): the fact NAME holds where
# CONDITION (an if() condition) is true; REASON says why a test that needs
# it cannot run where it does not.
macro(codexplain_fact name reason)
    if(${ARGN})
        set(codexplain_fact_${name} TRUE)
    else()
        set(codexplain_fact_${name} FALSE)
    endif()
    set(codexplain_fact_${name}_reason "${reason}")
endmacro()

# codexplain_test(NAME [NEEDS FACT...] [TIMEOUT SECONDS]
#                 SCRIPT FILE [ARGS -DSETTING...]
#                 | PROGRAM TARGET [ARGS ARG...])
# The test NAME runs the CMake script FILE of the tests folder with its -D
# settings, or the build's program TARGET with ARGs through
# CODEXPLAIN_TEST_LAUNCHER (what starts a program of this build on the
# machine that runs the tests).  A script's "SKIP: NAME (REASON)" line is
# a skip (CMake 3.25 gives a script no status of its own); a program's
# status 77 is.  Every test ends within TIMEOUT seconds (120 unless set),
# and runs in CODEXPLAIN_TEST_ENVIRONMENT.  Where a fact it NEEDS does not
# hold, the test is registered disabled, its command the line that says
# why, and that line goes to tests/disabled-tests.txt, so that every run
# names it.
function(codexplain_test name)
    cmake_parse_arguments(PARSE_ARGV 1 t "" "TIMEOUT;SCRIPT;PROGRAM"
        "NEEDS;ARGS")
    if(NOT t_TIMEOUT)
        set(t_TIMEOUT 120)
    endif()
    foreach(fact IN LISTS t_NEEDS)
        if(NOT DEFINED codexplain_fact_${fact})
            message(FATAL_ERROR "test ${name} needs ${fact}, which is no fact of tests/CMakeLists.txt")
        endif()
        if(NOT codexplain_fact_${fact})
            set(line "DISABLED: ${name} (${codexplain_fact_${fact}_reason})")
            add_test(NAME ${name} COMMAND "${CMAKE_COMMAND}" -E echo "${line}")
            set_tests_properties(${name} PROPERTIES DISABLED TRUE)
            set_property(GLOBAL APPEND PROPERTY codexplain_disabled "${line}")
            return()
        endif()
    endforeach()
    if(t_SCRIPT)
        add_test(NAME ${name} COMMAND "${CMAKE_COMMAND}" ${t_ARGS}
            -P "${CMAKE_CURRENT_SOURCE_DIR}/${t_SCRIPT}")
        set_tests_properties(${name} PROPERTIES
            SKIP_REGULAR_EXPRESSION "SKIP: ${name} \\(")
    else()
        add_test(NAME ${name} COMMAND ${CODEXPLAIN_TEST_LAUNCHER}
            "$<TARGET_FILE:${t_PROGRAM}>" ${t_ARGS})
        set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
    endif()
    set_tests_properties(${name} PROPERTIES TIMEOUT ${t_TIMEOUT})
    if(CODEXPLAIN_TEST_ENVIRONMENT)
        set_tests_properties(${name} PROPERTIES
            ENVIRONMENT "${CODEXPLAIN_TEST_ENVIRONMENT}")
    endif()
endfunction()

# codexplain_write_disabled_tests(FILE): the lines of the tests that this
# build registered disabled, one a line (an empty file where none).
function(codexplain_write_disabled_tests file)
    get_property(lines GLOBAL PROPERTY codexplain_disabled)
    list(JOIN lines "\n" text)
    if(text)
        string(APPEND text "\n")
    endif()
    file(WRITE "${file}" "${text}")
endfunction()

# codexplain_test_program(TARGET SOURCE...): a test program in C++ with
# the project's warnings, the tool's headers and APR, runnable from the
# build tree on every platform.
function(codexplain_test_program target)
    add_executable(${target} ${ARGN})
    target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${target} PRIVATE APR::apr)
    target_compile_features(${target} PRIVATE cxx_std_20)
    codexplain_warnings(${target})
    codexplain_static_cxx_runtime(${target})
    codexplain_copy_runtime_dlls(${target})
endfunction()
