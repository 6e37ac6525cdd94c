# Cross-compiling for 64-bit Windows with MinGW-w64 for the Universal C
# Runtime (ucrtbase.dll, as MSVC and MSYS2's UCRT64 link it): Debian 13's
# g++-mingw-w64-ucrt64.
set(mingw_triple x86_64-w64-mingw32ucrt)
include("${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake")
