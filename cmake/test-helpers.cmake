# codexplain_static_cxx_runtime(TARGET): on MinGW, link the C++ runtime
# into TARGET, so that it runs with no MinGW DLL beside it.
function(codexplain_static_cxx_runtime target)
    if(MINGW)
        target_link_options(${target} PRIVATE -static-libgcc -static-libstdc++)
    endif()
endfunction()

# codexplain_skipped_test(NAME REASON): a test that cannot run in this
# build.  It stays in the list and reports itself as skipped, with REASON,
# and configure says so too.
function(codexplain_skipped_test name reason)
    message(STATUS "Test ${name} is skipped: ${reason}")
    add_test(NAME ${name} COMMAND cli_test --skip ${name} "${reason}")
endfunction()
