# cmake -DPROGRAM=FILE -DFORTIFY=ON|OFF [-DREADELF=FILE -DOBJECTS=FILES
#       -DCONTROL_FLOW=NOTE] [-DCOMPILE_COMMANDS=FILE -DSOURCE=FILE
#       -DCOMPILE_FLAGS=FLAGS] -P hardening.cmake
# The built program carries the hardening that the build promises.  As
# Debian's own hardening-check reads it from the binary: a position-
# independent executable, the stack protector, relocations read-only and
# bound at start-up, and (FORTIFY: an optimised build) fortified calls.
# As readelf reads the program's objects: control-flow protection, the
# NOTE that each object must carry.  As SOURCE's compile line says, in
# COMPILE_COMMANDS (compile_commands.json, which every generator for
# these systems writes): what no binary shows (stack-clash protection).  Those two
# come first; then, without hardening-check, a skip ("SKIP: hardening
# (REASON)").
if(CONTROL_FLOW)
    if(NOT READELF)
        message(FATAL_ERROR "no readelf to read the objects' notes")
    endif()
    foreach(object IN LISTS OBJECTS)
        execute_process(COMMAND "${READELF}" -n "${object}"
            OUTPUT_VARIABLE notes RESULT_VARIABLE failed)
        if(failed OR NOT notes MATCHES "${CONTROL_FLOW}")
            message(FATAL_ERROR "${object} lacks \"${CONTROL_FLOW}\":\n${notes}")
        endif()
    endforeach()
    message(STATUS "hardened: ${CONTROL_FLOW}")
endif()

if(COMPILE_FLAGS)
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
    foreach(flag IN LISTS COMPILE_FLAGS)
        if(NOT " ${line} " MATCHES " ${flag} ")
            message(FATAL_ERROR "the compile line lacks ${flag}: ${line}")
        endif()
    endforeach()
    message(STATUS "hardened: ${COMPILE_FLAGS} on the compile line")
endif()

find_program(HARDENING_CHECK hardening-check)
if(NOT HARDENING_CHECK)
    message("SKIP: hardening (hardening-check is not installed: Debian's devscripts)")
    return()
endif()
execute_process(COMMAND "${HARDENING_CHECK}" "${PROGRAM}"
    OUTPUT_VARIABLE report ERROR_VARIABLE report)
set(wanted "Position Independent Executable" "Stack protected"
    "Read-only relocations" "Immediate binding")
if(FORTIFY)
    list(APPEND wanted "Fortify Source functions")
endif()
foreach(property IN LISTS wanted)
    if(NOT report MATCHES "${property}: yes")
        message(FATAL_ERROR "${PROGRAM} lacks ${property}:\n${report}")
    endif()
endforeach()
message(STATUS "hardened: ${wanted}")
