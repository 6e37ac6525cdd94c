# cmake -DBUILD_DIR=... -DRUNNER=... [-DEMULATOR=...] [-DPROGRAM_OPTIONS=...]
#       -DWINDOWS=0|1 [-DAPR_DLL=name] [-DVERSION=...] [-DOBJDUMP=path]
#       [-DRUNTIME=msvcrt|ucrt|msvc]
#       [-DCOMPILER=frontend] [-DMANDOC=path -DPAGE=codexplain.1]
#       -P install.cmake
# (EMULATOR runs the runner; PROGRAM_OPTIONS are the runner's own, such
# as --with EMULATOR -- for the program.)
# What an install of BUILD_DIR holds, and that the installed program runs
# from there, checked by the black-box runner on its literal case.
#   Unix:    cmake --install into an empty prefix: bin/, the manual page,
#            README and licence under share/doc/codexplain.
#   Windows: the zip that cpack makes, unpacked into an empty folder: one
#            folder named as the zip, holding codexplain.exe, APR's DLL
#            (APR_DLL), the zip's own README.txt, LICENSE.txt, APR's
#            licence and notice (APR-LICENSE.txt, APR-NOTICE.txt, APR's
#            own, as their words show) and, where the build machine has
#            mandoc (MANDOC), the manual as codexplain.html side by side,
#            as mandoc renders PAGE; the program and APR's DLL stripped (no
#            symbol table, no debug sections), where OBJDUMP reads them.
#            The zip is named for the processor of the program's COFF
#            header and the C runtime that it imports, as OBJDUMP reads it
#            (without one, an MSVC COMPILER stands for Visual C++'s):
#            codexplain-VERSION-windows-x64 or -windows-arm64, then -msvc
#            for Visual C++'s (vcruntime140.dll), else -ucrt for the
#            Universal C Runtime alone, which must be the RUNTIME that the
#            route says it ships; and a program that needs Visual C++'s
#            runtime has its DLLs beside it or VC-RUNTIME.txt, the note of
#            what to install.
cmake_policy(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/scratch.cmake")
scratch_folder(work "${BUILD_DIR}/install-test")

function(run what)
    execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${work}"
        RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${what} failed (${status}):\n${log}")
    endif()
endfunction()

if(WINDOWS)
    run(cpack "${CMAKE_CPACK_COMMAND}" --config "${BUILD_DIR}/CPackConfig.cmake"
        -G ZIP -B "${work}/pkg")
    file(GLOB zip "${work}/pkg/*.zip")
    file(ARCHIVE_EXTRACT INPUT "${zip}" DESTINATION "${work}/root")
    get_filename_component(top "${zip}" NAME_WLE)
    set(program "${work}/root/${top}/codexplain.exe")
    # The processor, from the program's COFF header.
    include("${CMAKE_CURRENT_LIST_DIR}/pe.cmake")
    pe_arch("${program}" arch)
    if(NOT top MATCHES "^codexplain-${VERSION}-windows-${arch}(-|$)")
        message(FATAL_ERROR "the zip is ${top}.zip, but its program is for ${arch}: codexplain-${VERSION}-windows-${arch}...")
    endif()
    # The runtime, from what the program imports.
    if(OBJDUMP)
        execute_process(COMMAND "${OBJDUMP}" -p "${program}"
            OUTPUT_VARIABLE imports RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "${OBJDUMP} -p ${program} failed (${status})")
        endif()
        string(TOLOWER "${imports}" imports)
        set(visual_cxx_runtime FALSE)
        if(imports MATCHES "dll name: vcruntime140[.]dll")
            set(visual_cxx_runtime TRUE)
            set(runtime -msvc)
        elseif(imports MATCHES "dll name: (api-ms-win-crt-|ucrtbase[.]dll)")
            set(runtime -ucrt)
        elseif(imports MATCHES "dll name: msvcrt[.]dll")
            set(runtime "")
        else()
            message(FATAL_ERROR "${program} imports no C runtime that the test knows:\n${imports}")
        endif()
    elseif(COMPILER STREQUAL "MSVC")
        set(visual_cxx_runtime TRUE)
        set(runtime -msvc)
    else()
        message(FATAL_ERROR "no objdump to read the program's C runtime from, and no MSVC")
    endif()
    # The route's own word for its runtime, where it gives one.
    if(RUNTIME)
        set(stated "")
        if(RUNTIME STREQUAL "ucrt")
            set(stated -ucrt)
        elseif(RUNTIME STREQUAL "msvc")
            set(stated -msvc)
        endif()
        if(NOT runtime STREQUAL stated)
            message(FATAL_ERROR "the route ships the ${RUNTIME} runtime (codexplain-${VERSION}-windows-${arch}${stated}.zip), but its program imports another")
        endif()
    endif()
    if(NOT top STREQUAL "codexplain-${VERSION}-windows-${arch}${runtime}")
        message(FATAL_ERROR "the zip is ${top}.zip, but its program's processor and C runtime make it codexplain-${VERSION}-windows-${arch}${runtime}.zip")
    endif()
    set(expected README.txt LICENSE.txt APR-LICENSE.txt APR-NOTICE.txt
        codexplain.exe "${APR_DLL}")
    if(MANDOC)
        list(APPEND expected codexplain.html)
    endif()
    list(TRANSFORM expected PREPEND "${top}/")
    # Visual C++'s runtime, by whatever DLLs its redistributable gives, or
    # the note: the one or the other.
    if(visual_cxx_runtime)
        if(NOT EXISTS "${work}/root/${top}/vcruntime140.dll"
                AND NOT EXISTS "${work}/root/${top}/VC-RUNTIME.txt")
            message(FATAL_ERROR "the program needs Visual C++'s runtime, but the zip holds neither vcruntime140.dll nor VC-RUNTIME.txt")
        endif()
        file(GLOB dlls RELATIVE "${work}/root" "${work}/root/${top}/*.dll")
        list(FILTER dlls INCLUDE REGEX "/(msvcp|vcruntime|concrt|vccorlib)[0-9a-z_]*[.]dll$")
        list(APPEND expected ${dlls})
        if(EXISTS "${work}/root/${top}/VC-RUNTIME.txt")
            list(APPEND expected "${top}/VC-RUNTIME.txt")
        endif()
    endif()
    list(SORT expected)
else()
    run("cmake --install" "${CMAKE_COMMAND}" --install "${BUILD_DIR}"
        --prefix "${work}/root")
    set(expected bin/codexplain share/doc/codexplain/LICENSE
        share/doc/codexplain/README.md share/man/man1/codexplain.1)
    set(program "${work}/root/bin/codexplain")
endif()

file(GLOB_RECURSE files RELATIVE "${work}/root" "${work}/root/*")
list(SORT files)
if(NOT files STREQUAL expected)
    string(REPLACE ";" "\n  " files "${files}")
    string(REPLACE ";" "\n  " expected "${expected}")
    message(FATAL_ERROR "installed:\n  ${files}\nexpected:\n  ${expected}")
endif()

# APR's own licence (its subcomponents' part included) and notice, not
# another's; and the zip's text names the DLL that stays beside the
# program.  The manual is the HTML that mandoc renders from this build's
# page, and the program is stripped of its symbol table, as the .deb's is.
if(WINDOWS)
    if(MANDOC)
        execute_process(COMMAND "${MANDOC}" -Thtml "${PAGE}"
            OUTPUT_VARIABLE html RESULT_VARIABLE status)
        file(READ "${work}/root/${top}/codexplain.html" shipped)
        if(NOT status EQUAL 0 OR NOT shipped STREQUAL html)
            message(FATAL_ERROR "the zip's codexplain.html is not mandoc's HTML of ${PAGE}")
        endif()
    endif()
    if(OBJDUMP)
        foreach(file codexplain.exe "${APR_DLL}")
            execute_process(COMMAND "${OBJDUMP}" -h -t "${work}/root/${top}/${file}"
                OUTPUT_VARIABLE dump RESULT_VARIABLE status)
            if(NOT status EQUAL 0)
                message(FATAL_ERROR "${OBJDUMP} -h -t ${file} failed (${status})")
            elseif(dump MATCHES "\\[ *[0-9]+\\]\\(sec")
                message(FATAL_ERROR "the zip's ${file} keeps its symbol table")
            elseif(dump MATCHES "\n *[0-9]+ +\\.debug")
                message(FATAL_ERROR "the zip's ${file} keeps debug sections")
            endif()
        endforeach()
    endif()
    # (README.txt speaks of codexplain.html only where it is there.)
    set(checks
        "APR-LICENSE.txt:APACHE PORTABLE RUNTIME SUBCOMPONENTS"
        "APR-NOTICE.txt:Apache Portable Runtime"
        "README.txt:codexplain.exe and ${APR_DLL} stay together"
        "README.txt:This one is ${top}.zip."
        "README.txt:\\${top}> codexplain.exe 70014")
    if(MANDOC)
        list(APPEND checks "README.txt:codexplain.html, in this folder, opens")
    else()
        list(APPEND checks "!README.txt:codexplain.html, in this folder")
    endif()
    foreach(check IN LISTS checks)
        string(REGEX MATCH "^(!?)([^:]*):(.*)$" _ "${check}")
        file(READ "${work}/root/${top}/${CMAKE_MATCH_2}" text)
        string(FIND "${text}" "${CMAKE_MATCH_3}" at)
        if(CMAKE_MATCH_1 AND NOT at EQUAL -1)
            message(FATAL_ERROR "${CMAKE_MATCH_2} says \"${CMAKE_MATCH_3}\", which does not hold here")
        elseif(NOT CMAKE_MATCH_1 AND at EQUAL -1)
            message(FATAL_ERROR "${CMAKE_MATCH_2} does not say \"${CMAKE_MATCH_3}\"")
        endif()
    endforeach()
endif()

run("the installed program" ${EMULATOR} "${RUNNER}" ${PROGRAM_OPTIONS} "${program}"
    apr-status-eof eof-literal)
file(REMOVE_RECURSE "${work}")
message(STATUS "installed layout and program as expected")
