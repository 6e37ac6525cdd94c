# The manual page, stamped with the project's version and the date of the
# newest doc/changelog entry (its trailer: " -- NAME <MAIL>  Tue, 22 Dec
# 2026 00:00:00 +0000"), so that a release changes the date in one place.
file(STRINGS doc/changelog codexplain_trailer REGEX "^ -- .*>  " LIMIT_COUNT 1)
if(NOT codexplain_trailer MATCHES
        ">  [A-Za-z]+, ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    message(FATAL_ERROR "doc/changelog: no date in the newest entry's trailer")
endif()
set(codexplain_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND codexplain_months "${CMAKE_MATCH_2}" codexplain_month)
if(codexplain_month EQUAL -1)
    message(FATAL_ERROR "doc/changelog: no month ${CMAKE_MATCH_2}")
endif()
math(EXPR codexplain_month "${codexplain_month} + 1")
string(LENGTH "${CMAKE_MATCH_1}" codexplain_day_length)
set(codexplain_day "${CMAKE_MATCH_1}")
if(codexplain_day_length EQUAL 1)
    set(codexplain_day "0${codexplain_day}")
endif()
if(codexplain_month LESS 10)
    set(codexplain_month "0${codexplain_month}")
endif()
set(CODEXPLAIN_DATE "${CMAKE_MATCH_3}-${codexplain_month}-${codexplain_day}")
configure_file(doc/codexplain.1.in "${PROJECT_BINARY_DIR}/codexplain.1" @ONLY)

# Windows has no man command: there the manual goes as HTML beside the
# program, rendered by mandoc (Debian's package mandoc) where the build
# finds it.
set(CODEXPLAIN_MANUAL_HTML "")
if(WIN32)
    find_program(CODEXPLAIN_MANDOC mandoc)
    if(CODEXPLAIN_MANDOC)
        execute_process(
            COMMAND "${CODEXPLAIN_MANDOC}" -Thtml "${PROJECT_BINARY_DIR}/codexplain.1"
            OUTPUT_FILE "${PROJECT_BINARY_DIR}/codexplain.html"
            RESULT_VARIABLE codexplain_mandoc_failed)
        if(codexplain_mandoc_failed)
            message(FATAL_ERROR "mandoc could not render the manual (${codexplain_mandoc_failed})")
        endif()
        set(CODEXPLAIN_MANUAL_HTML "${PROJECT_BINARY_DIR}/codexplain.html")
    else()
        message(WARNING "mandoc was not found: the install and the zip carry no manual (codexplain.html). Install mandoc and configure again.")
    endif()
endif()
