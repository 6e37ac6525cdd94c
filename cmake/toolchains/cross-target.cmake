# What every cross toolchain of this tree shares (the Windows ones here,
# and the one that scripts/linux-cross.sh writes): libraries, headers and
# packages only from the target's folders (CMAKE_FIND_ROOT_PATH, which the
# caller sets), programs from the build machine; and for Windows, what is
# built runs under Wine where it is installed.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
    find_program(WINE_EXECUTABLE NAMES wine64 wine)
    if(WINE_EXECUTABLE)
        set(CMAKE_CROSSCOMPILING_EMULATOR "${WINE_EXECUTABLE}")
    endif()
endif()
