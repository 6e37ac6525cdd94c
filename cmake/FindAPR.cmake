# FindAPR: the APR 1.x shared library, as the imported target APR::apr.
#
# Looked for, in this order:
#   1. CMake package config "apr" (vcpkg's port, APR's own CMake install),
#      target apr::libapr-1;
#   2. APR_ROOT, laid out as APR's own CMake install (include/, the import
#      library lib/libapr-1.lib or .dll.a, bin/libapr-1.dll) or as its
#      configure installs it, MSYS2's packages among them (include/apr-1/,
#      lib/libapr-1.dll.a, bin/libapr-1-0.dll) (Windows);
#   3. pkg-config's apr-1 (Debian, Ubuntu, Homebrew, MSYS2; in a cross
#      build only through PKG_CONFIG_LIBDIR).
# Only the shared libapr-1 is accepted, never the static apr-1.  On
# Windows the target's location is the DLL that the import library names,
# so that $<TARGET_RUNTIME_DLLS> carries it.

include(FindPackageHandleStandardArgs)

if(TARGET APR::apr)
    set(APR_FOUND TRUE)
    return()
endif()

set(APR_ROOT "${APR_ROOT}" CACHE PATH "Folder of an installed APR (Windows)")

# What was tried, for the message if nothing is found.
set(apr_tried "")

# 1. a package config: vcpkg's port, or APR's own CMake install (1.7.3 and
# later export apr-config.cmake), through CMAKE_PREFIX_PATH, apr_DIR or
# apr_ROOT.  A cross build's toolchain confines package searches to its
# sysroot; a folder that the user named is searched all the same, but
# never the build machine's own system folders.
if(NOT APR_ROOT)
    find_package(apr CONFIG QUIET)
    if(NOT apr_FOUND AND CMAKE_CROSSCOMPILING)
        find_package(apr CONFIG QUIET NO_CMAKE_FIND_ROOT_PATH
            NO_SYSTEM_ENVIRONMENT_PATH NO_CMAKE_SYSTEM_PATH
            NO_CMAKE_PACKAGE_REGISTRY NO_CMAKE_SYSTEM_PACKAGE_REGISTRY)
    endif()
    if(TARGET apr::libapr-1)
        add_library(APR::apr ALIAS apr::libapr-1)
        set(APR_VERSION "${apr_VERSION}")
        find_package_handle_standard_args(APR
            REQUIRED_VARS apr_DIR VERSION_VAR APR_VERSION)
        return()
    elseif(apr_FOUND)
        message(FATAL_ERROR
            "APR's package config in ${apr_DIR} has no shared library (target apr::libapr-1), only the static apr::apr-1; codexplain links the shared libapr-1. Build APR with shared libraries (vcpkg: a dynamic triplet such as x64-windows).")
    endif()
    list(APPEND apr_tried "package config apr (apr-config.cmake) in CMAKE_PREFIX_PATH, apr_DIR and apr_ROOT")
    if(NOT CMAKE_CROSSCOMPILING)
        string(APPEND apr_tried " and the system's folders")
    endif()
    # vcpkg's apr port before 1.7.5 installs only share/unofficial-apr,
    # which names no shared library target: named if nothing else is found.
    find_package(unofficial-apr CONFIG QUIET)
endif()

