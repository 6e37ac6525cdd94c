# codexplain_warnings(TARGET): the project's warning set, on one target.
function(codexplain_warnings target)
    if(MSVC)
        target_compile_options(${target} PRIVATE /W4 /permissive-)
    else()
        target_compile_options(${target} PRIVATE
            -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
            -Wcast-qual -Wformat=2 -Wundef -Wnull-dereference)
    endif()
endfunction()
