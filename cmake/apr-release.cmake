# codexplain_check_apr_release(FOUND EXPECTED): stops configure where
# EXPECTED (a route's CODEXPLAIN_APR_VERSION) names a release and FOUND is
# another, older or newer.
function(codexplain_check_apr_release found expected)
    if(expected AND NOT found VERSION_EQUAL expected)
        message(FATAL_ERROR "APR ${found} was found, but this build expects APR ${expected} (CODEXPLAIN_APR_VERSION): give it that release, or set CODEXPLAIN_APR_VERSION to the one found")
    endif()
endfunction()
