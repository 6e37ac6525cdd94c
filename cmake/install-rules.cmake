# Where things go.  On Windows everything sits in one folder (the manual
# as HTML), so that the unpacked zip runs as it is; elsewhere the GNU
# layout.
if(WIN32)
    set(codexplain_bindir .)
    set(codexplain_docdir .)
else()
    set(codexplain_bindir ${CMAKE_INSTALL_BINDIR})
    set(codexplain_docdir ${CMAKE_INSTALL_DOCDIR})
endif()

install(TARGETS codexplain RUNTIME DESTINATION ${codexplain_bindir})
if(NOT WIN32)
    install(FILES "${PROJECT_BINARY_DIR}/codexplain.1"
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES README.md LICENSE DESTINATION ${codexplain_docdir})
    return()
endif()

# Windows: APR's DLL beside the program, the manual as HTML, a text of its
# own for whoever unpacks the zip (with CR LF, for Notepad), the licences
# as .txt, so that a double click opens them.
install(FILES $<TARGET_RUNTIME_DLLS:codexplain> DESTINATION ${codexplain_bindir})
# The install strips only targets (the zip's CPACK_STRIP_FILES, or
# --strip): APR's DLL, a file to it, is stripped here alike.  (An MSVC
# build's DLL keeps its symbols in a PDB, and there is no strip.)
if(CMAKE_STRIP)
    install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\"
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${codexplain_bindir}/$<TARGET_FILE_NAME:APR::apr>\"
        COMMAND_ERROR_IS_FATAL ANY)
endif()")
endif()
if(CODEXPLAIN_MANUAL_HTML)
    install(FILES "${CODEXPLAIN_MANUAL_HTML}" DESTINATION ${codexplain_docdir})
endif()
# An MSVC build needs the Visual C++ runtime (vcruntime140.dll), which
# Windows does not carry: beside the program where Visual Studio's
# redistributable files are found (on a Windows host: the module knows no
# other), else a note of what to install.
set(CODEXPLAIN_README_VC_RUNTIME "")
if(MSVC)
    if(CMAKE_HOST_WIN32)
        set(CMAKE_INSTALL_SYSTEM_RUNTIME_DESTINATION ${codexplain_bindir})
        set(CMAKE_INSTALL_SYSTEM_RUNTIME_LIBS_NO_WARNINGS ON)
        include(InstallRequiredSystemLibraries)
    endif()
    if(CMAKE_INSTALL_SYSTEM_RUNTIME_LIBS)
        set(CODEXPLAIN_README_VC_RUNTIME "\n    vcruntime140.dll   and the other msvcp*, vcruntime* DLLs: Microsoft\n                       Visual C++'s runtime, which the program needs")
    else()
        install(FILES cmake/VC-RUNTIME.txt DESTINATION ${codexplain_docdir})
        set(CODEXPLAIN_README_VC_RUNTIME "\n    VC-RUNTIME.txt     Microsoft Visual C++'s runtime, which the program\n                       needs, and where to get it")
    endif()
endif()

# The zip's own text: what this zip is and holds.  (The zip's name, and
# so its folder's, is set here for packaging.cmake.)
set(CODEXPLAIN_ZIP_NAME codexplain-${PROJECT_VERSION}-windows-${CODEXPLAIN_WINDOWS_ARCH})
if(MSVC)
    string(APPEND CODEXPLAIN_ZIP_NAME -msvc)
elseif(CODEXPLAIN_UCRT)
    string(APPEND CODEXPLAIN_ZIP_NAME -ucrt)
endif()
if(VCPKG_TOOLCHAIN)
    set(apr_built_by "vcpkg's apr port")
elseif(DEFINED ENV{MSYSTEM})
    set(apr_built_by "MSYS2's package mingw-w64-apr")
else()
    set(apr_built_by "")
endif()
set(CODEXPLAIN_APR_BUILT_BY "${apr_built_by}" CACHE STRING
    "What built APR's DLL from APR's source, as the zip's README.txt names it (empty: not said)")
if(CODEXPLAIN_MANUAL_HTML)
    set(CODEXPLAIN_README_MANUAL "codexplain.html, in this folder, opens in a web browser. It says how the\nargument is read, what the exit status means, which codes come from\nwhere, and how a line reaches the console.")
