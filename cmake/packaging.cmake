# CPack: a Debian package on Linux, a zip on Windows.
set(CODEXPLAIN_MAINTAINER "codexplain developers <codexplain@users.noreply.github.com>"
    CACHE STRING "Maintainer named in the packages")

set(CPACK_PACKAGE_NAME codexplain)
set(CPACK_PACKAGE_VENDOR "codexplain developers")
set(CPACK_PACKAGE_CONTACT "${CODEXPLAIN_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "explain a numeric APR status code")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_RESOURCE_FILE_README "${PROJECT_SOURCE_DIR}/README.md")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

if(WIN32)
    set(CPACK_GENERATOR ZIP)
    # (Named in install-rules.cmake, whose README.txt names it too.)
    set(CPACK_PACKAGE_FILE_NAME ${CODEXPLAIN_ZIP_NAME})
    # One folder of that name holds it all, so that unpacking spreads
    # nothing.
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
    set(CPACK_GENERATOR DEB)
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION utils)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    # The summary above is the synopsis line; this is the extended text.
    string(JOIN "\n" CPACK_DEBIAN_PACKAGE_DESCRIPTION
        "codexplain takes one numeric status code of the Apache Portable"
        "Runtime (APR) and prints the code with the text that the installed"
        "APR library gives for it: 70014 is End of file found. It is for"
        "the codes in the logs and error messages of programs built on APR:"
        "the system's error numbers, APR's own errors and statuses, and the"
        "resolver's errors.")
    # Debian wants manual pages compressed; the plain install keeps them as
    # they are.
    set(CPACK_PRE_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/compress-manuals.cmake")

    # What Debian policy asks of every package's doc folder: the copyright
    # file and a compressed changelog.
    set(deb_doc "${PROJECT_BINARY_DIR}/deb-doc")
    configure_file(cmake/debian-copyright.in "${deb_doc}/copyright" @ONLY)
    add_custom_command(
        OUTPUT "${deb_doc}/changelog.gz"
        COMMAND gzip -9nc "${PROJECT_SOURCE_DIR}/doc/changelog"
            > "${deb_doc}/changelog.gz"
        DEPENDS doc/changelog
        VERBATIM)
    add_custom_target(deb_doc ALL DEPENDS "${deb_doc}/changelog.gz")
    # Their own component, left out of a plain install and added to the
    # package's.
    install(FILES "${deb_doc}/copyright" "${deb_doc}/changelog.gz"
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT deb EXCLUDE_FROM_ALL)
    set(CPACK_INSTALL_CMAKE_PROJECTS
        "${PROJECT_BINARY_DIR};${PROJECT_NAME};ALL;/"
        "${PROJECT_BINARY_DIR};${PROJECT_NAME};deb;/")
endif()

# The same source gives the same package bytes; a path cpack cannot pack
# is named.
set(CPACK_CODEXPLAIN_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
set(CPACK_CODEXPLAIN_BINARY_DIR "${PROJECT_BINARY_DIR}")
set(CPACK_CODEXPLAIN_RELEASE_DATE "${CODEXPLAIN_DATE}")
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_SOURCE_DIR}/cmake/cpack-project.cmake")

include(CPack)
