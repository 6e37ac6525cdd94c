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
shellcheck -S warning .ci/run bench/run scripts/*.sh scripts/install-packages || status=1
[ "$status" = 0 ] && echo "lint.sh: clean"
exit "$status"
