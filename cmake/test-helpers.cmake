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

# codexplain_not_tested(NAME REASON): a test that cannot run in this build
# is not registered; configure says why.
function(codexplain_not_tested name reason)
    message(STATUS "Test ${name} is not run in this build: ${reason}")
endfunction()

# codexplain_script_test(NAME SCRIPT ARG...): the test NAME runs the CMake
# script SCRIPT of the tests folder with ARGs (its -D settings).  A script
# cannot give ctest a status of its own, so a line "SKIP: NAME (REASON)"
# from it is a skip.
function(codexplain_script_test name script)
    # (Parsed from ARGV, so that a setting holding a list stays one.)
    cmake_parse_arguments(PARSE_ARGV 2 setting "" "" "")
    add_test(NAME ${name} COMMAND "${CMAKE_COMMAND}"
        ${setting_UNPARSED_ARGUMENTS} -P "${CMAKE_CURRENT_SOURCE_DIR}/${script}")
    set_tests_properties(${name} PROPERTIES
        SKIP_REGULAR_EXPRESSION "SKIP: ${name} \\(")
endfunction()
