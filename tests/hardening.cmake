# cmake -DPROGRAM=FILE -DFORTIFY=ON|OFF -P hardening.cmake: the built
# program carries the hardening that the build promises, as Debian's own
# hardening-check reads it from the binary: a position-independent
# executable, the stack protector, relocations read-only and bound at
# start-up, and (FORTIFY: an optimised build) fortified calls.  Without
# hardening-check, a skip ("SKIP: hardening (REASON)").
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
