#!/bin/bash
# Black-box tests of codexplain.  Each case runs the built program and
# compares its standard output, standard error and exit status separately
# with what the rules say, taking APR's message texts from the oracle
# apr_text, which asks the same APR library.
#
# usage: cli.sh PROGRAM ORACLE lf|crlf [EMULATOR...]
#   lf|crlf   how the program's text streams end a line (crlf: Windows)
#   EMULATOR  runs both programs (wine, for a Windows build)
# Optional environment:
#   CHECK_WITH      a checker that runs the program only, not the oracle
#                   (valgrind and its options), split at blanks
# and for the cases that only a Unix build can run:
#   EXEC_EMPTY      helper that runs a program with an empty argv
#   FAIL_APR_START  LD_PRELOAD library that makes APR's start-up fail

set -u
prog=$1 oracle=$2
case $3 in
lf) nl=$'\n' ;;
crlf) nl=$'\r\n' ;;
*) echo "cli.sh: line ending must be lf or crlf, not '$3'" >&2; exit 2 ;;
esac
shift 3
emulator=("$@")
read -r -a checker <<<"${CHECK_WITH-}"

wine=0
case ${emulator[0]-} in
*wine*)
    wine=1
    # Quiet, and with the prefix made before any standard error is compared.
    export WINEDEBUG=-all
    wineboot --init >/dev/null 2>&1
    ;;
esac

# name_of PATH: the name a program run as PATH sees for itself.  Under Wine,
# APR rebuilds the arguments from the Windows command line, where the path
# is Wine's DOS path.
name_of() {
    if [ $wine = 1 ]; then
        winepath -w "$1" || exit 2
    else
        printf '%s\n' "$1"
    fi
}
prog_name=$(name_of "$prog") || exit 2

work=$(mktemp -d) || exit 2
trap 'rm -rf "$work"' EXIT
passed=0 failed=0

# apr_text CODE: APR's text for CODE, from the oracle, with no newline.
apr_text() {
    "${emulator[@]}" "$oracle" "$1" || {
        echo "cli.sh: the oracle failed for $1" >&2
        exit 2
    }
}

# run [ARG...]: runs the program; leaves out, err and status.
run() {
    "${emulator[@]}" "${checker[@]}" "$prog" "$@" >"$work/out" 2>"$work/err"
    status=$?
}

# verdict NAME STATUS: compares out, err and status with exp_out, exp_err
# and STATUS, each on its own.
verdict() {
    local name=$1 want=$2 ok=1
    if ! cmp -s "$work/exp_out" "$work/out"; then
        ok=0
        echo "  standard output differs:"
        diff <(od -c "$work/exp_out") <(od -c "$work/out") | sed 's/^/    /'
    fi
    if ! cmp -s "$work/exp_err" "$work/err"; then
        ok=0
        echo "  standard error differs:"
        diff <(od -c "$work/exp_err") <(od -c "$work/err") | sed 's/^/    /'
    fi
    if [ "$status" != "$want" ]; then
        ok=0
        echo "  exit status $status, expected $want"
    fi
    if [ $ok = 1 ]; then
        passed=$((passed + 1))
        echo "PASS: $name"
    else
        failed=$((failed + 1))
        echo "FAIL: $name"
    fi
}

# report NAME CODE [ARG...]: the run reports CODE with APR's text for it.
report() {
    local name=$1 code=$2
    shift 2
    { printf '%s: ' "$code"; apr_text "$code"; printf '%s' "$nl"; } \
        >"$work/exp_out"
    : >"$work/exp_err"
    run "$@"
    verdict "$name" 0
}

# usage NAME [ARG...]: the run is a misuse of the command line.
usage() {
    local name=$1
    shift
    : >"$work/exp_out"
    printf 'Usage: %s apr-error-code%s' "$prog_name" "$nl" >"$work/exp_err"
    run "$@"
    verdict "$name" 1
}

