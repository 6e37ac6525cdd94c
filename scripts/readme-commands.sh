#!/bin/sh
# readme-commands.sh: run, as written, every command block of the README
# that a "<!-- ci -->" line marks, in the README's order, from the top of
# the tree; stops at the first command that fails.  As an ordinary user,
# the commands that install or remove run through sudo, as the README says.
set -eu
cd "$(dirname "$0")/.."

sudo_word=
[ "$(id -u)" = 0 ] || sudo_word='sudo '

# The marked blocks' lines, one command a line.
commands=$(awk '
    /^<!-- ci -->$/ { marked = 1; next }
    marked && /^    / { sub(/^    /, ""); print; next }
    { marked = 0 }
' README.md)
if [ -z "$commands" ]; then
    echo "readme-commands.sh: no marked command in README.md" >&2
    exit 99
fi

printf '%s\n' "$commands" | while IFS= read -r command; do
    if [ -n "$sudo_word" ]; then
        command=$(printf '%s\n' "$command" |
            sed -e "s/\(^\|&& \)\(apt-get\|cmake --install\|rm\|rmdir\) /\1$sudo_word\2 /g")
    fi
    printf '+ %s\n' "$command"
    sh -c "$command" </dev/null || {
        echo "readme-commands.sh: the README's command failed: $command" >&2
        exit 1
    }
done
