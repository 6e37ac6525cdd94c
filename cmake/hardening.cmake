# codexplain_harden(TARGET): what Debian's hardening=+all gives a program,
# on ELF systems with GCC or clang: a position-independent executable,
# fortified C library calls (in optimised builds: the checks need -O),
# stack protection, and relocations read-only and bound at start-up.
# Flags that a packager passes for the same thing are left to stand.
option(CODEXPLAIN_HARDENING "Build codexplain hardened (PIE, fortify, stack protector, relro, bindnow)" ON)
if(CODEXPLAIN_HARDENING AND NOT WIN32 AND NOT APPLE)
    include(CheckPIESupported)
    check_pie_supported()
endif()

function(codexplain_harden target)
    if(NOT CODEXPLAIN_HARDENING OR WIN32 OR APPLE
            OR NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        return()
    endif()
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
    set(given "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${config}}")
    if(NOT given MATCHES "_FORTIFY_SOURCE")
        target_compile_definitions(${target} PRIVATE
            $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
    endif()
    if(NOT given MATCHES "-f(no-)?stack-protector")
        target_compile_options(${target} PRIVATE -fstack-protector-strong)
    endif()
    target_link_options(${target} PRIVATE LINKER:-z,relro LINKER:-z,now)
endfunction()