#      name                 code          argument
# One region of APR's status space after another.
report success              0             0
report os-errno             2             2
report os-errno-last        19999         19999
report apr-error            20014         20014
report apr-status-eof       70014         70014
report apr-util-status      100000        100000
report user-code            120000        120000
report canonical-error      620001        620001
report resolver-error       670002        670002
report system-error         720002        720002
report negative             -1            -1
report negative-apr         -70014        -70014
report int32-max            2147483647    2147483647
report int32-min            -2147483648   -2147483648
# Out of range: saturated at the bound, never wrapped.
report over-max             2147483647    2147483648
report over-max-unsigned    2147483647    4294967295
report over-max-2-to-32     2147483647    4294967296
report over-max-huge        2147483647    123456789012345678901234567890
report under-min            -2147483648   -2147483649
report under-min-huge       -2147483648   -98765432109876543210987654321
report zeros-then-digits    7             000000000000000000000000000007
# atoi's grammar, kept as it stands.
report text                 0             abc
report empty                0             ''
report hex-stops-at-x       0             0x10
report blanks-sign-letters  -5            '   -5abc'
report plus                 7             +7
report white-space-kinds    42            $'\t\n\v\f\r 42'
report sign-alone           0             -
report two-signs            0             +-5
report blank-after-sign     0             '- 5'
report trailing-blank       12            '12 34'
report no-options           0             --help
report white-space-only     0             $' \t '
report not-utf-8            0             $'\xff\xfe\x80'
# The longest argument a command line carries: Linux takes 128 KiB less
# one byte in one argument, Windows 32 Ki characters in the whole line.
# (Megabyte arguments, which neither can pass, are in parse_code_test.)
long=131071
[ $wine = 1 ] && long=32000
report long-digits          2147483647    "$(printf '%*s' $long '' | tr ' ' 9)"
report long-zeros-then-code 70014         "$(printf '%*s' $((long - 5)) '' | tr ' ' 0)70014"
report long-white-space     0             "$(printf '%*s' $long '')"
report long-junk-after-code -5            "-5$(head -c $((long - 2)) /dev/zero | tr '\0' '\377')"
# The command line.
usage  no-argument
usage  two-arguments        1 2
usage  three-arguments      1 2 3
usage  two-empty            '' ''

# The program name as invoked, when it is not the path that was run (Unix:
# Windows has no name apart from the command line).
if [ "$nl" = $'\n' ] && [ ${#emulator[@]} = 0 ] && [ ${#checker[@]} = 0 ]; then
    : >"$work/exp_out"
    printf 'Usage: %s apr-error-code%s' other-name "$nl" >"$work/exp_err"
    (exec -a other-name "$prog" >"$work/out" 2>"$work/err")
    status=$?
    verdict program-name-as-invoked 1
fi

# A name outside ASCII arrives as UTF-8: on Windows only because APR
# rebuilds the arguments from the wide command line.
dir="$work/bin-$(printf '\303\274\316\273')" # bin-ü lambda
mkdir "$dir"
cp "$prog" "$dir/" || exit 2
[ "$nl" = $'\r\n' ] && { cp "$(dirname "$prog")"/*.dll "$dir/" || exit 2; }
moved=$dir/$(basename "$prog")
: >"$work/exp_out"
printf 'Usage: %s apr-error-code%s' "$(name_of "$moved")" "$nl" >"$work/exp_err"
"${emulator[@]}" "${checker[@]}" "$moved" >"$work/out" 2>"$work/err"
status=$?
verdict program-name-not-ascii 1

# An empty argument vector: the tool names itself.
if [ -n "${EXEC_EMPTY-}" ]; then
    : >"$work/exp_out"
    printf 'Usage: codexplain apr-error-code%s' "$nl" >"$work/exp_err"
    "$EXEC_EMPTY" "$prog" >"$work/out" 2>"$work/err"
    status=$?
    verdict empty-argument-vector 1
fi

# A report that cannot be written is a failure, with errno's text
# (apr_strerror gives strerror's text below 20000).
write_error() {
    local name=$1 errno=$2
    : >"$work/exp_out"
    { printf '%s: cannot write the report: ' "$prog_name"; apr_text "$errno"
      printf '%s' "$nl"; } >"$work/exp_err"
}
if [ -w /dev/full ]; then
    write_error stdout-full 28 # ENOSPC
    "${emulator[@]}" "${checker[@]}" "$prog" 70014 >/dev/full 2>"$work/err"
    status=$?
    verdict stdout-full 1
fi
write_error stdout-closed 9 # EBADF
"${emulator[@]}" "${checker[@]}" "$prog" 70014 >&- 2>"$work/err"
status=$?
verdict stdout-closed 1

# APR's start-up fails: one line with APR's text, no report, status 1.
start_failure() {
    local call=$1 code=$2
    : >"$work/exp_out"
    { printf '%s: %s: ' "$prog_name" "$call"; apr_text "$code"
      printf '%s' "$nl"; } >"$work/exp_err"
    LD_PRELOAD=$FAIL_APR_START FAIL_APR_CALL=$call FAIL_APR_STATUS=$code \
        "${checker[@]}" "$prog" 70014 >"$work/out" 2>"$work/err"
    status=$?
    verdict "$call-fails" 1
}
if [ -n "${FAIL_APR_START-}" ]; then
    start_failure apr_app_initialize 12 # ENOMEM
    start_failure apr_pool_create_ex 20002 # APR_ENOPOOL
fi

echo "$passed passed, $failed failed"
[ $failed = 0 ]
