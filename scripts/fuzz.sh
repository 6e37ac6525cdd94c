#!/bin/sh
# fuzz.sh [SECONDS] [BUILD_DIR]: fuzz the argument conversion for a while
# (default 60 s) with the sanitizer build in BUILD_DIR (default
# build-sanitize), configured with the "sanitize" preset.
#
# The search starts from the seed corpus in tests/fuzz/corpus and works in
# a scratch copy.  An input that breaks the rule is saved into the corpus
# as crash-*, where ctest's fuzz-corpus test runs it from then on: commit
# it with the fix.
set -eu
src=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build=${2:-$src/build-sanitize}

# Configured every time: cheap when nothing changed, and it mends a folder
# left by a configure that failed (clang not yet installed, say).
if ! command -v clang++ >/dev/null 2>&1; then
    echo "fuzz.sh: libFuzzer needs clang (Debian: apt-get install clang libclang-rt-dev)" >&2
    exit 2
fi
(cd "$src" && cmake --preset sanitize -B "$build" >/dev/null)
cmake --build "$build" --target fuzz_parse_code

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/corpus" "$work/found"
cp "$src"/tests/fuzz/corpus/* "$work/corpus/"

# Inputs up to a megabyte; -max_len also bounds what mutations grow to.
if "$build/tests/fuzz_parse_code" -max_total_time="$seconds" -max_len=1048576 \
        -len_control=100 -print_final_stats=1 \
        -artifact_prefix="$work/found/" "$work/corpus" >"$work/log" 2>&1; then
    # libFuzzer's progress lines run to thousands: its summary only.
    grep '^stat::' "$work/log" || true
    echo "fuzz.sh: no failure in $seconds s"
else
    tail -n 40 "$work/log" >&2
    for f in "$work"/found/*; do
        [ -f "$f" ] || continue
        name=crash-$(sha1sum "$f" | cut -c1-16)
        cp "$f" "$src/tests/fuzz/corpus/$name"
        echo "fuzz.sh: saved a failing input as tests/fuzz/corpus/$name" >&2
    done
    exit 1
fi
