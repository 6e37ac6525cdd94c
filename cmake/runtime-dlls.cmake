# codexplain_copy_runtime_dlls(TARGET): on Windows, copy the DLLs that
# TARGET links (libapr-1.dll) beside it, so that it runs from the build tree.
function(codexplain_copy_runtime_dlls target)
    if(WIN32)
        add_custom_command(TARGET ${target} POST_BUILD
            COMMAND "${CMAKE_COMMAND}" -E copy_if_different
                "$<TARGET_RUNTIME_DLLS:${target}>" "$<TARGET_FILE_DIR:${target}>"
            COMMAND_EXPAND_LISTS
            VERBATIM)
    endif()
endfunction()
