# codexplain_test_program(TARGET SOURCE): a test program in C++17 with the
# project's warnings, the tool's headers and APR, runnable from the build
# tree on every platform.
function(codexplain_test_program target source)
    add_executable(${target} ${source})
    target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${target} PRIVATE APR::apr)
    target_compile_features(${target} PRIVATE cxx_std_17)
    codexplain_warnings(${target})
    codexplain_static_cxx_runtime(${target})
    codexplain_copy_runtime_dlls(${target})
endfunction()

# codexplain_skipped_test(NAME REASON): a test that cannot run in this
# build.  It stays in the list and reports itself as skipped, with REASON,
# and configure says so too.
function(codexplain_skipped_test name reason)
    message(STATUS "Test ${name} is skipped: ${reason}")
    add_test(NAME ${name} COMMAND cli_test --skip ${name} "${reason}")
endfunction()
