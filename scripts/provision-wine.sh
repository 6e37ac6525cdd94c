#!/bin/sh
# provision-wine.sh ROUTE: provision a Windows route of CMakePresets.json on a
# Debian machine, so that "cmake --workflow --preset ROUTE" then builds
# codexplain.exe, runs its whole suite under Wine and makes its zip.  The
# routes are described in HACKING.md (Windows); this script reads what it
# needs from the route's configure preset:
#   CMAKE_TOOLCHAIN_FILE     MinGW-w64 for msvcrt or for the UCRT, or clang-cl
#                            (cmake/msvc-wine)
#   CODEXPLAIN_APR_VERSION   the APR release to build
#   CODEXPLAIN_APR_ARCHIVE_URL  where it names a local folder, APR's
#                            source archive goes there (apr-VERSION.tar.bz2),
#                            for configure's download of it
#   and the route's environment (Wine's prefix and settings), in which it
#   runs; it provisions DEPS, the folder that holds the route's Wine prefix.
# What APR's prefix stands for follows from the toolchain, and so how APR
# is built and what the prefix holds beside APR's own install (APR's
# licence and notice, which go into the zip), no more than the real one:
#   MinGW-w64, msvcrt   APR's CMake build; LICENSE and NOTICE in
#                       share/licenses/apr, as a distribution's package
#                       lays them down
#   MinGW-w64, UCRT     MSYS2's mingw-w64-apr: APR's configure, shared and
#                       static, into a prefix laid out as MSYS2's, holding
#                       what that package installs (APR's make install
#                       alone, no notices)
#   clang-cl            vcpkg's apr port: APR's CMake build;
#                       share/apr/copyright (APR's LICENSE) and no NOTICE,
#                       with APR's archive in the downloads of the
#                       platform's cache (XDG_CACHE_HOME), as vcpkg leaves
#                       it there
# It installs what is missing (the windows or msvc-wine set of
# scripts/packages.list, and locales; as root, else through sudo), fetches
# APR's upstream source from the Debian release that carries that release,
# adjusts it (each adjustment checked to have taken), builds it into
# DEPS/apr, which the preset names (APR_ROOT, CMAKE_PREFIX_PATH
# or PKG_CONFIG_LIBDIR), makes clang-cl's sysroot where the route needs
# one (libc++ from the LLVM source of the machine's own Debian release),
# and starts the route's Wine prefix.  Run again, it builds only what is
# missing.
set -eu

# The APR releases that Debian's archive carries, and the suite of each.
apr_suites="1.7.2:bookworm 1.7.5:trixie"

if [ $# -ne 1 ] || [ -z "$1" ] || [ "${1#-}" != "$1" ]; then
    echo "usage: provision-wine.sh ROUTE (a configure preset: wine-mingw, wine-ucrt, wine-clang-cl, or one that inherits one)" >&2
    exit 2
fi
route=$1
src=$(cd "$(dirname "$0")/.." && pwd)
# (cmake first: it reads the preset.)
"$src/scripts/install-packages" provision-wine.sh -- cmake
if ! preset=$(cmake -S "$src" --preset "$route" -N 2>&1); then
    printf '%s\n' "$preset" >&2
    echo "provision-wine.sh: no configure preset $route for this machine" >&2
    exit 2
fi
# The preset's values, as cmake lists them:   NAME[:TYPE]="VALUE"
preset_value() {
    printf '%s\n' "$preset" | sed -n "s/^  $1\(:[A-Z]*\)\{0,1\}=\"\(.*\)\"\$/\2/p"
}
# The route's environment, for this script and the programs it starts.
for name in $(printf '%s\n' "$preset" |
    sed -n '/^Preset environment variables:/,$s/^  \([A-Za-z_][A-Za-z0-9_]*\)=.*/\1/p'); do
    export "$name=$(preset_value "$name")"
done
toolchain=$(preset_value CMAKE_TOOLCHAIN_FILE)
apr_version=$(preset_value CODEXPLAIN_APR_VERSION)
archive_url=$(preset_value CODEXPLAIN_APR_ARCHIVE_URL)
deps=$(dirname "${WINEPREFIX:-.}")
case $toolchain in
*/mingw-w64-x86_64.cmake) triple=x86_64-w64-mingw32 stand_in=apr-cmake ;;
*/mingw-w64-ucrt-x86_64.cmake) triple=x86_64-w64-mingw32ucrt stand_in=msys2 ;;
*/msvc-wine/toolchain.cmake) triple=clang-cl stand_in=vcpkg ;;
*) echo "provision-wine.sh: $route's toolchain (${toolchain:-none}) is no Windows toolchain of this tree" >&2; exit 2 ;;
esac
apr_build_by=cmake
[ "$stand_in" != msys2 ] || apr_build_by=configure
if [ -z "${WINEPREFIX:-}" ]; then
    echo "provision-wine.sh: $route sets no WINEPREFIX: it does not inherit the wine preset" >&2
    exit 2