else()
    set(CODEXPLAIN_README_MANUAL "This zip holds no manual: it was built where mandoc, which renders it\nas HTML, was not found. The zips built on Debian\n(codexplain-${PROJECT_VERSION}-windows-x64.zip and -windows-x64-ucrt.zip) hold it as\ncodexplain.html; its source is doc/codexplain.1.in in codexplain's\nsource.")
endif()
set(codexplain_apr_dll "$<TARGET_FILE_NAME:APR::apr>")
set(CODEXPLAIN_README_APR_DLL "")
if(CODEXPLAIN_APR_BUILT_BY)
    set(CODEXPLAIN_README_APR_DLL "\n\n${codexplain_apr_dll} is APR ${APR_VERSION}, built from APR's source by\n${CODEXPLAIN_APR_BUILT_BY}.")
endif()
configure_file(doc/windows-readme.txt.in windows-readme.txt @ONLY)
file(GENERATE OUTPUT "${PROJECT_BINARY_DIR}/README.txt"
    INPUT "${PROJECT_BINARY_DIR}/windows-readme.txt" NEWLINE_STYLE CRLF)
install(FILES "${PROJECT_BINARY_DIR}/README.txt" DESTINATION ${codexplain_docdir})
install(FILES LICENSE DESTINATION ${codexplain_docdir} RENAME LICENSE.txt)

# APR's licence (with the terms of the parts of it that came from
# elsewhere, compiled into its DLL) and its notice, which a copy of the DLL
# must carry: from APR's install, vcpkg's downloads or APR's source
# archive (apr-notices.cmake says where it looks).  A file set here is
# taken as it is.
include(apr-notices)
set(CODEXPLAIN_APR_LICENSE "" CACHE FILEPATH "APR's LICENSE for the zip (empty: found by configure)")
set(CODEXPLAIN_APR_NOTICE "" CACHE FILEPATH "APR's NOTICE for the zip (empty: found by configure)")
option(CODEXPLAIN_APR_NOTICES_DOWNLOAD
    "Download APR's source archive for its LICENSE and NOTICE where nothing else has them" ON)
set(CODEXPLAIN_APR_ARCHIVE_URL "https://archive.apache.org/dist/apr" CACHE STRING
    "Where APR's source archives are: a URL, or a local folder")
get_target_property(apr_include APR::apr INTERFACE_INCLUDE_DIRECTORIES)
list(GET apr_include 0 apr_include)
get_filename_component(apr_prefix "${apr_include}" DIRECTORY)
if(apr_include MATCHES "/apr-1$")
    get_filename_component(apr_prefix "${apr_prefix}" DIRECTORY)
endif()
set(apr_notices_from "")
if(NOT CODEXPLAIN_APR_LICENSE OR NOT CODEXPLAIN_APR_NOTICE)
    codexplain_apr_notices("${apr_prefix}" "${APR_VERSION}"
        "${PROJECT_BINARY_DIR}/apr-notices" "${CODEXPLAIN_APR_ARCHIVE_URL}"
        ${CODEXPLAIN_APR_NOTICES_DOWNLOAD})
endif()
set(CPACK_CODEXPLAIN_APR_MISSING "")
foreach(kind LICENSE NOTICE)
    string(TOLOWER "${kind}" var)
    if(CODEXPLAIN_APR_${kind})
        set(apr_${var} "${CODEXPLAIN_APR_${kind}}")
        message(STATUS "APR's ${kind}: ${apr_${var}} (CODEXPLAIN_APR_${kind})")
    endif()
    if(apr_${var})
        install(FILES "${apr_${var}}" DESTINATION ${codexplain_docdir} RENAME APR-${kind}.txt)
    else()
        list(APPEND CPACK_CODEXPLAIN_APR_MISSING ${kind})
    endif()
endforeach()
# What was found for a file set by hand goes unsaid; where the search
# left one out, what it met on the way is a warning.
foreach(line IN LISTS apr_notices_from)
    if(line MATCHES "^(LICENSE|NOTICE) from ")
        if(NOT CODEXPLAIN_APR_${CMAKE_MATCH_1})
            message(STATUS "APR's ${line}")
        endif()
    elseif(CPACK_CODEXPLAIN_APR_MISSING)
        message(WARNING "${line}")
    else()
        message(STATUS "${line}")
    endif()
endforeach()
