#!/bin/sh
# manual.sh PAGE: the manual page renders without a warning.
# Exit 77 (skipped) where man is not installed.
command -v man >/dev/null 2>&1 || { echo "man is not installed"; exit 77; }
err=$(man --warnings -l "$1" 2>&1 >/dev/null)
if [ -n "$err" ]; then
    printf 'man reports:\n%s\n' "$err"
    exit 1
fi
# It is the page of this tool, with its sections.
page=$(MANWIDTH=80 man -l "$1" 2>/dev/null)
for section in NAME SYNOPSIS DESCRIPTION 'EXIT STATUS' EXAMPLES 'SEE ALSO'; do
    printf '%s\n' "$page" | grep -qx "$section" || {
        echo "no section $section"
        exit 1
    }
done
echo "renders cleanly"
