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
if(WIN32)
    install(FILES $<TARGET_RUNTIME_DLLS:codexplain>
        DESTINATION ${codexplain_bindir})
    if(CODEXPLAIN_MANUAL_HTML)
        install(FILES "${CODEXPLAIN_MANUAL_HTML}"
            DESTINATION ${codexplain_docdir})
    endif()
else()
    install(FILES "${PROJECT_BINARY_DIR}/codexplain.1"
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
install(FILES README.md LICENSE DESTINATION ${codexplain_docdir})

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
