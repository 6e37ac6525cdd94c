# The DLLs that a Windows program needs, and the runtimes it links.
#
# codexplain_copy_runtime_dlls(TARGET): on Windows, copy the DLLs that
# TARGET links (APR's) beside it, so that it runs from the build tree.
# Where it links none (a static library, or one that CMake knows only by
# its file), there is nothing to copy, and no command.
function(codexplain_copy_runtime_dlls target)
    if(WIN32)
        set(dlls "$<TARGET_RUNTIME_DLLS:${target}>")
        add_custom_command(TARGET ${target} POST_BUILD
            COMMAND "$<$<BOOL:${dlls}>:${CMAKE_COMMAND};-E;copy_if_different;${dlls};$<TARGET_FILE_DIR:${target}>>"
            COMMAND_EXPAND_LISTS
            VERBATIM)
    endif()
endfunction()

# CODEXPLAIN_UCRT: whether the C runtime is the Universal C Runtime
# (MSVC, MinGW-w64's ucrt toolchains) rather than msvcrt.dll.
# CODEXPLAIN_WINDOWS_ARCH: the processor that the compiler builds for, as
# Windows downloads name it: x64, arm64 (or x86), from the compiler's own
# macros, compiled alone.  (CMAKE_SYSTEM_PROCESSOR is the host's in a
# native build, also from a cross prompt.)
if(WIN32)
    include(CheckSymbolExists)
    include(CheckCSourceCompiles)
    check_symbol_exists(_UCRT stdio.h CODEXPLAIN_UCRT)
    block()
        set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
        check_c_source_compiles("
#if !defined(_M_ARM64) && !defined(__aarch64__)
#error not for Arm64
#endif
int arm64;" CODEXPLAIN_ARM64)
    endblock()
    if(CODEXPLAIN_ARM64)
        set(CODEXPLAIN_WINDOWS_ARCH arm64)
    elseif(CMAKE_SIZEOF_VOID_P EQUAL 4)
        set(CODEXPLAIN_WINDOWS_ARCH x86)
    else()
        set(CODEXPLAIN_WINDOWS_ARCH x64)
    endif()
endif()

# codexplain_static_cxx_runtime(TARGET): on MinGW, link the C++ runtime
# into TARGET, so that it runs with no MinGW DLL beside it: libgcc,
# libstdc++ and the winpthread that a toolchain with POSIX threads (as
# Debian's for the UCRT) makes libstdc++ need.  APR stays a DLL, named by
# its import library.
function(codexplain_static_cxx_runtime target)
    if(MINGW)
        target_link_options(${target} PRIVATE -static)
    endif()
endfunction()
