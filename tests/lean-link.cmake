# cmake -DOBJDUMP=... -DPROGRAM=... -DNEEDED=regex;... [-DNEEDED_FILE=name]
#       [-DMAY_NEED=regex] -P lean-link.cmake
# cmake -DOBJDUMP=... -DPROGRAM=file;... -DFORBIDDEN=regex -P lean-link.cmake
# The libraries that PROGRAM itself loads (ELF NEEDED, or the DLLs that a
# PE imports) are exactly one match each of NEEDED and NEEDED_FILE (a
# file name as it stands: APR's DLL, as the build found it), in any order, and
# any matches of MAY_NEED (parts of the C library on some systems), with
# case ignored (Windows' DLL names have no case).  With FORBIDDEN: no file
# of PROGRAM loads a library that matches it.

# loaded(FILE): the libraries that FILE loads, lower case, into `loaded`.
function(loaded file)
    execute_process(COMMAND "${OBJDUMP}" -p "${file}"
        RESULT_VARIABLE status OUTPUT_VARIABLE headers ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${OBJDUMP} -p ${file} failed (${status}): ${err}")
    endif()
    string(REGEX MATCHALL "(NEEDED +|DLL Name: )[^\n]+" lines "${headers}")
    set(libraries "")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^(NEEDED +|DLL Name: )" "" library "${line}")
        string(STRIP "${library}" library)
        string(TOLOWER "${library}" library)
        list(APPEND libraries "${library}")
    endforeach()
    if(NOT libraries)
        message(FATAL_ERROR "${OBJDUMP} -p ${file} names no library that it loads")
    endif()
    set(loaded "${libraries}" PARENT_SCOPE)
endfunction()

if(DEFINED FORBIDDEN)
    set(problems "")
    foreach(file IN LISTS PROGRAM)
        loaded("${file}")
        list(FILTER loaded INCLUDE REGEX "^(${FORBIDDEN})$")
        if(loaded)
            list(APPEND problems "${file} loads ${loaded}")
        endif()
    endforeach()
    if(problems)
        list(JOIN problems "; " problems)
        message(FATAL_ERROR "${problems}")
    endif()
    message(STATUS "none of ${PROGRAM} loads what it must not")
    return()
endif()

loaded("${PROGRAM}")

if(NEEDED_FILE)
    string(REGEX REPLACE "([][.+*?()^$|\\])" "\\\\\\1" file "${NEEDED_FILE}")
    list(APPEND NEEDED "${file}")
endif()
set(problems "")
foreach(want IN LISTS NEEDED)
    string(TOLOWER "${want}" want)
    set(matches "${loaded}")
    list(FILTER matches INCLUDE REGEX "^${want}$")
    list(LENGTH matches n)
    if(NOT n EQUAL 1)
        list(APPEND problems "${n} libraries match ${want}")
    endif()
    list(FILTER loaded EXCLUDE REGEX "^${want}$")
endforeach()
if(DEFINED MAY_NEED)
    list(FILTER loaded EXCLUDE REGEX "^${MAY_NEED}$")
endif()
if(loaded)
    list(APPEND problems "it loads more: ${loaded}")
endif()
if(problems)
    list(JOIN problems "; " problems)
    message(FATAL_ERROR "${PROGRAM}: ${problems}")
endif()
message(STATUS "${PROGRAM} loads only what it must")
