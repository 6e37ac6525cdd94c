# cmake -DBUILD_DIR=... -DRUNNER=... [-DEMULATOR=...] [-DPROGRAM_OPTIONS=...]
#       -DWINDOWS=0|1 [-DAPR_DLL=name] [-DMSVC_RUNTIME=names] [-DMANDOC=path]
#       -P install.cmake
# (EMULATOR runs the runner; PROGRAM_OPTIONS are the runner's own, such
# as --with EMULATOR -- for the program.)
# What an install of BUILD_DIR holds, and that the installed program runs
# from there, checked by the black-box runner on its literal case.
#   Unix:    cmake --install into an empty prefix: bin/, the manual page,
#            README and licence under share/doc/codexplain.
#   Windows: the zip that cpack makes, unpacked into an empty folder: one
#            folder named as the zip, holding codexplain.exe, APR's DLL
#            (APR_DLL), README.md, LICENSE and, where the build machine
#            has mandoc (MANDOC), the manual as codexplain.html side by
#            side, and for an MSVC build the Visual C++ runtime's DLLs or
#            the note of them (MSVC_RUNTIME).
set(work "${BUILD_DIR}/install-test")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}")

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
    set(expected LICENSE README.md codexplain.exe "${APR_DLL}" ${MSVC_RUNTIME})
    if(MANDOC)
        list(APPEND expected codexplain.html)
    endif()
    list(TRANSFORM expected PREPEND "${top}/")
    list(SORT expected)
    set(program "${work}/root/${top}/codexplain.exe")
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

run("the installed program" ${EMULATOR} "${RUNNER}" ${PROGRAM_OPTIONS} "${program}"
    apr-status-eof eof-literal)
file(REMOVE_RECURSE "${work}")
message(STATUS "installed layout and program as expected")
