# codexplain_harden(TARGET): what Debian's dpkg gives a package's programs
# (hardening=+all in Debian 12, and by default from Debian 13 on), on ELF
# systems with GCC or clang: a position-independent executable, fortified
# C library calls (in optimised builds: the checks need -O), stack
# protection, stack-clash protection, control-flow protection (x86:
# -fcf-protection; arm64: -mbranch-protection=standard), and relocations
# read-only and bound at start-up.  A flag that the compiler refuses is
# left out; one that a packager passes for the same thing is left to stand.
# On Windows nothing is added: the program carries the linker's defaults.
option(CODEXPLAIN_HARDENING "Build codexplain hardened (PIE, fortify, stack protector, stack clash, control flow, relro, bindnow)" ON)
set(codexplain_hardening_flags "")
if(CODEXPLAIN_HARDENING AND NOT WIN32 AND NOT APPLE
        AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    include(CheckPIESupported)
    include(CheckCXXCompilerFlag)
    check_pie_supported()
    # FLAG, unless the given flags already say PATTERN.  Control flow is
    # the processor's own (clang takes the other's flag, and ignores it).
    set(pairs
        "-fstack-protector-strong|-f(no-)?stack-protector"
        "-fstack-clash-protection|-f(no-)?stack-clash-protection")
    if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i[3-6]86|x86)$")
        list(APPEND pairs "-fcf-protection|-f(no-)?cf-protection")
    elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64|ARM64)$")
        list(APPEND pairs "-mbranch-protection=standard|-mbranch-protection")
    endif()
    foreach(pair IN LISTS pairs)
        string(REPLACE "|" ";" pair "${pair}")
        list(GET pair 0 flag)
        list(GET pair 1 pattern)
        string(MAKE_C_IDENTIFIER "CODEXPLAIN_TAKES${flag}" takes)
        if(NOT codexplain_given_flags MATCHES "${pattern}")
            check_cxx_compiler_flag("${flag}" ${takes})
            if(${takes})
                list(APPEND codexplain_hardening_flags "${flag}")
            endif()
        endif()
    endforeach()
endif()

function(codexplain_harden target)
    if(NOT CODEXPLAIN_HARDENING OR WIN32 OR APPLE
            OR NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        return()
    endif()
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    if(NOT codexplain_given_flags MATCHES "_FORTIFY_SOURCE")
        target_compile_definitions(${target} PRIVATE
            $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
    endif()
    target_compile_options(${target} PRIVATE ${codexplain_hardening_flags})
    target_link_options(${target} PRIVATE LINKER:-z,relro LINKER:-z,now)
endfunction()
