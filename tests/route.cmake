# cmake -DPROGRAM=codexplain.exe -DSOURCE=src/codexplain.cpp -DAPR_DLL=path
#       -DOBJDUMP=... -DRUNTIME=msvcrt|ucrt|msvc
#       -DBUILD_TYPE=Release -DPACKAGE=ZIP -DSOURCE_DIR=... -DBUILD_DIR=...
#       -P route.cmake
# A Windows route's own word for what it ships (its preset's
# CODEXPLAIN_ROUTE_*), held to what this build made, never read back from
# the build itself:
#   BUILD_TYPE  Release: the program carries no debug information of its
#               own (its DWARF, which names its SOURCE's path; a debug
#               directory, which names a PDB) and needs no debug C runtime;
#   RUNTIME     the C runtime that the program imports: msvcrt.dll; the
#               Universal C Runtime alone (api-ms-win-crt-*, ucrtbase.dll);
#               or that and Visual C++'s (vcruntime140.dll); beside the
#               UCRT, APR's DLL imports no msvcrt.dll either;
#   PACKAGE     the generator of this build's package: CPack's
#               configuration and the package preset of CMakePresets.json
#               for this build folder's configure preset (build-NAME).
cmake_policy(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/pe.cmake")
set(problems "")

# imports(FILE): the DLLs that FILE imports, lower case, in `dlls`.
function(imports file)
    execute_process(COMMAND "${OBJDUMP}" -p "${file}" RESULT_VARIABLE status
        OUTPUT_VARIABLE dump)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${OBJDUMP} -p ${file} failed (${status})")
    endif()
    string(TOLOWER "${dump}" dump)
    string(REGEX MATCHALL "dll name: [^\r\n]+" names "${dump}")
    list(TRANSFORM names REPLACE "^dll name: " "")
    set(dlls "${names}" PARENT_SCOPE)
endfunction()

imports("${PROGRAM}")
set(program_dlls "${dlls}")
list(JOIN program_dlls " " named)

if(BUILD_TYPE STREQUAL "Release")
    # (The C runtime's own objects bring debug sections to a MinGW program
    # whatever its build type: the program's own debug information is
    # what names its source file's path.)
    file(READ "${PROGRAM}" bytes HEX)
    string(HEX "${SOURCE}" source_hex)
    string(FIND "${bytes}" "${source_hex}" at)
    math(EXPR odd "${at} % 2")
    pe_debug_directory("${PROGRAM}" debug_size)
    if(NOT at EQUAL -1 AND odd EQUAL 0)
        list(APPEND problems "the route ships a Release build, but the program carries debug information of its own (it names ${SOURCE})")
    endif()
    if(NOT debug_size EQUAL 0)
        list(APPEND problems "the route ships a Release build, but the program has a debug directory (${debug_size} bytes)")
    endif()
    if(program_dlls MATCHES "(ucrtbased|vcruntime140d|msvcp140d)[.]dll")
        list(APPEND problems "the route ships a Release build, but the program imports a debug C runtime: ${named}")
    endif()
elseif(NOT BUILD_TYPE STREQUAL "")
    list(APPEND problems "the test knows no build type ${BUILD_TYPE}")
endif()

set(ucrt "api-ms-win-crt-[a-z]+-l1-1-0[.]dll|ucrtbase[.]dll")
if(RUNTIME STREQUAL "msvcrt")
    if(NOT "msvcrt.dll" IN_LIST program_dlls OR program_dlls MATCHES "${ucrt}|vcruntime")
        list(APPEND problems "the route ships msvcrt.dll's program, but it imports ${named}")
    endif()
elseif(RUNTIME MATCHES "^(ucrt|msvc)$")
    if(NOT program_dlls MATCHES "${ucrt}" OR "msvcrt.dll" IN_LIST program_dlls)
        list(APPEND problems "the route ships the Universal C Runtime's program, but it imports ${named}")
    endif()
    if(RUNTIME STREQUAL "msvc" AND NOT "vcruntime140.dll" IN_LIST program_dlls)
        list(APPEND problems "the route ships Visual C++'s program, but it imports no vcruntime140.dll: ${named}")
    elseif(RUNTIME STREQUAL "ucrt" AND program_dlls MATCHES "vcruntime")
        list(APPEND problems "the route ships the UCRT alone, but the program imports ${named}")
    endif()
    imports("${APR_DLL}")
    if("msvcrt.dll" IN_LIST dlls)
        list(APPEND problems "the route ships the Universal C Runtime, but APR's DLL imports msvcrt.dll")
    endif()
else()
    list(APPEND problems "the test knows no runtime ${RUNTIME}")
endif()

include("${BUILD_DIR}/CPackConfig.cmake")
if(NOT CPACK_GENERATOR STREQUAL PACKAGE)
    list(APPEND problems "the route ships ${PACKAGE}, but CPack makes ${CPACK_GENERATOR}")
endif()
# The package preset of this folder's configure preset, its generators
# its own or inherited.
get_filename_component(folder "${BUILD_DIR}" NAME)
string(REGEX REPLACE "^build-" "" preset "${folder}")
file(READ "${SOURCE_DIR}/CMakePresets.json" presets)
string(JSON count ERROR_VARIABLE none LENGTH "${presets}" packagePresets)
if(none)
    set(count 0)
endif()
set(generators "")
set(found "")
if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
        string(JSON configure ERROR_VARIABLE none GET "${presets}" packagePresets ${i} configurePreset)
        string(JSON name GET "${presets}" packagePresets ${i} name)
        set(inherits_${name} "")
        string(JSON parent ERROR_VARIABLE none GET "${presets}" packagePresets ${i} inherits)
        if(NOT none)
            set(inherits_${name} "${parent}")
        endif()
        set(generators_${name} "")
        string(JSON list ERROR_VARIABLE none GET "${presets}" packagePresets ${i} generators)
        if(NOT none)
            string(JSON n LENGTH "${list}")
            math(EXPR n "${n} - 1")
            foreach(g RANGE ${n})
                string(JSON generator GET "${list}" ${g})
                list(APPEND generators_${name} "${generator}")
            endforeach()
        endif()
        if(configure STREQUAL preset)
            set(found "${name}")
        endif()
    endforeach()
endif()
if(found)
    set(name "${found}")
    while(NOT generators_${name} AND inherits_${name})
        set(name "${inherits_${name}}")
    endwhile()
    if(NOT generators_${name} STREQUAL PACKAGE)
        list(APPEND problems "the route ships ${PACKAGE}, but its package preset ${found} makes \"${generators_${name}}\"")
    endif()
endif()

if(problems)
    list(JOIN problems "\n" problems)
    message(FATAL_ERROR "${problems}")
endif()
message(STATUS "${BUILD_TYPE}, ${RUNTIME}, ${PACKAGE} (package preset: ${found}): as the route says")
