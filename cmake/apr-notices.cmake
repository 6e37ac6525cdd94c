# APR's LICENSE and NOTICE, which every copy of its DLL must carry, from
# wherever the APR in use came from.
#
# codexplain_apr_notices(PREFIX VERSION WORK URL DOWNLOAD): sets
# apr_license and apr_notice to the two files (empty where neither place
# has one), and apr_notices_from to a line that says where each came from,
# or why it was not found.  In order:
#   1. APR's install under PREFIX: share/licenses/apr, share/doc/apr, or
#      vcpkg's share/apr, whose copyright is APR's LICENSE;
#   2. APR's source archive, apr-VERSION.tar.bz2, where vcpkg left it:
#      VCPKG_DOWNLOADS, VCPKG_ROOT's downloads, or the downloads of the
#      platform's cache (a read-only vcpkg root, as Visual Studio's,
#      keeps them there);
#   3. with DOWNLOAD on, that archive fetched once into WORK from URL (a
#      URL, or a local folder), checked against the SHA-256 that the
#      table below knows for the release, else the one that URL publishes
#      beside it.
# Only the two files are taken from an archive, into WORK, where a later
# configure finds them again.  It runs in a configure
# and in a script (the apr-notices test).

# SHA-256 of Apache's apr-VERSION.tar.bz2, as https://archive.apache.org/
# dist/apr/ publishes them beside each (1.7.2 and 1.7.5 are also the
# bytes of Debian's orig tarballs, which apt checks).
set(codexplain_apr_archive_sha256
    1.7.2=75e77cc86776c030c0a5c408dfbd0bf2a0b75eed5351e52d5439fa1e5509a43e
    1.7.5=cd0f5d52b9ab1704c72160c5ee3ed5d3d4ca2df4a7f8ab564e3cb352b67232f2
    1.7.6=49030d92d2575da735791b496dc322f3ce5cff9494779ba8cc28c7f46c5deb32)

