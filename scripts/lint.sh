#!/bin/sh
# lint.sh: the house style, checked: the C and C++ sources against
# .clang-format, the shell scripts under shellcheck (warnings and above;
# the findings below that are read and mended by hand).  Changes nothing.
set -eu
cd "$(dirname "$0")/.."
scripts/install-packages lint.sh lint

status=0
sources=$(find src tests bench cmake -name '*.[ch]' -o -name '*.cpp' | sort)
# shellcheck disable=SC2086  # paths without blanks, from the tree itself
clang-format --dry-run --Werror $sources || status=1
# Every shell script of the tree, by its first line.
scripts=$(find .ci bench scripts -type f | sort | while read -r f; do
    head -n 1 "$f" | grep -q '^#!.*sh$' && echo "$f"
done)
# shellcheck disable=SC2086  # paths without blanks, from the tree itself
shellcheck -S warning $scripts || status=1
[ "$status" = 0 ] && echo "lint.sh: clean"
exit "$status"