# On Windows: the DLL that the import library APR_LIBRARY names, from the
# bin/ folder beside its lib/ (dlltool reads the name; without it, the
# names of APR's CMake build and of its configure).  A static library in
# place of an import library is refused.
macro(apr_find_dll)
    if(APR_LIBRARY MATCHES "[.]a$" AND NOT APR_LIBRARY MATCHES "[.]dll[.]a$")
        message(FATAL_ERROR
            "${APR_LIBRARY} is APR's static library, and there is no import library (libapr-1.dll.a) beside it; codexplain links the shared libapr-1. Install or build APR with its shared library (MSYS2's mingw-w64-ucrt-x86_64-apr has both).")
    endif()
    set(apr_dll_names libapr-1.dll libapr-1-0.dll)
    if(APR_LIBRARY AND CMAKE_DLLTOOL)
        execute_process(COMMAND "${CMAKE_DLLTOOL}" --identify "${APR_LIBRARY}"
            OUTPUT_VARIABLE apr_dll_name OUTPUT_STRIP_TRAILING_WHITESPACE
            RESULT_VARIABLE apr_failed ERROR_QUIET)
        if(NOT apr_failed AND apr_dll_name MATCHES "^[^\n]+[.][Dd][Ll][Ll]$")
            set(apr_dll_names "${apr_dll_name}")
        endif()
    endif()
    get_filename_component(apr_lib_dir "${APR_LIBRARY}" DIRECTORY)
    find_file(APR_DLL NAMES ${apr_dll_names}
        PATHS "${apr_lib_dir}/../bin" NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
endmacro()

# The imported target: on Windows the DLL with its import library (for
# $<TARGET_RUNTIME_DLLS>), elsewhere the library as found.
macro(apr_add_target)
    if(WIN32)
        add_library(APR::apr SHARED IMPORTED)
        set_target_properties(APR::apr PROPERTIES
            IMPORTED_LOCATION "${APR_DLL}" IMPORTED_IMPLIB "${APR_LIBRARY}")
    else()
        add_library(APR::apr UNKNOWN IMPORTED)
        set_target_properties(APR::apr PROPERTIES
            IMPORTED_LOCATION "${APR_LIBRARY}")
    endif()
    set_target_properties(APR::apr PROPERTIES
        INTERFACE_INCLUDE_DIRECTORIES "${APR_INCLUDE_DIR}"
        INTERFACE_COMPILE_OPTIONS "${apr_options}")
endmacro()

# 2. an APR_ROOT folder
if(APR_ROOT)
    find_path(APR_INCLUDE_DIR apr.h PATHS "${APR_ROOT}/include"
        PATH_SUFFIXES apr-1 NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    find_library(APR_LIBRARY
        NAMES libapr-1.lib libapr-1.dll.a libapr-1.a
        PATHS "${APR_ROOT}/lib" NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    apr_find_dll()
    # The version, as apr_version.h gives it.
    if(APR_INCLUDE_DIR)
        file(STRINGS "${APR_INCLUDE_DIR}/apr_version.h" apr_version_lines
            REGEX "^#define APR_(MAJOR|MINOR|PATCH)_VERSION +[0-9]+")
        string(REGEX REPLACE "[^;]* ([0-9]+)[^;]*" "\\1" APR_VERSION
            "${apr_version_lines}")
        string(REPLACE ";" "." APR_VERSION "${APR_VERSION}")
    endif()
    find_package_handle_standard_args(APR
        REQUIRED_VARS APR_LIBRARY APR_INCLUDE_DIR APR_DLL
        VERSION_VAR APR_VERSION
        REASON_FAILURE_MESSAGE
            "APR_ROOT (${APR_ROOT}) must hold apr.h in include/ or include/apr-1/, the import library of libapr-1 in lib/, and its DLL in bin/ (libapr-1.dll, or libapr-1-0.dll from APR's configure)")
    if(APR_FOUND)
        set(apr_options "")
        apr_add_target()
    endif()
    return()
endif()

# 3. pkg-config: the library, the headers and APR's preprocessor flags;
# the library becomes the target's own location, so that it stands where
# the target does on the link line.  A cross build must never read the
# build machine's own .pc files: only where PKG_CONFIG_LIBDIR names the
# target's .pc folders.
find_package(PkgConfig QUIET)
if(CMAKE_CROSSCOMPILING AND NOT DEFINED ENV{PKG_CONFIG_LIBDIR})
    list(APPEND apr_tried "pkg-config (left out: a cross build that sets no PKG_CONFIG_LIBDIR)")
elseif(NOT PKG_CONFIG_FOUND)
    list(APPEND apr_tried "pkg-config (not installed)")
else()
    pkg_check_modules(APR_PC QUIET apr-1)
    if(DEFINED ENV{PKG_CONFIG_LIBDIR})
        list(APPEND apr_tried "pkg-config's apr-1 in PKG_CONFIG_LIBDIR ($ENV{PKG_CONFIG_LIBDIR})")
    else()
        list(APPEND apr_tried "pkg-config's apr-1 in PKG_CONFIG_PATH and pkg-config's own folders")
    endif()
endif()
if(APR_PC_FOUND)
    # Looked for again rather than taken as they stand: a cross build finds
    # the .pc file's paths under its sysroot, and then, for a .pc file
    # outside it, as they stand.
    find_library(APR_LIBRARY NAMES apr-1 HINTS ${APR_PC_LIBRARY_DIRS})
    find_path(APR_INCLUDE_DIR apr.h HINTS ${APR_PC_INCLUDE_DIRS}
        PATH_SUFFIXES apr-1 apr-1.0)
    if(CMAKE_CROSSCOMPILING)
        find_library(APR_LIBRARY NAMES apr-1 PATHS ${APR_PC_LIBRARY_DIRS}
            NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
        find_path(APR_INCLUDE_DIR apr.h PATHS ${APR_PC_INCLUDE_DIRS}
            PATH_SUFFIXES apr-1 apr-1.0 NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    endif()
    set(APR_VERSION "${APR_PC_VERSION}")
    # Elsewhere than on Windows (apr_find_dll) a static library is refused
    # here.
    if(NOT WIN32 AND APR_LIBRARY MATCHES "[.]a$")
        message(FATAL_ERROR
            "${APR_LIBRARY} is APR's static library, and there is no shared libapr-1 beside it; codexplain links the shared libapr-1. Install APR's shared library (Debian and Ubuntu: libapr1-dev has both).")
    endif()
    # APR's preprocessor flags, without the optimisation and debugging of
    # its own build (APR's configure writes its CFLAGS there).
    set(apr_options ${APR_PC_CFLAGS_OTHER})
    list(FILTER apr_options EXCLUDE REGEX "^-(O|g)")
endif()
set(apr_not_found "APR 1.x was not found. Install its development package (Debian and Ubuntu: apt-get install libapr1-dev pkg-config, Homebrew: brew install apr, MSYS2 UCRT64: pacman -S mingw-w64-ucrt-x86_64-apr mingw-w64-ucrt-x86_64-pkgconf), or set PKG_CONFIG_PATH (in a cross build PKG_CONFIG_LIBDIR) to the folder of its apr-1.pc")
# APR_ROOT is a Windows layout (bin/libapr-1.dll): offered only there.
if(WIN32)
    string(APPEND apr_not_found ", CMAKE_PREFIX_PATH to an APR with a package config (vcpkg: its apr port at 1.7.5 or later, as vcpkg.json asks), or APR_ROOT to an installed APR.")
else()
    string(APPEND apr_not_found ".")
endif()
# (No semicolons in a message: the call splits it at them.)
list(JOIN apr_tried ", then " apr_tried)
string(APPEND apr_not_found " Tried: ${apr_tried}.")
if(unofficial-apr_FOUND)
    set(apr_not_found "vcpkg's apr port in ${unofficial-apr_DIR} is older than 1.7.5: it installs only share/unofficial-apr. codexplain needs the port at 1.7.5 or later, which installs share/apr (target apr::libapr-1), as vcpkg.json asks: update vcpkg (git pull in VCPKG_ROOT), then configure again.")
elseif(APR_PC_FOUND AND NOT APR_LIBRARY)
    list(JOIN APR_PC_LIBRARY_DIRS " " apr_dirs)
    set(apr_not_found "pkg-config found APR ${APR_PC_VERSION} (apr-1.pc), but no libapr-1 in the folders it names: ${apr_dirs}")
elseif(APR_PC_FOUND AND NOT APR_INCLUDE_DIR)
    list(JOIN APR_PC_INCLUDE_DIRS " " apr_dirs)
    set(apr_not_found "pkg-config found APR ${APR_PC_VERSION} (apr-1.pc), but no apr.h in the folders it names: ${apr_dirs}")
endif()
set(apr_required APR_LIBRARY APR_INCLUDE_DIR)
if(WIN32 AND APR_LIBRARY)
    apr_find_dll()
    list(APPEND apr_required APR_DLL)
    if(NOT APR_DLL)
        set(apr_not_found "pkg-config found APR ${APR_PC_VERSION} and its import library ${APR_LIBRARY}, but not the DLL it names (${apr_dll_names}) in ${apr_lib_dir}/../bin")
    endif()
endif()
find_package_handle_standard_args(APR
    REQUIRED_VARS ${apr_required} VERSION_VAR APR_VERSION
    REASON_FAILURE_MESSAGE "${apr_not_found}")
if(APR_FOUND)
    apr_add_target()
endif()
