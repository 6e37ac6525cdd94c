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
if(CODEXPLAIN_MANUAL_HTML)
    install(FILES "${CODEXPLAIN_MANUAL_HTML}" DESTINATION ${codexplain_docdir})
endif()
set(APR_DLL "$<TARGET_FILE_NAME:APR::apr>")
configure_file(doc/windows-readme.txt.in windows-readme.txt @ONLY)
file(GENERATE OUTPUT "${PROJECT_BINARY_DIR}/README.txt"
    INPUT "${PROJECT_BINARY_DIR}/windows-readme.txt" NEWLINE_STYLE CRLF)
install(FILES "${PROJECT_BINARY_DIR}/README.txt" DESTINATION ${codexplain_docdir})
install(FILES LICENSE DESTINATION ${codexplain_docdir} RENAME LICENSE.txt)

# APR's licence (with the terms of the parts of it that came from
# elsewhere, compiled into its DLL) and its notice, which a copy of the DLL
# must carry, as the APR in use gives them: in its install (the Wine
# routes' and MSYS2's share/licenses/apr, vcpkg's share/apr/copyright),
# else, for vcpkg, in the source archive that vcpkg built it from.
get_target_property(apr_include APR::apr INTERFACE_INCLUDE_DIRECTORIES)
list(GET apr_include 0 apr_include)
get_filename_component(apr_prefix "${apr_include}" DIRECTORY)
if(apr_include MATCHES "/apr-1$")
    get_filename_component(apr_prefix "${apr_prefix}" DIRECTORY)
endif()
set(apr_notice_dirs share/licenses/apr share/doc/apr share/apr)
find_file(CODEXPLAIN_APR_LICENSE NAMES LICENSE copyright PATHS "${apr_prefix}"
    PATH_SUFFIXES ${apr_notice_dirs} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_file(CODEXPLAIN_APR_NOTICE NAMES NOTICE PATHS "${apr_prefix}"
    PATH_SUFFIXES ${apr_notice_dirs} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT CODEXPLAIN_APR_NOTICE AND VCPKG_TOOLCHAIN)
    set(downloads "$ENV{VCPKG_DOWNLOADS}")
    if(NOT downloads)
        set(downloads "$ENV{VCPKG_ROOT}/downloads")
    endif()
    file(GLOB archive "${downloads}/apr-${APR_VERSION}.tar.*")
    if(archive)
        list(GET archive 0 archive)
        file(ARCHIVE_EXTRACT INPUT "${archive}"
            DESTINATION "${PROJECT_BINARY_DIR}/apr-notices"
            PATTERNS "apr-${APR_VERSION}/NOTICE")
        set(CODEXPLAIN_APR_NOTICE
            "${PROJECT_BINARY_DIR}/apr-notices/apr-${APR_VERSION}/NOTICE"
            CACHE FILEPATH "APR's NOTICE" FORCE)
    endif()
endif()
foreach(notice LICENSE NOTICE)
    if(CODEXPLAIN_APR_${notice})
        install(FILES "${CODEXPLAIN_APR_${notice}}"
            DESTINATION ${codexplain_docdir} RENAME APR-${notice}.txt)
    else()
        message(WARNING "APR's ${notice} was not found in ${apr_prefix} (${apr_notice_dirs}): the zip, which carries APR's DLL, lacks it. Set CODEXPLAIN_APR_${notice} to APR's own file, from its source.")
    endif()
endforeach()

# An MSVC build needs the Visual C++ runtime (vcruntime140.dll), which
# Windows does not carry: beside the program where Visual Studio's
# redistributable files are found (on a Windows host: the module knows no
# other), else a note of what to install.
if(MSVC)
    if(CMAKE_HOST_WIN32)
        set(CMAKE_INSTALL_SYSTEM_RUNTIME_DESTINATION ${codexplain_bindir})
        set(CMAKE_INSTALL_SYSTEM_RUNTIME_LIBS_NO_WARNINGS ON)
        include(InstallRequiredSystemLibraries)
    endif()
    if(NOT CMAKE_INSTALL_SYSTEM_RUNTIME_LIBS)
        install(FILES cmake/VC-RUNTIME.txt DESTINATION ${codexplain_docdir})
    endif()
endif()
