# codexplain_lean_start(TARGET): link TARGET as C, with nothing of the C++
# library; called in the directory that defines TARGET.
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
# Sanitizer builds turn it off: UBSan's checks refer to the C++ runtime's
# type information.
option(CODEXPLAIN_LEAN_LINK "Link codexplain without the C++ library" ON)
macro(codexplain_lean_start target)
    if(CODEXPLAIN_LEAN_LINK)
        set_target_properties(${target} PROPERTIES LINKER_LANGUAGE C)
        list(REMOVE_ITEM CMAKE_CXX_IMPLICIT_LINK_LIBRARIES stdc++ m)
    endif()
endmacro()
