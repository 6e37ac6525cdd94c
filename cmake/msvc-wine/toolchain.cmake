# Cross-compiling for 64-bit Windows in Visual Studio's dialect, on Linux:
# clang-cl, lld-link and LLVM's librarian and resource compiler (Debian's
# clang-tools-19, lld-19, llvm-19), against Wine's headers for the Windows
# API and the Universal C Runtime (libwine-dev) and Wine's import
# libraries, with libc++ as the C++ library.  MSVC_WINE_SYSROOT names the
# folder that sysroot.sh made (lib/ and libc++'s include/c++/v1); the
# README beside this file says what each piece stands in for.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

if(NOT MSVC_WINE_SYSROOT)
    set(MSVC_WINE_SYSROOT "$ENV{MSVC_WINE_SYSROOT}")
endif()
if(NOT IS_DIRECTORY "${MSVC_WINE_SYSROOT}/lib")
    message(FATAL_ERROR "MSVC_WINE_SYSROOT (${MSVC_WINE_SYSROOT}) names no folder made by cmake/msvc-wine/sysroot.sh")
endif()
# try_compile's projects read this file again, and need the folder too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MSVC_WINE_SYSROOT)

set(CMAKE_C_COMPILER clang-cl-19)
set(CMAKE_CXX_COMPILER clang-cl-19)
set(CMAKE_C_COMPILER_TARGET x86_64-pc-windows-msvc)
set(CMAKE_CXX_COMPILER_TARGET x86_64-pc-windows-msvc)
set(CMAKE_LINKER lld-link-19)
set(CMAKE_AR llvm-lib-19)
set(CMAKE_RC_COMPILER llvm-rc-19)
set(CMAKE_MT llvm-mt-19)
# /MD in every configuration: Wine has no debug runtime (ucrtbased.dll).
# (A project older than CMake 3.15, as APR's, takes it only when
# configured with -DCMAKE_POLICY_DEFAULT_CMP0091=NEW.)
set(CMAKE_MSVC_RUNTIME_LIBRARY MultiThreadedDLL)

# The compiler takes the dialect of Visual Studio 2022 (17.3); Wine's
# headers come after the stand-ins, libc++'s before both, as C++'s
# <cstdio> includes the C library's <stdio.h> after its own.
set(wine_include /usr/include/wine/wine)
# (Paths are quoted: the tree's and the sysroot's may hold blanks.)
set(msvc_wine_c_flags
    "-fms-compatibility-version=19.33 /imsvc \"${CMAKE_CURRENT_LIST_DIR}/include\" /imsvc ${wine_include}/msvcrt /imsvc ${wine_include}/windows -DWINE_UNICODE_NATIVE")
# What Wine's headers leave out depends on Wine's release, as read here:
# C headers without struct timespec (Wine 8, Debian 12's) lack the rest of
# what include/ucrt_gaps.h and the math and wchar stand-ins add under
# MSVC_WINE_OLD_HEADERS; a winnt.h that gives clang-cl no intrinsic of
# _InterlockedCompareExchange128 defines a function of that name, which
# clang-cl refuses, so the name of Wine's is changed.
file(READ "${wine_include}/msvcrt/time.h" wine_header)
if(NOT wine_header MATCHES "struct timespec")
    string(APPEND msvc_wine_c_flags " -DMSVC_WINE_OLD_HEADERS")
endif()
file(READ "${wine_include}/windows/winnt.h" wine_header)
if(NOT wine_header MATCHES "__has_builtin\\(_InterlockedCompareExchange128\\)")
    string(APPEND msvc_wine_c_flags " -D_InterlockedCompareExchange128=wine_InterlockedCompareExchange128")
endif()
set(CMAKE_C_FLAGS_INIT "${msvc_wine_c_flags}")
# (libc++'s own build, which sysroot.sh runs before libc++ is there, takes
# its headers from its source.)
if(EXISTS "${MSVC_WINE_SYSROOT}/lib/libc++.lib")
    set(CMAKE_CXX_FLAGS_INIT "/external:I \"${MSVC_WINE_SYSROOT}/include/c++/v1\" ${msvc_wine_c_flags}")
else()
    set(CMAKE_CXX_FLAGS_INIT "${msvc_wine_c_flags}")
endif()
set(CMAKE_RC_FLAGS_INIT "/I \"${CMAKE_CURRENT_LIST_DIR}/include\" /I ${wine_include}/windows /I ${wine_include}/msvcrt")
foreach(kind EXE SHARED MODULE)
    set(CMAKE_${kind}_LINKER_FLAGS_INIT "\"/libpath:${MSVC_WINE_SYSROOT}/lib\"")
endforeach()

set(CMAKE_FIND_ROOT_PATH "${MSVC_WINE_SYSROOT}")
include("${CMAKE_CURRENT_LIST_DIR}/../toolchains/cross-target.cmake")
