# The manual page, stamped with the project's version and release date.
set(CODEXPLAIN_DATE 2026-12-22)
configure_file(doc/codexplain.1.in "${PROJECT_BINARY_DIR}/codexplain.1" @ONLY)
