# Where things go.  On Windows everything sits in one folder, so that the
# unpacked zip runs as it is; elsewhere the GNU layout.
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
else()
    install(FILES "${PROJECT_BINARY_DIR}/codexplain.1"
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
install(FILES README.md LICENSE DESTINATION ${codexplain_docdir})
