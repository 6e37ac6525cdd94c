#!/bin/sh
# wine-start.sh WINE PROGRAM [ARG...]: runs PROGRAM under WINE as ctest
# runs a test, but a start that Wine itself gave up, with status 1 and
# nothing printed (Wine 8 under load, now and then, within milliseconds,
# before the program ran: the runner always prints), is made again, twice
# at most, with a note.  Its output is printed when it ends; its status is
# the run's.  (Only ever used on the Unix host that runs Wine.)
attempt=1
while :; do
    output=$("$@" 2>&1; printf 'x%d' "$?")
    status=${output##*x}
    output=${output%x*}
    if [ "$status" != 1 ] || [ -n "$output" ] || [ "$attempt" = 3 ]; then
        printf '%s' "$output"
        exit "$status"
    fi
    echo "note: Wine gave up the start of $2 (status 1, nothing printed); once more"
    attempt=$((attempt + 1))
done
