# codexplain_lean_link(TARGET): link TARGET as C, with nothing of the C++
# library; a macro, since the C++ implicit libraries that it leaves out are
# a variable of the directory that defines TARGET.
#
# Every shared library costs each run its loading and relocation.  The tool
# is written in C++ but uses nothing of its library, while the C++ driver
# links libstdc++ and libm into every program; --as-needed cannot even drop
# libm, which answers the modf that libapr-1 calls without linking libm.
# Linked as C, the program loads libc and APR only, and a later use of the
# C++ library fails to link instead of slowing every run.  The C link sees
# the C flags alone, so the C++ flags go to it too (-flto, --coverage).
#
# Sanitizers need their C++ runtime (UBSan's checks use its type
# information): with -fsanitize= in the flags, and with MSVC, TARGET is
# linked the ordinary way.  CODEXPLAIN_LEAN_LINKED says which, and
# CODEXPLAIN_SANITIZED whether sanitizer flags are given, for the tests.
option(CODEXPLAIN_LEAN_LINK "Link codexplain without the C++ library" ON)
string(REGEX MATCH "-fsanitize=" CODEXPLAIN_SANITIZED
    "${CMAKE_C_FLAGS} ${codexplain_given_flags} ${CMAKE_EXE_LINKER_FLAGS}")
if(CODEXPLAIN_LEAN_LINK AND NOT MSVC AND NOT CODEXPLAIN_SANITIZED)
    set(CODEXPLAIN_LEAN_LINKED TRUE)
else()
    set(CODEXPLAIN_LEAN_LINKED FALSE)
endif()

macro(codexplain_lean_link target)
    if(CODEXPLAIN_LEAN_LINKED)
        set_target_properties(${target} PROPERTIES LINKER_LANGUAGE C)
        # No exceptions or type information either: on ARM a function's
        # unwind entry would name the C++ personality of libgcc_s.
        target_compile_options(${target} PRIVATE -fno-exceptions -fno-rtti)
        list(REMOVE_ITEM CMAKE_CXX_IMPLICIT_LINK_LIBRARIES stdc++ m)
        separate_arguments(codexplain_link_flags NATIVE_COMMAND
            "${codexplain_given_flags}")
        target_link_options(${target} PRIVATE ${codexplain_link_flags})
    else()
        message(STATUS "${target} is linked with the C++ library (CODEXPLAIN_LEAN_LINK=OFF, MSVC, or sanitizer flags)")
        codexplain_static_cxx_runtime(${target})
    endif()
endmacro()
