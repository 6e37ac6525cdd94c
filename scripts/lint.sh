#!/bin/sh
# lint.sh: the house style, checked: the C and C++ sources against
# .clang-format (by clang-format 19, which Debian 12 and 13 both carry:
# another version lays some code out otherwise), the shell scripts under shellcheck (warnings and above;
# the findings below that are read and mended by hand), the hosted
# runners' workflows against GitHub's schema (action-validator, from the
# npm registry at a pinned version).  Changes nothing.
set -eu
cd "$(dirname "$0")/.."
scripts/install-packages lint.sh lint

status=0
sources=$(find src tests bench cmake -name '*.[ch]' -o -name '*.cpp' | sort)
# shellcheck disable=SC2086  # paths without blanks, from the tree itself
clang-format-19 --dry-run --Werror $sources || status=1
# Every shell script of the tree, by its first line.
scripts=$(find .ci bench scripts cmake -type f | sort | while read -r f; do
    head -n 1 "$f" | grep -q '^#!.*sh$' && echo "$f"
done)
# shellcheck disable=SC2086  # paths without blanks, from the tree itself
shellcheck -S warning $scripts || status=1
command -v npm >/dev/null || scripts/install-packages lint.sh -- npm
validator=$(mktemp -d)
npm install --prefix "$validator" --no-save --no-audit --no-fund --silent \
    @action-validator/cli@0.6.0 @action-validator/core@0.6.0
for workflow in .github/workflows/*.yml; do
    "$validator/node_modules/.bin/action-validator" "$workflow" || status=1
done
rm -rf "$validator"
[ "$status" = 0 ] && echo "lint.sh: clean"
exit "$status"
