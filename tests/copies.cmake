# cmake -DSOURCE_DIR=... -DVERSION=... -P copies.cmake
# The facts that stand in more than one file agree with their one source:
#   the version (CMakeLists.txt) with vcpkg.json and doc/changelog's newest
#   entry;
#   every package list in the apt-get lines of README.md and HACKING.md
#   with a set of scripts/packages.list, which the scripts and CI read.
set(problems "")

file(READ "${SOURCE_DIR}/vcpkg.json" vcpkg)
string(JSON vcpkg_version GET "${vcpkg}" version)
if(NOT vcpkg_version STREQUAL VERSION)
    list(APPEND problems "vcpkg.json has version ${vcpkg_version}, not ${VERSION}")
endif()

file(STRINGS "${SOURCE_DIR}/doc/changelog" top LIMIT_COUNT 1)
if(NOT top MATCHES "^codexplain \\(${VERSION}\\) ")
    list(APPEND problems "doc/changelog's newest entry is not ${VERSION}: ${top}")
endif()

# The sets, as lists.
file(STRINGS "${SOURCE_DIR}/scripts/packages.list" lines REGEX "^[a-z-]+:")
set(sets "")
foreach(line IN LISTS lines)
    string(REGEX MATCH "^([a-z-]+):[ \t]*(.*)$" _ "${line}")
    separate_arguments(packages UNIX_COMMAND "${CMAKE_MATCH_2}")
    set("set_${CMAKE_MATCH_1}" "${packages}")
    list(APPEND sets "${CMAKE_MATCH_1}")
endforeach()

# Each "apt-get install" of the two: its package names (options and
# ./files left out), up to the end of the command.
file(STRINGS "${SOURCE_DIR}/README.md" readme REGEX "apt-get install")
file(STRINGS "${SOURCE_DIR}/HACKING.md" hacking REGEX "apt-get install")
foreach(line IN LISTS readme hacking)
    string(REGEX MATCHALL "apt-get install[^&`|;]*" commands "${line}")
    foreach(command IN LISTS commands)
        string(REGEX REPLACE "^apt-get install" "" words "${command}")
        separate_arguments(words UNIX_COMMAND "${words}")
        list(FILTER words EXCLUDE REGEX "^(-|\\./)")
        if(words STREQUAL "")
            continue()
        endif()
        set(matched "")
        foreach(set IN LISTS sets)
            if(words STREQUAL set_${set})
                set(matched "${set}")
            endif()
        endforeach()
        if(matched STREQUAL "")
            string(REPLACE ";" " " words "${words}")
            list(APPEND problems "\"apt-get install ${words}\" is no set of scripts/packages.list")
        endif()
    endforeach()
endforeach()

if(problems)
    list(JOIN problems "\n  " problems)
    message(FATAL_ERROR "out of step:\n  ${problems}")
endif()
message(STATUS "version ${VERSION} and the package lists agree")
