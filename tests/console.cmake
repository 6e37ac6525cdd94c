# cmake -DNAME=... -DLOCALE=ru_RU -DEMULATOR=wine -DRUNNER=cli_test.exe
#       -DPROGRAM=codexplain.exe -DWORK=folder -P console.cmake
# The Windows build under Wine in another language, on the Linux host of a
# cross build: the locale LOCALE.UTF-8 is made privately (localedef into a
# folder that LOCPATH names), then
#   redirected: the black-box table, whose texts the runner takes from
#               APR in the same locale, byte for byte;
#   on a console (a pty from script(1)): the report and the usage line show
#               the letters of APR's text and of the program's name.
# Wine draws runs of blanks on a terminal as cursor moves, so a console is
# compared by its letters.  What this machine cannot do is a skip, printed
# as "SKIP: NAME (REASON)" for ctest's SKIP_REGULAR_EXPRESSION.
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

# A shell word, for script -c.
function(shell_quote out text)
    string(REPLACE "'" "'\\''" text "${text}")
    set(${out} "'${text}'" PARENT_SCOPE)
endfunction()

# What a terminal shows, as letters: no escape sequences, no line ends,
# no blanks.
function(letters out text)
    string(ASCII 27 esc)
    string(REGEX REPLACE "${esc}\\[[0-9;?]*[@-~]" "" text "${text}")
    string(REGEX REPLACE "[ \r\n]" "" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

if(NAME STREQUAL "")
    message(FATAL_ERROR "console.cmake: NAME is not set")
endif()
find_program(LOCALEDEF localedef)
find_program(SCRIPT script)
if(NOT LOCALEDEF)
    skip("localedef is not installed")
elseif(NOT EXISTS "/usr/share/i18n/locales/${LOCALE}")
    skip("no locale data for ${LOCALE}: Debian's locales package")
elseif(NOT SCRIPT)
    skip("script(1) is not installed: util-linux")
endif()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/locales")
run("${LOCALEDEF}" -i "${LOCALE}" -f UTF-8 "${WORK}/locales/${LOCALE}.UTF-8")
if(NOT EXISTS "${WORK}/locales/${LOCALE}.UTF-8")
    message(FATAL_ERROR "localedef made no ${LOCALE}.UTF-8 (${status}):\n${out}${err}")
endif()
set(ENV{LOCPATH} "${WORK}/locales")
set(ENV{LC_ALL} "${LOCALE}.UTF-8")
# Wine 10 on a terminal complains of a missing XDG_RUNTIME_DIR, on the
# terminal: give it a private one.
file(MAKE_DIRECTORY "${WORK}/runtime")
file(CHMOD "${WORK}/runtime" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(ENV{XDG_RUNTIME_DIR} "${WORK}/runtime")

# The oracle: APR's text for 720005 (access denied), which Wine has in
# every language; it must not be English, or the locale did not take.
set(code 720005)
run(${EMULATOR} "${RUNNER}" --text ${code})
string(REGEX REPLACE "\r?\n$" "" text "${out}")
if(NOT status EQUAL 0 OR NOT text MATCHES "[^ -~]")
    message(FATAL_ERROR "Wine gave no ${LOCALE} text for ${code} (${status}): \"${text}\"${err}")
endif()

# Redirected: every case, byte for byte, but for the sweep of characters
# (the tool reads its argument in the C locale, whatever the system's).
run(${EMULATOR} "${RUNNER}" "${PROGRAM}" "!bytes")
message("${out}")
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the black-box table failed under ${LOCALE} (${status})${err}")
endif()

# On a console: the report.
list(TRANSFORM EMULATOR PREPEND "'" OUTPUT_VARIABLE emulator)
list(TRANSFORM emulator APPEND "'")
list(JOIN emulator " " emulator)
# A terminal wide enough for any line: Wine 10 draws a line that wraps
# twice over.  (No semicolon: run() would split the command there.)
set(wide "stty cols 4000 rows 50 &&")
shell_quote(program "${PROGRAM}")
run("${SCRIPT}" -qec "${wide} ${emulator} ${program} ${code}" /dev/null)
letters(got "${out}")
letters(want "${code}: ${text}")
if(NOT status EQUAL 0 OR NOT got STREQUAL want)
    message(FATAL_ERROR "on a console the report showed (${status}):\n  \"${got}\"\nnot\n  \"${want}\"")
endif()
message(STATUS "console report under ${LOCALE}: ${code}: ${text}")

# On a console: the usage line, the program in a folder whose name is not
# ASCII (as APR gives it, UTF-8).
set(dir "${WORK}/bin-ü λ")
file(MAKE_DIRECTORY "${dir}")
get_filename_component(bin "${PROGRAM}" DIRECTORY)
file(GLOB dlls "${bin}/*.dll")
file(COPY "${PROGRAM}" ${dlls} DESTINATION "${dir}")
get_filename_component(exe "${PROGRAM}" NAME)
shell_quote(program "${dir}/${exe}")
run("${SCRIPT}" -qec "${wide} ${emulator} ${program}" /dev/null)
# Wine names a Unix path on its Z: drive.
string(REPLACE "/" "\\" windows_name "Z:${dir}/${exe}")
letters(got "${out}")
letters(want "Usage: ${windows_name} apr-error-code")
if(NOT status EQUAL 1 OR NOT got STREQUAL want)
    message(FATAL_ERROR "on a console the usage line showed (${status}):\n  \"${got}\"\nnot\n  \"${want}\"")
endif()
message(STATUS "console usage line under ${LOCALE}: as expected")
file(REMOVE_RECURSE "${WORK}")
