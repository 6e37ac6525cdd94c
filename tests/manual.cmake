# cmake -DPAGE=FILE -DWINDOWS=0|1 -P manual.cmake: the manual page renders
# without a warning from man (Unix; Windows has no man) and from mandoc's
# lint (where mandoc is installed: a Windows build renders its HTML with
# it), and it is this tool's page, with its sections in order.  With neither, a
# skip ("SKIP: manual (REASON)", for ctest's SKIP_REGULAR_EXPRESSION).
# man runs in the C locale, whatever the caller's: a LANG that names a
# locale this machine lacks would stop it.
find_program(MANDOC mandoc)
if(NOT WINDOWS)
    find_program(MAN man)
endif()
if(NOT MAN AND NOT MANDOC)
    message("SKIP: manual (neither man nor mandoc is installed: Debian's man-db, mandoc)")
    return()
endif()
if(MANDOC)
    execute_process(COMMAND "${MANDOC}" -Tlint "${PAGE}"
        RESULT_VARIABLE status OUTPUT_VARIABLE warnings ERROR_VARIABLE warnings)
    if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
        message(FATAL_ERROR "mandoc -Tlint exited ${status} and reported:\n${warnings}")
    endif()
endif()
set(render "${MANDOC}" -Tascii)
if(MAN)
    set(render "${CMAKE_COMMAND}" -E env LC_ALL=C LANGUAGE= MANWIDTH=80
        "${MAN}" --warnings -l)
endif()
execute_process(COMMAND ${render} "${PAGE}"
    RESULT_VARIABLE status OUTPUT_VARIABLE page ERROR_VARIABLE warnings)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "${render} exited ${status} and reported:\n${warnings}")
endif()
# (mandoc makes bold and underline by overstriking: a character, a
# backspace, and the character shown.)
string(ASCII 8 backspace)
string(REGEX REPLACE ".${backspace}" "" page "${page}")
# The sections that it has of mdoc(7)'s, in mdoc(7)'s order.
set(after -1)
foreach(section NAME SYNOPSIS DESCRIPTION ENVIRONMENT "EXIT STATUS" EXAMPLES
        "SEE ALSO" CAVEATS)
    string(FIND "${page}" "\n${section}\n" at)
    if(at LESS_EQUAL after)
        message(FATAL_ERROR "no section ${section} after ${previous} in:\n${page}")
    endif()
    set(after ${at})
    set(previous "${section}")
endforeach()
message(STATUS "renders cleanly")
