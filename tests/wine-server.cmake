# Included by cli-discover.cmake as ctest starts, before any test runs,
# where the tests run under Wine (WINE and WINESERVER set), in the tests'
# ENVIRONMENT (the route's prefix): starts the
# prefix's server, for a minute past its last client, and its system
# processes (plugplay, rpcss and the like), with their standard streams on
# the null device.  Otherwise whichever program of a test starts them
# first, they hold that test's output open: ctest waits for it until the
# server stops after the suite, or for ever while anything else uses the
# prefix; and a test could start as a server stops.  (A server that is
# already running is kept.)
foreach(command "${WINESERVER};-p60" "${WINE};cmd;/c;exit")
    execute_process(COMMAND "${CMAKE}" -E env ${ENVIRONMENT} ${command} INPUT_FILE /dev/null
        OUTPUT_FILE /dev/null ERROR_FILE /dev/null)
endforeach()
