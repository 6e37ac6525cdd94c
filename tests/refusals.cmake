# cmake -DSOURCE_DIR=... -DWORK=... -DCASE=static-pkg-config|static-apr-root|old-vcpkg|older-release|newer-release
#       -P refusals.cmake
# Configure refuses an APR that the program cannot use, with a message of
# its own, given a made-up install of nothing but that APR:
#   static-pkg-config  pkg-config's apr-1.pc naming a folder with only the
#                      static libapr-1.a
#   static-apr-root    APR_ROOT holding only the static libapr-1.a
#   old-vcpkg          vcpkg's apr port before 1.7.5: only
#                      share/unofficial-apr, and no other APR
# or, with the machine's own APR, a release other than the one that the
# build expects (CODEXPLAIN_APR_VERSION, as a Windows route sets it):
#   older-release      the build expects 0.9.0
#   newer-release      the build expects 99.0.0
# Each message is read whole, its advice with it.
include("${CMAKE_CURRENT_LIST_DIR}/scratch.cmake")
scratch_folder(work "${WORK}")
set(prefix "${work}/apr")
set(options "")
# Nothing of the machine's own APR: pkg-config sees only the made-up one.
if(NOT CASE MATCHES "-release$")
    set(ENV{PKG_CONFIG_LIBDIR} "${prefix}/lib/pkgconfig")
    unset(ENV{PKG_CONFIG_PATH})
endif()
if(CASE MATCHES "^(older|newer)-release$")
    set(expected 0.9.0)
    if(CASE STREQUAL "newer-release")
        set(expected 99.0.0)
    endif()
    list(APPEND options "-DCODEXPLAIN_APR_VERSION=${expected}")
    set(message "but this build expects APR ${expected} (CODEXPLAIN_APR_VERSION): give it that release, or set CODEXPLAIN_APR_VERSION to the one found")
elseif(CASE STREQUAL "static-pkg-config")
    file(WRITE "${prefix}/include/apr-1/apr.h" "")
    file(WRITE "${prefix}/lib/libapr-1.a" "")
    # (pkg-config splits its flags at a blank that is not escaped.)
    string(REPLACE " " "\\ " pc_prefix "${prefix}")
    file(WRITE "${prefix}/lib/pkgconfig/apr-1.pc" "\
prefix=${pc_prefix}
Name: APR
Description: the static library alone
Version: 1.7.2
Libs: -L\${prefix}/lib -lapr-1
Cflags: -I\${prefix}/include/apr-1
")
    set(message "libapr-1.a is APR's static library, and there is no shared libapr-1 beside it")
elseif(CASE STREQUAL "static-apr-root")
    file(WRITE "${prefix}/include/apr.h" "")
    file(WRITE "${prefix}/lib/libapr-1.a" "")
    list(APPEND options "-DAPR_ROOT=${prefix}")
    set(message "libapr-1.a is APR's static library, and there is no import library")
elseif(CASE STREQUAL "old-vcpkg")
    file(WRITE "${prefix}/share/unofficial-apr/unofficial-apr-config.cmake" "")
    list(APPEND options "-DCMAKE_PREFIX_PATH=${prefix}")
    set(message "is older than 1.7.5: it installs only share/unofficial-apr. codexplain needs the port at 1.7.5 or later, which installs share/apr (target apr::libapr-1), as vcpkg.json asks: update vcpkg (git pull in VCPKG_ROOT), then configure again.")
else()
    message(FATAL_ERROR "refusals.cmake: no case ${CASE}")
endif()

execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${work}/build"
        -DBUILD_TESTING=OFF ${options}
    RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
# (CMake folds a message's lines: the words are looked for unfolded.)
string(REGEX REPLACE "[ \n]+" " " words "${log}")
if(status EQUAL 0)
    message(FATAL_ERROR "configure took it:\n${log}")
endif()
string(FIND "${words}" "${message}" at)
if(at EQUAL -1)
    message(FATAL_ERROR "configure failed, but without \"${message}\":\n${log}")
endif()
file(REMOVE_RECURSE "${work}")
message(STATUS "refused: ${message}")
