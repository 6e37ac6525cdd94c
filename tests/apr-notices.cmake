# cmake -DSOURCE_DIR=... -DWORK=... -DCASE=... -P apr-notices.cmake
# Where configure takes APR's LICENSE and NOTICE from, for the zip
# (cmake/apr-notices.cmake), given a made-up APR prefix and a made-up
# source archive of APR's layout, whose two files the result must be
# byte for byte:
#   install          both in the prefix's share/licenses/apr
#   vcpkg-downloads  vcpkg's share/apr/copyright, the archive in
#                    VCPKG_DOWNLOADS
#   vcpkg-root       the same, the archive in VCPKG_ROOT's downloads
#   vcpkg-cache      the same, the archive in the platform cache's
#                    vcpkg/downloads (a read-only vcpkg root's)
#   vcpkg-again      vcpkg-downloads, then once more without VCPKG_DOWNLOADS
#                    and the archive gone (a configure that the build
#                    starts again, in another environment)
#   download         a bare prefix (MSYS2's): the archive downloaded from
#                    a local folder, checked against the .sha256 beside it
#   download-bad-sum the same, with a .sha256 that is not the archive's:
#                    nothing taken
#   known-release    a release whose SHA-256 the tree knows (1.7.5), with
#                    other bytes in vcpkg's downloads and at the URL:
#                    nothing taken
#   download-off     a bare prefix, the download off: nothing taken, and
#                    the two settings to make named
cmake_policy(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/scratch.cmake")
include("${SOURCE_DIR}/cmake/apr-notices.cmake")
scratch_folder(work "${WORK}")

# The made-up release and its archive.
set(version 9.9.9)
if(CASE STREQUAL "known-release")
    set(version 1.7.5)
endif()
set(tree "${work}/tree/apr-${version}")
file(WRITE "${tree}/LICENSE" "made-up LICENSE of APR ${version}\n")
file(WRITE "${tree}/NOTICE" "made-up NOTICE of APR ${version}\n")
file(WRITE "${tree}/README" "not to be taken\n")
set(archive "${work}/apr-${version}.tar.bz2")
# (Under C.UTF-8, as configure reads it: libarchive reads paths through
# the locale's character set, and one that is not ASCII is lost under
# another.)
execute_process(COMMAND "${CMAKE_COMMAND}" -E env LC_ALL=C.UTF-8
        "${CMAKE_COMMAND}" -E tar cjf "${archive}" "apr-${version}"
    WORKING_DIRECTORY "${work}/tree" RESULT_VARIABLE status)
execute_process(COMMAND "${CMAKE_COMMAND}" -E env LC_ALL=C.UTF-8
        "${CMAKE_COMMAND}" -E tar tjf "${archive}"
    OUTPUT_VARIABLE listed)
if(NOT status EQUAL 0 OR NOT listed MATCHES "apr-${version}/NOTICE")
    message(FATAL_ERROR "the made-up archive could not be made (${status}): ${listed}")
endif()
file(SHA256 "${archive}" sum)

set(prefix "${work}/prefix")
file(MAKE_DIRECTORY "${prefix}/include")
foreach(name VCPKG_DOWNLOADS VCPKG_ROOT XDG_CACHE_HOME LOCALAPPDATA)
    unset(ENV{${name}})
endforeach()
set(ENV{HOME} "${work}/home")
set(url "${work}/nowhere")
set(download ON)
# What each file must be: the archive's own, the prefix's, or none.
set(want_license "${tree}/LICENSE")
set(want_notice "${tree}/NOTICE")
set(want_line "")

if(CASE STREQUAL "install")
    file(COPY "${tree}/LICENSE" "${tree}/NOTICE" DESTINATION "${prefix}/share/licenses/apr")
    set(want_line "NOTICE from APR's install")
elseif(CASE MATCHES "^vcpkg-")
    file(COPY "${tree}/LICENSE" DESTINATION "${prefix}/share/apr")
    file(RENAME "${prefix}/share/apr/LICENSE" "${prefix}/share/apr/copyright")
    if(CASE MATCHES "^vcpkg-(downloads|again)$")
        set(ENV{VCPKG_DOWNLOADS} "${work}/downloads")
        set(ENV{VCPKG_ROOT} "${work}/vcpkg")
        set(downloads "${work}/downloads")
    elseif(CASE STREQUAL "vcpkg-root")
        set(ENV{VCPKG_ROOT} "${work}/vcpkg")
        set(downloads "${work}/vcpkg/downloads")
    elseif(CMAKE_HOST_WIN32)
        set(ENV{LOCALAPPDATA} "${work}/local")
        set(downloads "${work}/local/vcpkg/downloads")
    else()
        set(downloads "${work}/home/.cache/vcpkg/downloads")
    endif()
    file(COPY "${archive}" DESTINATION "${downloads}")
    set(want_line "NOTICE from APR's source archive ${downloads}/apr-${version}.tar.bz2")
elseif(CASE MATCHES "^download")
    set(url "${work}/archive folder ü")
    file(COPY "${archive}" DESTINATION "${url}")
    file(WRITE "${url}/apr-${version}.tar.bz2.sha256" "${sum} *apr-${version}.tar.bz2\n")
    set(want_line "NOTICE from APR's source archive, downloaded from file://${url}/apr-${version}.tar.bz2 (SHA-256 ${sum})")
    if(CASE STREQUAL "download-bad-sum")
        string(REPEAT "0" 64 zeros)
        file(WRITE "${url}/apr-${version}.tar.bz2.sha256" "${zeros}  apr-${version}.tar.bz2\n")
        set(want_license "")
        set(want_notice "")
        set(want_line "could not be fetched as SHA-256 ${zeros}")
    elseif(CASE STREQUAL "download-off")
        set(download OFF)
        set(want_license "")
        set(want_notice "")
        set(want_line "the download is off (CODEXPLAIN_APR_NOTICES_DOWNLOAD): set CODEXPLAIN_APR_LICENSE and CODEXPLAIN_APR_NOTICE")
    endif()
elseif(CASE STREQUAL "known-release")
    set(ENV{VCPKG_DOWNLOADS} "${work}/downloads")
    file(COPY "${archive}" DESTINATION "${work}/downloads")
    set(url "${work}/archive")
    file(COPY "${archive}" DESTINATION "${url}")
    set(want_license "")
    set(want_notice "")
    set(want_line "is not APR 1.7.5's archive (SHA-256 ${sum}, not ")
else()
    message(FATAL_ERROR "no case ${CASE}")
endif()
if(CASE MATCHES "^vcpkg-")
    set(want_license "${prefix}/share/apr/copyright")
elseif(CASE STREQUAL "install")
    set(want_license "${prefix}/share/licenses/apr/LICENSE")
endif()

codexplain_apr_notices("${prefix}" "${version}" "${work}/build" "${url}" ${download})
if(CASE STREQUAL "vcpkg-again")
    unset(ENV{VCPKG_DOWNLOADS})
    file(REMOVE_RECURSE "${downloads}")
    codexplain_apr_notices("${prefix}" "${version}" "${work}/build" "${url}" ${download})
endif()

string(REPLACE ";" "\n  " said "${apr_notices_from}")
set(problems "")
foreach(kind license notice)
    if(NOT want_${kind} AND apr_${kind})
        list(APPEND problems "the ${kind} was taken, from ${apr_${kind}}")
    elseif(want_${kind} AND NOT apr_${kind})
        list(APPEND problems "no ${kind} was found")
    elseif(want_${kind})
        file(READ "${apr_${kind}}" got HEX)
        file(READ "${want_${kind}}" want HEX)
        if(NOT got STREQUAL want)
            list(APPEND problems "the ${kind}, ${apr_${kind}}, is not ${want_${kind}} byte for byte")
        endif()
    endif()
endforeach()
string(FIND "${said}" "${want_line}" at)
if(at EQUAL -1)
    list(APPEND problems "it does not say \"${want_line}\"")
endif()
if(EXISTS "${work}/build/apr-${version}/README")
    list(APPEND problems "more than LICENSE and NOTICE was taken from the archive")
endif()
if(problems)
    list(JOIN problems "\n" problems)
    message(FATAL_ERROR "${CASE}: ${problems}\nit said:\n  ${said}")
endif()
if("$ENV{KEEP}" STREQUAL "1")
    message(STATUS "kept ${work}")
else()
    file(REMOVE_RECURSE "${work}")
endif()
message(STATUS "${CASE}: as expected; it said:\n  ${said}")
