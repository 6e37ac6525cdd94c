# cmake -DSOURCE_DIR=... -DWORK=... -P defaults.cmake
# (WORK names the scratch folders, one a run.)
# The README's plain configure (no options) gives what the README
# promises: an optimised build (Release), hardened (CODEXPLAIN_HARDENING),
# whatever the build that runs this test chose for itself.  Skipped where
# the environment chooses a build type for every configure
# (CMAKE_BUILD_TYPE): "SKIP: defaults (REASON)".
if(DEFINED ENV{CMAKE_BUILD_TYPE})
    message("SKIP: defaults (the environment sets CMAKE_BUILD_TYPE=$ENV{CMAKE_BUILD_TYPE})")
    return()
endif()
include("${CMAKE_CURRENT_LIST_DIR}/scratch.cmake")
scratch_folder(WORK "${WORK}")
execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${WORK}"
        -DBUILD_TESTING=OFF
    RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the plain configure failed:\n${log}")
endif()
set(problems "")
foreach(want "CMAKE_BUILD_TYPE:STRING=Release" "CODEXPLAIN_HARDENING:BOOL=ON")
    file(STRINGS "${WORK}/CMakeCache.txt" got
        REGEX "^${want}$")
    if(NOT got)
        string(REGEX REPLACE ":.*" "" name "${want}")
        file(STRINGS "${WORK}/CMakeCache.txt" got REGEX "^${name}:")
        list(APPEND problems "  ${want} wanted, ${got} given")
    endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
if(problems)
    string(REPLACE ";" "\n" problems "${problems}")
    message(FATAL_ERROR "the plain configure is not what the README promises:\n${problems}")
endif()
message(STATUS "the plain configure: Release, hardened")
