#!/bin/sh
# windows-x64.sh [BUILD_DIR]: build codexplain for 64-bit Windows on a
# Debian machine and run its whole test suite under Wine.
#
# Installs what is missing (mingw-w64, wine64, bzip2: as root, else
# through sudo), fetches APR 1.7.2's source from Debian's apr source
# package, builds libapr-1.dll with MinGW-w64, cross-compiles
# codexplain.exe against it and runs ctest under Wine.
# Afterwards BUILD_DIR/codexplain.exe runs with libapr-1.dll beside it,
# and BUILD_DIR holds the zip codexplain-VERSION-windows-x64.zip.
set -eu

apr_version=1.7.2
src=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build-windows-x64}
mkdir -p "$build"
build=$(cd "$build" && pwd)
toolchain=$src/cmake/toolchains/mingw-w64-x86_64.cmake
deps=$build/_deps
apr_root=$deps/apr

# --- tools -----------------------------------------------------------------
missing=
for tool in x86_64-w64-mingw32-gcc:mingw-w64 x86_64-w64-mingw32-g++:mingw-w64 \
        wine:wine winepath:wine wineboot:wine /usr/lib/wine/wine64:wine64 \
        cmake:cmake make:make bzip2:bzip2 xz:xz-utils; do
    command -v "${tool%%:*}" >/dev/null 2>&1 || missing="$missing ${tool#*:}"
done
if [ -n "$missing" ]; then
    packages=$(printf '%s\n' $missing | sort -u | tr '\n' ' ' | sed 's/ $//')
    if [ "$(id -u)" = 0 ]; then
        as_root=
    elif command -v sudo >/dev/null 2>&1; then
        as_root=sudo
    else
        echo "windows-x64.sh: needs $packages; install as root: apt-get install $packages" >&2
        exit 2
    fi
    echo "windows-x64.sh: installing $packages" >&2
    $as_root apt-get update
    # shellcheck disable=SC2086  # a list of package names
    $as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y $packages
fi

# --- APR's source, through a private apt configuration ---------------------
# The deb-src entries are the machine's own deb entries with another type;
# the machine's apt state is left untouched.
fetch_apr_source() {
    apt_dir=$deps/apt
    rm -rf "$apt_dir"
    mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" \
        "$apt_dir/cache/archives/partial" "$deps/download"
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        sed 's/^Types:.*/Types: deb-src/' "$f" \
            >"$apt_dir/sources.list.d/$(basename "$f")"
    done
    if [ -f /etc/apt/sources.list ]; then
        sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list \
            >"$apt_dir/sources.list"
    else
        : >"$apt_dir/sources.list"
    fi
    set -- -o Dir::Etc::SourceList="$apt_dir/sources.list" \
        -o Dir::Etc::SourceParts="$apt_dir/sources.list.d" \
        -o Dir::State::Lists="$apt_dir/lists" \
        -o Dir::Cache="$apt_dir/cache" \
        -o APT::Sandbox::User=root
    # A source without deb-src entries fails its part of the update; the
    # download below says whether the one that matters answered.
    apt-get "$@" update || echo "windows-x64.sh: some deb-src indexes failed" >&2
    (cd "$deps/download" && apt-get "$@" source --download-only apr)
    tarball=$(ls "$deps/download/apr_$apr_version.orig.tar."* 2>/dev/null |
        grep -v '\.asc$' | head -n 1)
    if [ -z "$tarball" ]; then
        echo "windows-x64.sh: Debian's apr source is not version $apr_version" >&2
        exit 1
    fi
    rm -rf "$deps/apr-src" && mkdir -p "$deps/apr-src"
    tar -xf "$tarball" -C "$deps/apr-src" --strip-components=1
}