function(codexplain_apr_notices prefix version work url download)
    set(license "")
    set(notice "")
    set(from "")
    foreach(dir share/licenses/apr share/doc/apr share/apr)
        foreach(name LICENSE copyright)
            if(NOT license AND EXISTS "${prefix}/${dir}/${name}")
                set(license "${prefix}/${dir}/${name}")
                list(APPEND from "LICENSE from APR's install (${license})")
            endif()
        endforeach()
        if(NOT notice AND EXISTS "${prefix}/${dir}/NOTICE")
            set(notice "${prefix}/${dir}/NOTICE")
            list(APPEND from "NOTICE from APR's install (${notice})")
        endif()
    endforeach()

    set(known ${codexplain_apr_archive_sha256})
    list(FILTER known INCLUDE REGEX "^${version}=")
    list(TRANSFORM known REPLACE "^[^=]*=" "")

    set(missing "")
    foreach(kind LICENSE NOTICE)
        string(TOLOWER "${kind}" var)
        if(NOT ${var})
            list(APPEND missing ${kind})
        endif()
    endforeach()
    if(NOT missing)
        set(apr_license "${license}" PARENT_SCOPE)
        set(apr_notice "${notice}" PARENT_SCOPE)
        set(apr_notices_from "${from}" PARENT_SCOPE)
        return()
    endif()

    # What an earlier configure took from an archive stays: one that the
    # build starts again may run in another environment (without vcpkg's,
    # or a preset's).
    set(taken "${work}/apr-${version}")
    set(reuse FALSE)
    if(EXISTS "${taken}.from")
        set(reuse TRUE)
        foreach(kind IN LISTS missing)
            if(NOT EXISTS "${taken}/${kind}")
                set(reuse FALSE)
            endif()
        endforeach()
    endif()

    # vcpkg's downloads, in the order vcpkg itself takes them.
    set(archive_name "apr-${version}.tar.bz2")
    if(CMAKE_HOST_WIN32)
        set(cache_home "$ENV{LOCALAPPDATA}")
    elseif(DEFINED ENV{XDG_CACHE_HOME})
        set(cache_home "$ENV{XDG_CACHE_HOME}")
    elseif(DEFINED ENV{HOME})
        set(cache_home "$ENV{HOME}/.cache")
    else()
        set(cache_home "")
    endif()
    set(folders "")
    if(DEFINED ENV{VCPKG_DOWNLOADS})
        list(APPEND folders "$ENV{VCPKG_DOWNLOADS}")
    endif()
    if(DEFINED ENV{VCPKG_ROOT})
        list(APPEND folders "$ENV{VCPKG_ROOT}/downloads")
    endif()
    if(cache_home)
        list(APPEND folders "${cache_home}/vcpkg/downloads")
    endif()
    set(archive "")
    if(reuse)
        file(READ "${taken}.from" archive_from)
        set(archive "${taken}")
        string(APPEND archive_from ", as an earlier configure took it")
    endif()
    foreach(folder IN LISTS folders)
        if(NOT archive AND EXISTS "${folder}/${archive_name}")
            file(SHA256 "${folder}/${archive_name}" sum)
            if(known AND NOT sum STREQUAL known)
                list(APPEND from "${folder}/${archive_name} is not APR ${version}'s archive (SHA-256 ${sum}, not ${known}): passed over")
            else()
                set(archive "${folder}/${archive_name}")
                set(archive_from "APR's source archive ${archive}")
            endif()
        endif()
    endforeach()

    # The download, once: a file kept from an earlier configure is checked
    # again.  (A local folder becomes a file:// URL.)
    if(NOT archive AND download)
        if(IS_ABSOLUTE "${url}")
            if(url MATCHES "^/")
                set(url "file://${url}")
            else()
                set(url "file:///${url}")
            endif()
        endif()
        set(expected "${known}")
        if(NOT expected)
            file(DOWNLOAD "${url}/${archive_name}.sha256"
                "${work}/${archive_name}.sha256" STATUS status)
            list(GET status 0 code)
            if(code EQUAL 0)
                file(READ "${work}/${archive_name}.sha256" published)
                string(REGEX MATCH "^[0-9a-fA-F]+" expected "${published}")
                string(LENGTH "${expected}" length)
                if(NOT length EQUAL 64)
                    set(expected "")
                    list(APPEND from "${url}/${archive_name}.sha256 holds no SHA-256")
                endif()
                string(TOLOWER "${expected}" expected)
            else()
                list(GET status 1 reason)
                list(APPEND from "${url}/${archive_name}.sha256 could not be fetched (${reason})")
            endif()
        endif()
        if(expected)
            set(sum "")
            if(EXISTS "${work}/${archive_name}")
                file(SHA256 "${work}/${archive_name}" sum)
            endif()
            # (file(DOWNLOAD)'s own EXPECTED_HASH stops configure.)
            if(NOT sum STREQUAL expected)
                file(DOWNLOAD "${url}/${archive_name}" "${work}/${archive_name}.part"
                    STATUS status)
                list(GET status 0 code)
                list(GET status 1 reason)
                if(code EQUAL 0)
                    file(SHA256 "${work}/${archive_name}.part" sum)
                    set(reason "its SHA-256 is ${sum}")
                endif()
                if(sum STREQUAL expected)
                    file(RENAME "${work}/${archive_name}.part" "${work}/${archive_name}")
                else()
                    file(REMOVE "${work}/${archive_name}.part")
                endif()
            endif()
            if(sum STREQUAL expected)
                set(archive "${work}/${archive_name}")
                set(archive_from "APR's source archive, downloaded from ${url}/${archive_name} (SHA-256 ${expected})")
            else()
                list(APPEND from "${url}/${archive_name} could not be fetched as SHA-256 ${expected} (${reason})")
            endif()
        endif()
    endif()

    if(archive)
        set(patterns "")
        foreach(kind IN LISTS missing)
            list(APPEND patterns "apr-${version}/${kind}")
        endforeach()
        # (libarchive reads a path through the locale's character set:
        # under one that is not UTF-8 a path that is not ASCII is not
        # found, so the archive is read under C.UTF-8 but on Windows.)
        if(NOT reuse)
            file(REMOVE_RECURSE "${taken}" "${taken}.from")
            file(MAKE_DIRECTORY "${work}")
            set(utf8 LC_ALL=C.UTF-8)
            if(CMAKE_HOST_WIN32)
                set(utf8 "")
            endif()
            execute_process(COMMAND "${CMAKE_COMMAND}" -E env ${utf8}
                    "${CMAKE_COMMAND}" -E tar xjf "${archive}" ${patterns}
                WORKING_DIRECTORY "${work}" OUTPUT_QUIET ERROR_QUIET)
            file(WRITE "${taken}.from" "${archive_from}")
        endif()
        foreach(kind IN LISTS missing)
            string(TOLOWER "${kind}" var)
            if(EXISTS "${work}/apr-${version}/${kind}")
                set(${var} "${work}/apr-${version}/${kind}")
                list(APPEND from "${kind} from ${archive_from}")
            else()
                list(APPEND from "${archive} holds no apr-${version}/${kind}")
            endif()
        endforeach()
    endif()

    set(still "")
    foreach(kind IN LISTS missing)
        string(TOLOWER "${kind}" var)
        if(NOT ${var})
            list(APPEND still ${kind})
        endif()
    endforeach()
    if(still)
        list(JOIN still " and " still)
        list(JOIN folders ", " searched)
        if(download)
            set(how "nor could it be downloaded from ${url}")
        else()
            set(how "and the download is off (CODEXPLAIN_APR_NOTICES_DOWNLOAD)")
        endif()
        list(APPEND from "APR's ${still}: found neither in APR's install (${prefix}: share/licenses/apr, share/doc/apr, share/apr) nor in ${archive_name} (${searched}), ${how}: set CODEXPLAIN_APR_LICENSE and CODEXPLAIN_APR_NOTICE to the files of APR ${version}'s source")
    endif()
    set(apr_license "${license}" PARENT_SCOPE)
    set(apr_notice "${notice}" PARENT_SCOPE)
    set(apr_notices_from "${from}" PARENT_SCOPE)
endfunction()
