# codexplain_lean_start(TARGET): link TARGET as C, with nothing of the C++
# library, where the compiler and the flags given allow it; called in the
# directory that defines TARGET.
#
# Every shared library costs each run its loading and relocation.  The tool
# is written in C++ but uses nothing of its library, while the C++ driver
# links libstdc++ and libm into every program; --as-needed cannot even drop
# libm, which answers the modf that libapr-1 calls without linking libm.
# Linked as C, without the C++ driver's libraries, the program loads libc
# and APR only, and a later use of the C++ library fails to link instead of
# slowing every run.  Only targets linked as C while holding C++ code take
# these implicit libraries, so the change reaches no other target.
#
# A C link sees the C flags only, so the C++ flags go to it too: flags
# given for C++ alone (CXXFLAGS=-flto=auto, --coverage) reach the link as
# they would through the C++ driver.  Some flags need the C++ runtime all
# the same (UBSan's checks refer to its type information): whether the lean
# link works with the flags given is tried once at configure, on a small
# program (cmake/lean-link-check), and where it does not, TARGET is linked
# the ordinary way and configure says so.
option(CODEXPLAIN_LEAN_LINK "Link codexplain without the C++ library where the flags allow" ON)

# The C++ flags of this build type, as a list for the link.
function(codexplain_cxx_flags_for_link out)
    string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
    separate_arguments(flags NATIVE_COMMAND
        "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${config}}")
    set(${out} ${flags} PARENT_SCOPE)
endfunction()

# The lean link itself, unchecked (the check project uses it too).
macro(codexplain_lean_link target)
    set_target_properties(${target} PROPERTIES LINKER_LANGUAGE C)
    list(REMOVE_ITEM CMAKE_CXX_IMPLICIT_LINK_LIBRARIES stdc++ m)
    codexplain_cxx_flags_for_link(codexplain_link_flags)
    target_link_options(${target} PRIVATE ${codexplain_link_flags})
endmacro()

function(codexplain_lean_link_works out)
    # The answer holds for one set of compilers and flags.
    set(key "${CMAKE_C_COMPILER}|${CMAKE_CXX_COMPILER}|${CMAKE_BUILD_TYPE}|${CMAKE_C_FLAGS}|${CMAKE_CXX_FLAGS}|${CMAKE_EXE_LINKER_FLAGS}")
    string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
    string(APPEND key "|${CMAKE_C_FLAGS_${config}}|${CMAKE_CXX_FLAGS_${config}}")
    if(DEFINED CACHE{CODEXPLAIN_LEAN_LINK_KEY} AND CODEXPLAIN_LEAN_LINK_KEY STREQUAL key)
        set(${out} ${CODEXPLAIN_LEAN_LINK_WORKS} PARENT_SCOPE)
        return()
    endif()
    set(check_flags
        "-DCMAKE_C_COMPILER=${CMAKE_C_COMPILER}"
        "-DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}"
        "-DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}"
        "-DCMAKE_C_FLAGS=${CMAKE_C_FLAGS}"
        "-DCMAKE_CXX_FLAGS=${CMAKE_CXX_FLAGS}"
        "-DCMAKE_EXE_LINKER_FLAGS=${CMAKE_EXE_LINKER_FLAGS}"
        "-DCMAKE_C_FLAGS_${config}=${CMAKE_C_FLAGS_${config}}"
        "-DCMAKE_CXX_FLAGS_${config}=${CMAKE_CXX_FLAGS_${config}}"
        "-DCODEXPLAIN_CMAKE_DIR=${CMAKE_CURRENT_FUNCTION_LIST_DIR}")
    if(CMAKE_TOOLCHAIN_FILE)
        list(APPEND check_flags "-DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}")
    endif()
    set(dir "${CMAKE_BINARY_DIR}/CMakeFiles/lean-link-check")
    file(REMOVE_RECURSE "${dir}")
    try_compile(works "${dir}"
        "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/lean-link-check" lean_link_check
        CMAKE_FLAGS ${check_flags}
        OUTPUT_VARIABLE log)
    # Built is not enough where it can run here: a sanitizer's runtime may
    # refuse to start.
    if(works AND NOT CMAKE_CROSSCOMPILING)
        execute_process(COMMAND "${dir}/check" RESULT_VARIABLE status
            OUTPUT_QUIET ERROR_VARIABLE log)
        if(NOT status EQUAL 0)
            set(works FALSE)
        endif()
    endif()
    if(NOT works)
        file(WRITE "${CMAKE_BINARY_DIR}/CMakeFiles/lean-link-check.log" "${log}")
    endif()
    set(CODEXPLAIN_LEAN_LINK_KEY "${key}" CACHE INTERNAL "")
    set(CODEXPLAIN_LEAN_LINK_WORKS ${works} CACHE INTERNAL "")
    set(${out} ${works} PARENT_SCOPE)
endfunction()

macro(codexplain_lean_start target)
    set(codexplain_lean_ok FALSE)
    if(CODEXPLAIN_LEAN_LINK AND NOT MSVC)
        codexplain_lean_link_works(codexplain_lean_ok)
        if(NOT codexplain_lean_ok)
            message(STATUS "codexplain is linked with the C++ library: the lean link does not work with these flags (see CMakeFiles/lean-link-check.log)")
        endif()
    endif()
    if(codexplain_lean_ok)
        codexplain_lean_link(${target})
    else()
        # Never a C++ runtime DLL beside the program on Windows.
        codexplain_static_cxx_runtime(${target})
    endif()
endmacro()

# codexplain_static_cxx_runtime(TARGET): on MinGW, link the C++ runtime
# into TARGET, so that it runs with no MinGW DLL beside it.
function(codexplain_static_cxx_runtime target)
    if(MINGW)
        target_link_options(${target} PRIVATE -static-libgcc -static-libstdc++)
    endif()
endfunction()