fi
if [ "$stand_in" = vcpkg ] && [ -z "${XDG_CACHE_HOME:-}" ]; then
    echo "provision-wine.sh: $route stands for vcpkg, but sets no XDG_CACHE_HOME, the platform cache whose downloads hold APR's archive" >&2
    exit 2
fi
apr_suite=
for entry in $apr_suites; do
    [ "${entry%%:*}" = "$apr_version" ] && apr_suite=${entry#*:}
done
if [ -z "$apr_suite" ]; then
    echo "provision-wine.sh: no Debian release known to carry APR ${apr_version:-(none given)} (known: $apr_suites)" >&2
    exit 2
fi

# Each APR release has its own folders; DEPS/apr (DEPS: the folder of the
# route's Wine prefix) points to the one built last.
mkdir -p "$deps"
apr_src=$deps/apr-$apr_version-src
apr_build=$deps/apr-$apr_version-build
apr_root=$deps/apr-$apr_version
# APR's makefiles split a path at its blanks: where the folder's path holds
# one, its configure build and its prefix go to a folder of /var/tmp of
# this folder's own (DEPS/apr points there, as always).
case $deps in
*" "*)
    if [ "$apr_build_by" = configure ]; then
        away=/var/tmp/codexplain-apr-$(printf '%s' "$deps" | cksum | cut -d' ' -f1)
        apr_src=$away/apr-$apr_version-src
        apr_root=$away/apr-$apr_version
    fi
    ;;
esac

# --- tools -----------------------------------------------------------------
# (locales: the language tests make their locales with localedef.)
if [ "$triple" = clang-cl ]; then
    "$src/scripts/install-packages" provision-wine.sh msvc-wine locales
else
    "$src/scripts/install-packages" provision-wine.sh windows locales
fi
if [ "$triple" = x86_64-w64-mingw32ucrt ] && ! command -v "$triple-g++" >/dev/null; then
    if ! apt-cache show g++-mingw-w64-ucrt64 >/dev/null 2>&1; then
        echo "provision-wine.sh: $route needs MinGW-w64 for the UCRT (Debian's g++-mingw-w64-ucrt64, from Debian 13 on), which this machine's release lacks" >&2
        exit 2
    fi
    "$src/scripts/install-packages" provision-wine.sh -- g++-mingw-w64-ucrt64
fi
# APR's configure builds a tool that runs at build time, with the build
# machine's own C compiler.
[ "$apr_build_by" = cmake ] || "$src/scripts/install-packages" provision-wine.sh -- gcc libc6-dev

