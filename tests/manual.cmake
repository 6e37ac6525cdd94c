# cmake -DPAGE=FILE -P manual.cmake: the manual page renders without a
# warning, and it is this tool's page, with its sections.  Without man, a
# skip ("SKIP: manual (REASON)", for ctest's SKIP_REGULAR_EXPRESSION).
# man runs in the C locale, whatever the caller's: a LANG that names a
# locale this machine lacks would stop it.
find_program(MAN man)
if(NOT MAN)
    message("SKIP: manual (man is not installed: Debian's man-db)")
    return()
endif()
execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env LC_ALL=C LANGUAGE= MANWIDTH=80
        "${MAN}" --warnings -l "${PAGE}"
    RESULT_VARIABLE status OUTPUT_VARIABLE page ERROR_VARIABLE warnings)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "man exited ${status} and reported:\n${warnings}")
endif()
foreach(section NAME SYNOPSIS DESCRIPTION "EXIT STATUS" EXAMPLES "SEE ALSO")
    string(FIND "${page}" "\n${section}\n" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "no section ${section} in:\n${page}")
    endif()
endforeach()
message(STATUS "renders cleanly")
