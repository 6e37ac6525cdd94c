# codexplain_copy_runtime_dlls(TARGET): on Windows, copy the DLLs that
# TARGET links (APR's) beside it, so that it runs from the build tree.
# Where it links none (a static library, or one that CMake knows only by
# its file), there is nothing to copy, and no command.
function(codexplain_copy_runtime_dlls target)
    if(WIN32)
        set(dlls "$<TARGET_RUNTIME_DLLS:${target}>")
        add_custom_command(TARGET ${target} POST_BUILD
            COMMAND "$<$<BOOL:${dlls}>:${CMAKE_COMMAND};-E;copy_if_different;${dlls};$<TARGET_FILE_DIR:${target}>>"
            COMMAND_EXPAND_LISTS
            VERBATIM)
    endif()
endfunction()
