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