# --- sources, through a private apt configuration ----------------------------
# deb-src entries for the suite that carries the release, made from the
# machine's own entries by scripts/private-apt.  Only the upstream tarball
# is fetched, which apt checks against the signed index.
# fetch_upstream PACKAGE SUITE VERSION: the upstream tarball of source
# PACKAGE at VERSION (a pattern) from SUITE, into $tarball.
fetch_upstream() {
    rm -rf "$deps/download"
    mkdir -p "$deps/download"
    "$src/scripts/private-apt" "$deps/apt" --source "$2"
    # A suite without some of its parts (no -updates or -security on a
    # mirror) fails that part of the update; the download below says
    # whether the one that matters answered.
    APT_CONFIG=$deps/apt/apt.conf apt-get update ||
        echo "provision-wine.sh: some deb-src indexes failed" >&2
    (cd "$deps/download" &&
        APT_CONFIG=$deps/apt/apt.conf apt-get source --download-only --tar-only "$1/$2") || true
    tarball=$(find "$deps/download" -name "$1_$3.orig.tar.*" \
        ! -name '*.asc' | head -n 1)
    if [ -z "$tarball" ]; then
        offered=$(APT_CONFIG=$deps/apt/apt.conf apt-get showsrc "$1" 2>/dev/null |
            sed -n 's/^Version: //p' | sort -u | tr '\n' ' ')
        echo "provision-wine.sh: $2 does not carry $1 $3; on offer: ${offered:-nothing}" >&2
        exit 1
    fi
}

# --- APR for Windows ---------------------------------------------------------
# APR's CMake build is written for MSVC; these adjustments let MinGW-w64
# build it on a case-sensitive file system.  Each is made where the
# release holds what it mends, and then checked to have taken; one that a
# release does not need is left out with a note.
# adjust WHAT FILE NEEDED SED_SCRIPT DONE [GONE]: where FILE matches the
# pattern NEEDED, apply SED_SCRIPT, after which it must match DONE (and no
# longer match GONE).
adjust() {
    file=$apr_src/$2
    if grep -q -- "$3" "$file"; then
        sed -i -- "$4" "$file"
        if ! grep -q -- "$5" "$file" ||
            { [ -n "${6:-}" ] && grep -q -- "$6" "$file"; }; then
            echo "provision-wine.sh: APR $apr_version's $2 did not take the adjustment: $1" >&2
            exit 1
        fi
    else
        echo "provision-wine.sh: APR $apr_version needs no adjustment in $2: $1"
    fi
}

adjust_apr_source() {
    adjust "the include spelt as on Windows' case-insensitive file system" \
        misc/win32/apr_app.c '#include "ShellAPI.h"' \
        's/#include "ShellAPI.h"/#include <shellapi.h>/' '<shellapi.h>'
    adjust "MinGW's netioapi.h declares no NET_IFINDEX without ifdef.h" \
        include/arch/win32/apr_arch_misc.h '^#if HAVE_IF_NAMETOINDEX$' \
        's/^#if HAVE_IF_NAMETOINDEX$/#include <ifdef.h>\n&/' '<ifdef.h>'
    adjust "windres rejects the ## pasting; plain commas make the same list" \
        include/apr_version.h '##' \
        's/APR_MAJOR_VERSION ##,/APR_MAJOR_VERSION,/; s/##APR_MINOR_VERSION ##,/APR_MINOR_VERSION,/; s/##APR_PATCH_VERSION/APR_PATCH_VERSION/' \
        'APR_MAJOR_VERSION,' '##'
    # The generator runs at build time: named as a target, it runs through
    # CMAKE_CROSSCOMPILING_EMULATOR (Wine).
    adjust "the build-time generator runs through Wine" \
        CMakeLists.txt 'COMMAND \$<TARGET_FILE:gen_test_char> >' \
        's/COMMAND \$<TARGET_FILE:gen_test_char> >/COMMAND gen_test_char >/' \
        'COMMAND gen_test_char >'
    adjust "if_nametoindex and if_indextoname live in iphlpapi" \
        CMakeLists.txt '^  rpcrt4$' \
        's/^  rpcrt4$/  rpcrt4\n  iphlpapi/' '^  iphlpapi$'
}

