# cmake -DPROGRAM=FILE -DOBJECTS=FILES -DREADELF=FILE -DCOMPILER=FILE
#       -DPROCESSOR=NAME -DBUILD_TYPE=TYPE -DGIVEN=FLAGS
#       -DCOMPILE_COMMANDS=FILE -DSOURCE=FILE -P hardening.cmake
# The built program carries the hardening that the build promises: what
# Debian 13 gives every package, where the compiler takes it, and where the
# packager's own flags (GIVEN: CMAKE_CXX_FLAGS and those of the build type)
# choose nothing else.  What is expected is this file's own rule, not the
# build's: for each flag below, the last of its kind on SOURCE's compile
# line (COMPILE_COMMANDS) must be the packager's, where they gave one, else
# the build's, where COMPILER takes it.  Then, where the effective flag is
# the build's: readelf -n reads control flow from each of the OBJECTS
# (the start files of Debian 12 and 13 carry no note, so the link drops
# it), and Debian's hardening-check reads PIE, relro, bindnow, the stack
# protector and (an optimised build) fortified calls from PROGRAM; without
# hardening-check that part is a skip ("SKIP: hardening (REASON)").

cmake_policy(VERSION 3.25)

# The compile line.
if(NOT EXISTS "${COMPILE_COMMANDS}")
    message(FATAL_ERROR "no ${COMPILE_COMMANDS}, to read the compile line from")
endif()
file(READ "${COMPILE_COMMANDS}" commands)
string(JSON count LENGTH "${commands}")
set(line "")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
    string(JSON file GET "${commands}" ${i} file)
    if(file STREQUAL SOURCE)
        string(JSON line GET "${commands}" ${i} command)
    endif()
endforeach()
if(NOT line)
    message(FATAL_ERROR "${COMPILE_COMMANDS} has no compile line for ${SOURCE}")
endif()
separate_arguments(line UNIX_COMMAND "${line}")
separate_arguments(given UNIX_COMMAND "${GIVEN}")

# takes(FLAG): whether COMPILER compiles with FLAG, warnings as errors (in
# a folder of this run's own).
include("${CMAKE_CURRENT_LIST_DIR}/scratch.cmake")
scratch_folder(probe_dir "${CMAKE_CURRENT_BINARY_DIR}/hardening-probe")
file(WRITE "${probe_dir}/probe.cpp" "int main() {}\n")
function(takes flag)
    execute_process(COMMAND "${COMPILER}" -Werror ${flag} -c
            "${probe_dir}/probe.cpp" -o "${probe_dir}/probe.o"
        RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET)
    file(REMOVE "${probe_dir}/probe.o")
    set(takes_it TRUE PARENT_SCOPE)
    if(failed)
        set(takes_it FALSE PARENT_SCOPE)
    endif()
endfunction()

# last(PATTERN WORDS...): the last of WORDS that matches PATTERN, in
# last_one (empty: none).
function(last pattern)
    set(found "")
    foreach(word IN LISTS ARGN)
        if(word MATCHES "^${pattern}$")
            set(found "${word}")
        endif()
    endforeach()
    set(last_one "${found}" PARENT_SCOPE)
endfunction()

# Each property: the build's flag, and the pattern of every flag of its
# kind.  The processor's own control flow: x86's, or arm64's.
set(properties
    "stack-protector|-fstack-protector-strong|-f(no-)?stack-protector(-[a-z]+)?"
    "stack-clash|-fstack-clash-protection|-f(no-)?stack-clash-protection")
set(control_flow_note "")
if(PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i[3-6]86|x86)$")
    list(APPEND properties "control-flow|-fcf-protection|-f(no-)?cf-protection(=[a-z]+)?")
    set(control_flow_note "x86 feature: IBT, SHSTK")
elseif(PROCESSOR MATCHES "^(aarch64|arm64|ARM64)$")
    list(APPEND properties "control-flow|-mbranch-protection=standard|-mbranch-protection=[a-z+-]+")
    set(control_flow_note "AArch64 feature: BTI, PAC")
endif()

set(builds "") # the properties whose effective flag is the build's
foreach(property IN LISTS properties)
    string(REPLACE "|" ";" property "${property}")
    list(GET property 0 name)
    list(GET property 1 flag)
    list(GET property 2 pattern)
    last("${pattern}" ${given})
    set(want "${last_one}")
    if(want STREQUAL "")
        takes("${flag}")
        if(takes_it)
            set(want "${flag}")
            list(APPEND builds "${name}")
        endif()
    endif()
    last("${pattern}" ${line})
    if(NOT last_one STREQUAL want)
        message(FATAL_ERROR "the compile line's last ${name} flag is \"${last_one}\", not \"${want}\" (${want}: the packager's where given, else the build's):\n${line}")
    endif()
    if(want)
        message(STATUS "hardened: ${want} on the compile line")
    endif()
endforeach()
file(REMOVE_RECURSE "${probe_dir}")

if(control_flow_note AND "control-flow" IN_LIST builds)
    foreach(object IN LISTS OBJECTS)
        execute_process(COMMAND "${READELF}" -n "${object}"
            OUTPUT_VARIABLE notes RESULT_VARIABLE failed)
        if(failed OR NOT notes MATCHES "${control_flow_note}")
            message(FATAL_ERROR "${object} lacks \"${control_flow_note}\":\n${notes}")
        endif()
    endforeach()
    message(STATUS "hardened: ${control_flow_note}")
endif()

find_program(HARDENING_CHECK hardening-check)
if(NOT HARDENING_CHECK)
    message("SKIP: hardening (hardening-check is not installed: Debian's devscripts)")
    return()
endif()
execute_process(COMMAND "${HARDENING_CHECK}" "${PROGRAM}"
    OUTPUT_VARIABLE report ERROR_VARIABLE report)
set(wanted "Position Independent Executable" "Read-only relocations"
    "Immediate binding")
if("stack-protector" IN_LIST builds)
    list(APPEND wanted "Stack protected")
endif()
# Fortified calls need an optimised build; a packager's _FORTIFY_SOURCE
# is theirs.
if(NOT BUILD_TYPE STREQUAL "Debug" AND NOT GIVEN MATCHES "_FORTIFY_SOURCE")
    list(APPEND wanted "Fortify Source functions")
endif()
foreach(property IN LISTS wanted)
    if(NOT report MATCHES "${property}: yes")
        message(FATAL_ERROR "${PROGRAM} lacks ${property}:\n${report}")
    endif()
endforeach()
message(STATUS "hardened: ${wanted}")
