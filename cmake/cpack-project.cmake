# Read by CPack before it builds a package.  A zip (made on Windows too)
# needs neither git nor GNU date; it only refuses to go out without APR's
# licence and notice, which its copy of APR's DLL must carry.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
    if(CPACK_CODEXPLAIN_APR_MISSING)
        string(REPLACE ";" " and " missing "${CPACK_CODEXPLAIN_APR_MISSING}")
        message(FATAL_ERROR "the package would carry APR's DLL without APR's ${missing}: configure said where it looked; set CODEXPLAIN_APR_LICENSE and CODEXPLAIN_APR_NOTICE to APR's own files and configure again")
    endif()
    return()
endif()

# The archive library converts every path through the locale's character
# set: a path that is not ASCII fails under a locale that is not UTF-8,
# with "Can't lstat".  Say so plainly instead.
set(locale "$ENV{LC_ALL}")
if(locale STREQUAL "")
    set(locale "$ENV{LC_CTYPE}")
endif()
if(locale STREQUAL "")
    set(locale "$ENV{LANG}")
endif()
string(REGEX MATCH "[^ -~]" not_ascii "${CPACK_CODEXPLAIN_BINARY_DIR}")
if(not_ascii AND NOT locale MATCHES "[Uu][Tt][Ff]-?8")
    message(FATAL_ERROR "the build folder's path is not ASCII (${CPACK_CODEXPLAIN_BINARY_DIR}), which cpack can pack only under a UTF-8 locale: run it with LC_ALL=C.UTF-8")
endif()

# The time stamp that the package's files carry, so that two builds of
# one source give the same bytes: SOURCE_DATE_EPOCH as the user set it,
# else the time of the last commit, else (a tree without git, as from a
# tarball) the date of the newest changelog entry.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(epoch "")
    find_program(CODEXPLAIN_GIT git)
    if(CODEXPLAIN_GIT)
        execute_process(
            COMMAND "${CODEXPLAIN_GIT}" -C "${CPACK_CODEXPLAIN_SOURCE_DIR}"
                log -1 --format=%ct
            OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
            RESULT_VARIABLE status ERROR_QUIET)
        if(NOT status EQUAL 0 OR NOT epoch MATCHES "^[0-9]+$")
            set(epoch "")
        endif()
    endif()
    if(epoch STREQUAL "")
        # The newest changelog entry's date, as configure read it for the
        # manual page.
        execute_process(
            COMMAND date -u -d "${CPACK_CODEXPLAIN_RELEASE_DATE}" +%s
            OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
            RESULT_VARIABLE status)
        if(NOT status EQUAL 0 OR NOT epoch MATCHES "^[0-9]+$")
            message(FATAL_ERROR "no time stamp for the package: set SOURCE_DATE_EPOCH (the changelog's date \"${CPACK_CODEXPLAIN_RELEASE_DATE}\" did not convert)")
        endif()
    endif()
    set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
endif()
