# cmake -DNAME=... -DLOCALE=ru_RU -DEMULATOR=wine -DRUNNER=cli_test.exe
#       [-DRUNNER_OPTIONS=...] -DPROGRAM=codexplain.exe
#       -DLOOK_UP=status_text_test.exe -DWORK=folder -P language.cmake
# The Windows build under Wine in another language, whose ANSI code page
# is not UTF-8 (cp1251, cp1252, cp932), on the Linux host of a cross build.
# The locale LOCALE.UTF-8 is made privately (localedef into a folder that
# LOCPATH names); then the black-box table runs, its consoles included,
# with APR's texts taken from APR in the same language, and the look-up of
# a text cut to every size.  What this machine cannot do is a skip,
# printed as "SKIP: NAME (REASON)" for ctest's SKIP_REGULAR_EXPRESSION.
macro(skip reason)
    message("SKIP: ${NAME} (${reason})")
    return()
endmacro()

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status
        OUTPUT_VARIABLE out ERROR_VARIABLE err)
    set(status "${status}" PARENT_SCOPE)
    set(out "${out}" PARENT_SCOPE)
    set(err "${err}" PARENT_SCOPE)
endfunction()

if(NAME STREQUAL "")
    message(FATAL_ERROR "language.cmake: NAME is not set")
endif()
find_program(LOCALEDEF localedef)
if(NOT LOCALEDEF)
    skip("localedef is not installed")
elseif(NOT EXISTS "/usr/share/i18n/locales/${LOCALE}")
    skip("no locale data for ${LOCALE}: Debian's locales package")
endif()

include("${CMAKE_CURRENT_LIST_DIR}/scratch.cmake")
scratch_folder(WORK "${WORK}")
file(MAKE_DIRECTORY "${WORK}/locales")
run("${LOCALEDEF}" -i "${LOCALE}" -f UTF-8 "${WORK}/locales/${LOCALE}.UTF-8")
if(NOT EXISTS "${WORK}/locales/${LOCALE}.UTF-8")
    message(FATAL_ERROR "localedef made no ${LOCALE}.UTF-8 (${status}):\n${out}${err}")
endif()
set(ENV{LOCPATH} "${WORK}/locales")
set(ENV{LC_ALL} "${LOCALE}.UTF-8")

# APR's text for 720005 (access denied), which Wine has in every language,
# must not be English, or the locale did not take.
run(${EMULATOR} "${RUNNER}" --text 720005)
string(REGEX REPLACE "\r?\n$" "" text "${out}")
if(NOT status EQUAL 0 OR NOT text MATCHES "[^ -~]")
    message(FATAL_ERROR "Wine gave no ${LOCALE} text for 720005 (${status}): \"${text}\"${err}")
endif()
message(STATUS "720005 under ${LOCALE}: ${text}")

# Every case, but for the sweep of characters (the tool reads its argument
# in the C locale, whatever the system's).
run(${EMULATOR} "${RUNNER}" ${RUNNER_OPTIONS} "${PROGRAM}" "!bytes")
message("${out}")
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the black-box table failed under ${LOCALE} (${status})\n${err}")
endif()
run(${EMULATOR} "${LOOK_UP}")
message("${out}")
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the look-up failed under ${LOCALE} (${status})\n${err}")
endif()
file(REMOVE_RECURSE "${WORK}")