# What every build of APR for Windows takes: COM_NO_WINDOWS_H defuses the
# MSVC-only __wtypes_h__ trick around accctrl.h; NETIOAPI_API_ and
# IF_NAMESIZE are what MinGW's headers (and Wine's) lack.  GCC's own:
# HAVE_ATOMIC_BUILTINS*, its builtins, instead of the generic 64-bit
# fallback that the Windows sources do not have; and -Wno-error=..., since
# GCC 14 (Debian 13's MinGW) makes errors of what GCC 12 only warns of, and
# APR 1.7's Windows sources hold both (pointer arguments that differ in
# const, and if_nametoindex and if_indextoname used without their
# declarations, in the IPv6 scope-id code, which codexplain never calls).
apr_cppflags="-DCOM_NO_WINDOWS_H -DNETIOAPI_API_=WINAPI -DIF_NAMESIZE=256"
gcc_flags="-Wno-error=incompatible-pointer-types -Wno-error=implicit-function-declaration -Wno-error=int-conversion"

# APR's CMake build, with the route's toolchain and Ninja.  MinGW: GCC's
# flags, and empty prefixes (set after project()) keep APR's names
# libapr-1.dll and libapr-1.dll.a.  clang-cl: /MD by policy in every
# configuration (APR's CMakeLists.txt predates CMake 3.15).
build_apr_cmake() {
    if [ "$triple" = clang-cl ]; then
        cflags=$apr_cppflags
        set -- -DCMAKE_POLICY_DEFAULT_CMP0091=NEW
    else
        cflags="$apr_cppflags -DHAVE_ATOMIC_BUILTINS=1 -DHAVE_ATOMIC_BUILTINS64=1 $gcc_flags"
        printf '%s\n' 'set(CMAKE_SHARED_LIBRARY_PREFIX "")' \
            'set(CMAKE_IMPORT_LIBRARY_PREFIX "")' \
            'set(CMAKE_STATIC_LIBRARY_PREFIX "")' >"$deps/apr-no-lib-prefix.cmake"
        set -- -DCMAKE_PROJECT_APR_INCLUDE="$deps/apr-no-lib-prefix.cmake"
    fi
    CFLAGS=$cflags "$src/scripts/quietly" "$apr_build.log" \
        cmake -G Ninja -S "$apr_src" -B "$apr_build" \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$apr_root" \
        -DAPR_BUILD_TESTAPR=OFF -DINSTALL_PDB=OFF "$@"
    "$src/scripts/quietly" "$apr_build.log" cmake --build "$apr_build"
    "$src/scripts/quietly" "$apr_build.log" cmake --install "$apr_build"
}

# APR's configure, shared and static as MSYS2's package builds it
# (--enable-shared --enable-static; MSYS2's other options are left out),
# in the source folder.  The answers that a cross build cannot find: the
# robust-mutex run test, the formats of an 8-byte ssize_t where long has
# 4 (GCC 14 finds wrong ones), and GCC's atomic builtins, as a native run
# finds them; and if_nametoindex and if_indextoname live in iphlpapi.  A
# GCC whose protector lives in libssp-0.dll (Debian 13's MinGW) finds its
# static libssp.a first, in a folder beside APR's prefix, so that the DLL
# needs no second-level DLL.  (libtool builds no DLL against -l:libssp.a.)
build_apr_configure() {
    ssp=$("$triple-gcc" -print-file-name=libssp.a)
    ssp_dir=$(dirname "$apr_root")/static-ssp
    mkdir -p "$ssp_dir"
    [ ! -f "$ssp" ] || cp "$ssp" "$ssp_dir/"
    (cd "$apr_src" &&
        "$src/scripts/quietly" "$apr_build.log" ./configure --host="$triple" \
            --prefix="$apr_root" --enable-shared --enable-static \
            CPPFLAGS="$apr_cppflags" CFLAGS="-O2 $gcc_flags" \
            LDFLAGS="-L$ssp_dir" LIBS=-liphlpapi \
            apr_cv_mutex_robust_shared=no ssize_t_fmt=I64d size_t_fmt=I64u \
            ap_cv_atomic_builtins=yes ap_cv_atomic_builtins64=yes \
            ap_cv__atomic_builtins=yes ap_cv__atomic_builtins64=yes &&
        "$src/scripts/quietly" "$apr_build.log" make -j"$(nproc)" &&
        "$src/scripts/quietly" "$apr_build.log" make install)
}