# --- APR for Windows ---------------------------------------------------------
# APR's CMake build is written for MSVC; these adjustments let MinGW-w64
# build it on a case-sensitive file system.
adjust_apr_source() {
    s=$deps/apr-src
    # The include is spelt as on Windows' case-insensitive file system.
    sed -i 's/#include "ShellAPI.h"/#include <shellapi.h>/' "$s/misc/win32/apr_app.c"
    # MinGW's netioapi.h declares no NET_IFINDEX without ifdef.h.
    sed -i 's/^#if HAVE_IF_NAMETOINDEX$/#include <ifdef.h>\n&/' \
        "$s/include/arch/win32/apr_arch_misc.h"
    # windres rejects the ## pasting; plain commas make the same list.
    sed -i 's/APR_MAJOR_VERSION ##,/APR_MAJOR_VERSION,/; s/##APR_MINOR_VERSION ##,/APR_MINOR_VERSION,/; s/##APR_PATCH_VERSION/APR_PATCH_VERSION/' \
        "$s/include/apr_version.h"
    # The generator runs at build time: named as a target, it runs through
    # CMAKE_CROSSCOMPILING_EMULATOR (Wine).
    sed -i 's/COMMAND \$<TARGET_FILE:gen_test_char> >/COMMAND gen_test_char >/' \
        "$s/CMakeLists.txt"
    # if_nametoindex and if_indextoname live in iphlpapi.
    sed -i 's/^  rpcrt4$/  rpcrt4\n  iphlpapi/' "$s/CMakeLists.txt"
    grep -q '<shellapi.h>' "$s/misc/win32/apr_app.c" &&
        grep -q '<ifdef.h>' "$s/include/arch/win32/apr_arch_misc.h" &&
        ! grep -q '##' "$s/include/apr_version.h" &&
        grep -q 'COMMAND gen_test_char >' "$s/CMakeLists.txt" &&
        grep -q '^  iphlpapi$' "$s/CMakeLists.txt" || {
        echo "windows-x64.sh: APR's source did not take the adjustments" >&2
        exit 1
    }
}

build_apr() {
    # COM_NO_WINDOWS_H: defuses the MSVC-only __wtypes_h__ trick around
    # accctrl.h.  NETIOAPI_API_, IF_NAMESIZE: what MinGW's headers lack.
    # HAVE_ATOMIC_BUILTINS*: GCC's builtins, instead of the generic 64-bit
    # fallback that the Windows sources do not have.
    # MinGW puts "lib" before library names; set after project(), empty
    # prefixes keep APR's names libapr-1.dll and libapr-1.dll.a.
    cat >"$deps/apr-no-lib-prefix.cmake" <<'CMAKE'
set(CMAKE_SHARED_LIBRARY_PREFIX "")
set(CMAKE_IMPORT_LIBRARY_PREFIX "")
set(CMAKE_STATIC_LIBRARY_PREFIX "")
CMAKE
    cmake -S "$deps/apr-src" -B "$deps/apr-build" \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$apr_root" \
        -DCMAKE_C_FLAGS="-DCOM_NO_WINDOWS_H -DNETIOAPI_API_=WINAPI -DIF_NAMESIZE=256 -DHAVE_ATOMIC_BUILTINS=1 -DHAVE_ATOMIC_BUILTINS64=1" \
        -DCMAKE_PROJECT_APR_INCLUDE="$deps/apr-no-lib-prefix.cmake" \
        -DAPR_BUILD_TESTAPR=OFF -DINSTALL_PDB=OFF
    cmake --build "$deps/apr-build" --parallel
    cmake --install "$deps/apr-build"
}

# APR's build is long and full of its own warnings: into a log, shown only
# when it fails.
build_apr_quietly() {
    if ! build_apr >"$deps/apr-build.log" 2>&1; then
        tail -n 60 "$deps/apr-build.log" >&2
        echo "windows-x64.sh: building APR failed; see $deps/apr-build.log" >&2
        exit 1
    fi
    echo "windows-x64.sh: built $apr_root/bin/libapr-1.dll"
}

# Wine prints its first start-up of a prefix on standard error; have it
# done before the tests compare standard error.
export WINEDEBUG=-all
export WINEPREFIX="${WINEPREFIX:-$deps/wineprefix}"

if [ ! -f "$apr_root/bin/libapr-1.dll" ]; then
    fetch_apr_source
    adjust_apr_source
    mkdir -p "$WINEPREFIX"
    wineboot --init >/dev/null 2>&1 || true
    build_apr_quietly
fi
wineboot --init >/dev/null 2>&1 || true

# --- codexplain ----------------------------------------------------------------
cmake -S "$src" -B "$build" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release \
    -DAPR_ROOT="$apr_root"
cmake --build "$build" --parallel
ctest --test-dir "$build" --output-on-failure --no-tests=error

# The zip for Windows users: codexplain.exe, libapr-1.dll, README, licence.
(cd "$build" && cpack -G ZIP)
