#!/bin/bash
# install.sh BUILD_DIR ORACLE lf|crlf [EMULATOR...]: what an install of
# BUILD_DIR holds, and that the installed program runs from there.
#   Unix:    cmake --install into an empty prefix: bin/, the manual page,
#            README and licence under share/doc/codexplain.
#   Windows: the zip that cpack makes, unpacked into an empty folder:
#            codexplain.exe, libapr-1.dll, README.md, LICENSE side by side.
set -u
build=$1 oracle=$2 eol=$3
shift 3
emulator=("$@")
work=$(mktemp -d) || exit 2
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

if [ "$eol" = crlf ]; then
    nl=$'\r\n'
    (cd "$work" && cpack --config "$build/CPackConfig.cmake" -G ZIP -B "$work/pkg") \
        >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
    zip=$(ls "$work"/pkg/*.zip) || fail "no zip made"
    mkdir "$work/root"
    (cd "$work/root" && cmake -E tar xf "$zip") || fail "unpacking $zip"
    expected=$'LICENSE\nREADME.md\ncodexplain.exe\nlibapr-1.dll'
    program=$work/root/codexplain.exe
    export WINEDEBUG=-all
else
    nl=$'\n'
    cmake --install "$build" --prefix "$work/root" >"$work/install.log" 2>&1 ||
        { cat "$work/install.log"; fail "cmake --install"; }
    expected=$'bin/codexplain\nshare/doc/codexplain/LICENSE\nshare/doc/codexplain/README.md'
    expected+=$'\nshare/man/man1/codexplain.1'
    program=$work/root/bin/codexplain
fi

# The layout, without the Debian-only extras of the doc folder.
got=$(cd "$work/root" && find . -type f | sed 's|^\./||' |
    grep -v '^share/doc/codexplain/\(copyright\|changelog\.gz\)$' | LC_ALL=C sort)
[ "$got" = "$expected" ] || fail "installed files:"$'\n'"$got"$'\n'"expected:"$'\n'"$expected"

# The installed program runs where it was put and says what APR says.
want="70014: $("${emulator[@]}" "$oracle" 70014)$nl"
got=$("${emulator[@]}" "$program" 70014; echo x)
[ "$got" = "${want}x" ] || fail "installed program printed: $got"
echo "PASS: installed layout and program"