# --- the route's Wine prefix ---------------------------------------------------
# Wine prints its first start-up of a prefix on standard error: done here,
# before APR's build runs its generator and the tests compare standard
# error.
mkdir -p "$WINEPREFIX"
wineboot --init >/dev/null 2>&1 || true

# --- clang-cl's sysroot --------------------------------------------------------
if [ "$triple" = clang-cl ]; then
    if [ ! -f "$MSVC_WINE_SYSROOT/lib/libc++.lib" ]; then
        # shellcheck source=/dev/null  # the machine's own
        fetch_upstream llvm-toolchain-19 "$(. /etc/os-release && echo "$VERSION_CODENAME")" '*'
    fi
    "$src/scripts/quietly" "$deps/msvc-sysroot.log" \
        sh "$src/cmake/msvc-wine/sysroot.sh" "$MSVC_WINE_SYSROOT" "${tarball:-}"
    rm -rf "$deps/download"
    echo "provision-wine.sh: clang-cl's sysroot in $MSVC_WINE_SYSROOT"
fi

# --- APR -------------------------------------------------------------------------
# Its source archive, kept: APR's own bytes (Debian's orig tarball is
# Apache's apr-VERSION.tar.bz2).
archive=$deps/apr-$apr_version.tar.bz2
if [ ! -f "$archive" ]; then
    fetch_upstream apr "$apr_suite" "$apr_version"
    cp "$tarball" "$archive.part" && mv "$archive.part" "$archive"
    rm -rf "$deps/download"
    echo "provision-wine.sh: APR $apr_version's source from $apr_suite"
fi
if ! ls "$apr_root"/bin/libapr-1*.dll >/dev/null 2>&1; then
    rm -rf "$apr_src" "$apr_build" && mkdir -p "$apr_src"
    tar -xf "$archive" -C "$apr_src" --strip-components=1
    adjust_apr_source
    "build_apr_$apr_build_by"
fi
# What the prefix holds beside APR's install, as what it stands for has
# it (the head of this script).
rm -rf "$apr_root/share/licenses/apr" "$apr_root/share/apr"
case $stand_in in
apr-cmake)
    mkdir -p "$apr_root/share/licenses/apr"
    tar -xjf "$archive" -C "$apr_root/share/licenses/apr" --strip-components=1 \
        "apr-$apr_version/LICENSE" "apr-$apr_version/NOTICE"
    ;;
vcpkg)
    mkdir -p "$apr_root/share/apr" "$XDG_CACHE_HOME/vcpkg/downloads"
    tar -xOjf "$archive" "apr-$apr_version/LICENSE" >"$apr_root/share/apr/copyright"
    cp "$archive" "$XDG_CACHE_HOME/vcpkg/downloads/apr-$apr_version.tar.bz2"
    ;;
esac
case $archive_url in
/*)
    mkdir -p "$archive_url"
    cp "$archive" "$archive_url/apr-$apr_version.tar.bz2"
    ;;
esac
ln -sfn "$apr_root" "$deps/apr"
echo "provision-wine.sh: built" "$deps"/apr/bin/libapr-1*.dll
# The prefix's own processes (its first start goes on in the background)
# end before the tests start theirs.
wineserver -w || true
echo "provision-wine.sh: $route is ready: cmake --workflow --preset $route"
