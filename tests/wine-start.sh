#!/bin/sh
# wine-start.sh WINE PROGRAM [ARG...]: runs PROGRAM under WINE as ctest
# runs a test, its standard output and standard error each its own
# (printed when it ends), its status the run's, by two rules:
#   - a start that Wine itself gave up, status 1 with nothing printed on
#     either stream (Wine 8 under load, now and then, within milliseconds,
#     before the program ran: the runner always prints, and hands on so a
#     refused start of its own run again in a console), is made again,
#     twice at most, with a note; a third is a failure that says so;
#   - the host sees a Windows status modulo 256, so a crash's (0xC000004D)
#     or a stray 333 reads as 77: that is a skip only with the runner's own
#     "SKIP: " line, and without it a failure that says so.
# (Only ever used on the Unix host that runs Wine.)
err=$(mktemp) || exit 99
trap 'rm -f "$err"' EXIT
attempt=1
while :; do
    out=$("$@" 2>"$err"; printf 'x%d' "$?")
    status=${out##*x}
    out=${out%x*}
    gave_up=false
    [ "$status" = 1 ] && [ -z "$out" ] && [ ! -s "$err" ] && gave_up=true
    if [ "$gave_up" = false ] || [ "$attempt" = 3 ]; then
        break
    fi
    echo "note: Wine gave up the start of $2 (status 1, nothing printed); once more" >&2
    attempt=$((attempt + 1))
done
printf '%s' "$out"
cat "$err" >&2
if [ "$gave_up" = true ]; then
    echo "wine-start.sh: Wine gave up the start of $2 three times (status 1, nothing printed)" >&2
    exit 1
fi
if [ "$status" = 77 ] && ! printf '%s\n' "$out" | grep -q '^SKIP: '; then
    echo "wine-start.sh: $2 ended with status 77 as the host sees it (a Windows status whose low byte is 77, such as a crash's 0xC000004D, or 333), without the runner's SKIP: line: a failure, not a skip" >&2
    exit 1
fi
# Any other failure is named with its status, for a run that ended before
# it could say why (its Wine server gone, say).
if [ "$status" != 0 ] && [ "$status" != 77 ]; then
    echo "wine-start.sh: $2 ended with status $status, as the host sees it" >&2
fi
exit "$status"
