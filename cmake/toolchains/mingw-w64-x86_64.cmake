# Cross-compiling for 64-bit Windows with MinGW-w64 (Debian's
# g++-mingw-w64-x86-64), running the results under Wine.  The C runtime is
# MinGW's default, msvcrt.dll; mingw-w64-ucrt-x86_64.cmake names the other
# triple.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

if(NOT mingw_triple)
    set(mingw_triple x86_64-w64-mingw32)
endif()
set(CMAKE_C_COMPILER ${mingw_triple}-gcc)
set(CMAKE_CXX_COMPILER ${mingw_triple}-g++)
set(CMAKE_RC_COMPILER ${mingw_triple}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triple})
include("${CMAKE_CURRENT_LIST_DIR}/cross-target.cmake")
