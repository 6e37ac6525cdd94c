#!/bin/sh
# windows-x64.sh [--toolchain mingw|clang-cl] [--crt msvcrt|ucrt] [--apr VERSION]
#                [--apr-build cmake|configure] [--find root|config|pkg-config]
#                [BUILD_DIR]: build
# codexplain for 64-bit Windows on a Debian machine and run its whole test
# suite under Wine.
#
# --crt names the C runtime: msvcrt.dll (the default: MinGW-w64's own, on
# any Debian release), or the Universal C Runtime, which MSVC and MSYS2's
# UCRT64 link (Debian 13's g++-mingw-w64-ucrt64).
#
# --toolchain names the compiler: MinGW-w64's GCC (the default), or
# clang-cl in Visual Studio's dialect against Wine's headers and import
# libraries (cmake/msvc-wine, whose README says what stands in for what),
# with APR's CMake build, Ninja and /W4 with warnings as errors, for the
# UCRT; its sysroot is built first, with libc++ from the source of the
# machine's Debian release.
#
# Installs what is missing (the windows, or msvc-wine, and locales sets
# of scripts/packages.list: the compilers, Wine, the archivers, CMake,
# mandoc for the manual, and the locale data for the language tests; as
# root, else through sudo),
# fetches the upstream source of APR VERSION (default: the first of
# apr_suites below; with the UCRT the one of the machine's own Debian
# release) from the Debian release that carries it, builds APR's DLL,
# cross-compiles codexplain.exe against it and runs ctest under Wine.
#
# --apr-build names how APR is built: by its CMake build (the default:
# bin/libapr-1.dll, include/), or by its own configure and libtool,
# shared and static as MSYS2's apr package builds it, into a prefix
# laid out as MSYS2's (bin/libapr-1-0.dll, lib/libapr-1.dll.a,
# lib/libapr-1.a, include/apr-1/, lib/pkgconfig/apr-1.pc).  --find names
# how the build finds it: APR_ROOT (root; the default for cmake), APR's own
# package config in CMAKE_PREFIX_PATH (config; APR 1.7.3 and later's CMake
# build installs one), or pkg-config alone (pkg-config; the default for
# configure, as an MSYS2 user's build finds it).  Afterwards BUILD_DIR
# (default build-windows-x64) holds codexplain.exe with APR's DLL beside
# it, _deps/apr (the APR it was built with: the windows-x64 preset's
# APR_ROOT), and the zip codexplain-VERSION-windows-x64.zip (with ucrt:
# -windows-x64-ucrt.zip; with clang-cl: -windows-x64-msvc.zip), one folder
# of that name inside; neither program nor DLL imports a MinGW runtime
# DLL, nor under ucrt msvcrt.dll.
set -eu

# The APR releases that Debian's archive carries, and the suite of each;
# the first is the default.
apr_suites="1.7.2:bookworm 1.7.5:trixie"

apr_version=
toolchain_name=mingw
apr_build_by=cmake
find_by=
crt=msvcrt
while [ $# -gt 0 ]; do
    case $1 in
    --apr) apr_version=$2; shift 2 ;;
    --apr-build) apr_build_by=$2; shift 2 ;;
    --find) find_by=$2; shift 2 ;;
    --crt) crt=$2; shift 2 ;;
    --toolchain) toolchain_name=$2; shift 2 ;;
    --) shift; break ;;
    -*) echo "usage: windows-x64.sh [--toolchain mingw|clang-cl] [--crt msvcrt|ucrt] [--apr VERSION] [--apr-build cmake|configure] [--find root|config|pkg-config] [BUILD_DIR]" >&2; exit 2 ;;
    *) break ;;
    esac
done
case $toolchain_name in
mingw) ;;
clang-cl)
    [ "$apr_build_by" = cmake ] ||
        { echo "windows-x64.sh: --toolchain clang-cl builds APR by its CMake build only" >&2; exit 2; }
    crt=ucrt
    ;;
*) echo "windows-x64.sh: --toolchain takes mingw or clang-cl, not $toolchain_name" >&2; exit 2 ;;
esac
# The default APR: the first for msvcrt, as always; for ucrt the release
# that the machine's Debian carries.
if [ -z "$apr_version" ]; then
    apr_version=${apr_suites%%:*}
    if [ "$crt" = ucrt ]; then
        # shellcheck source=/dev/null  # the machine's own
        host_suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
        for entry in $apr_suites; do
            [ "${entry#*:}" = "$host_suite" ] && apr_version=${entry%%:*}
        done
    fi
fi
apr_suite=
for entry in $apr_suites; do
    [ "${entry%%:*}" = "$apr_version" ] && apr_suite=${entry#*:}
done
if [ -z "$apr_suite" ]; then
    echo "windows-x64.sh: no Debian release known to carry APR $apr_version (known: $apr_suites)" >&2
    exit 2
fi
case $apr_build_by in
cmake) find_by=${find_by:-root} ;;
configure) find_by=${find_by:-pkg-config} ;;
*) echo "windows-x64.sh: --apr-build takes cmake or configure, not $apr_build_by" >&2; exit 2 ;;
esac
case $find_by in
root | config | pkg-config) ;;
*) echo "windows-x64.sh: --find takes root, config or pkg-config, not $find_by" >&2; exit 2 ;;
esac
case $crt in
msvcrt) triple=x86_64-w64-mingw32 toolchain_file=mingw-w64-x86_64.cmake ;;
ucrt) triple=x86_64-w64-mingw32ucrt toolchain_file=mingw-w64-ucrt-x86_64.cmake ;;
*) echo "windows-x64.sh: --crt takes msvcrt or ucrt, not $crt" >&2; exit 2 ;;
esac

src=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build-windows-x64}
mkdir -p "$build"
build=$(cd "$build" && pwd)
toolchain=$src/cmake/toolchains/$toolchain_file
[ "$toolchain_name" = mingw ] || toolchain=$src/cmake/msvc-wine/toolchain.cmake
# Each APR release and runtime has its own folders, so that a BUILD_DIR
# built again with another never mixes them.
deps=$build/_deps
apr_name=apr-$apr_version
[ "$crt" = msvcrt ] || apr_name=$apr_name-$crt
[ "$toolchain_name" = mingw ] || apr_name=$apr_name-msvc
[ "$apr_build_by" = cmake ] || apr_name=$apr_name-$apr_build_by
apr_src=$deps/$apr_name-src
apr_build=$deps/$apr_name-build
apr_root=$deps/$apr_name
# APR's makefiles split a path at its blanks: where BUILD_DIR's path holds
# one, its configure build and its prefix go to a folder of /var/tmp of
# this BUILD_DIR's own (_deps/apr points there, as always).
case $deps in
*" "*)
    if [ "$apr_build_by" = configure ]; then
        away=/var/tmp/codexplain-apr-$(printf '%s' "$deps" | cksum | cut -d' ' -f1)
        apr_src=$away/$apr_name-src
        apr_root=$away/$apr_name
    fi
    ;;
esac

# --- tools -----------------------------------------------------------------
# (locales: the language tests make their locales with localedef.)
if [ "$toolchain_name" = clang-cl ]; then
    "$src/scripts/install-packages" windows-x64.sh msvc-wine locales
else
    "$src/scripts/install-packages" windows-x64.sh windows locales
fi
if [ "$toolchain_name" = mingw ] && [ "$crt" = ucrt ] &&
    ! command -v "$triple-g++" >/dev/null; then
    if ! apt-cache show g++-mingw-w64-ucrt64 >/dev/null 2>&1; then
        echo "windows-x64.sh: --crt ucrt needs MinGW-w64 for the UCRT (Debian's g++-mingw-w64-ucrt64, from Debian 13 on), which this machine's release lacks" >&2
        exit 2
    fi
    "$src/scripts/install-packages" windows-x64.sh -- g++-mingw-w64-ucrt64
fi
# APR's configure builds a tool that runs at build time, with the build
# machine's own C compiler.
[ "$apr_build_by" = cmake ] || "$src/scripts/install-packages" windows-x64.sh -- gcc libc6-dev

# --- APR's source, through a private apt configuration ---------------------
# deb-src entries for the suite that carries the release, made from the
# machine's own entries by scripts/private-apt.  Only the upstream tarball
# is fetched, which apt checks against the signed index.
# fetch_upstream PACKAGE SUITE VERSION: the upstream tarball of source
# PACKAGE at VERSION (a pattern) from SUITE, into $tarball.
fetch_upstream() {
    rm -rf "$deps/download"
    mkdir -p "$deps/download"
    "$src/scripts/private-apt" "$deps/apt" --source "$2"
    APT_CONFIG=$deps/apt/apt.conf
    export APT_CONFIG
    # A suite without some of its parts (no -updates or -security on a
    # mirror) fails that part of the update; the download below says
    # whether the one that matters answered.
    apt-get update || echo "windows-x64.sh: some deb-src indexes failed" >&2
    (cd "$deps/download" &&
        apt-get source --download-only --tar-only "$1/$2") || true
    tarball=$(find "$deps/download" -name "$1_$3.orig.tar.*" \
        ! -name '*.asc' | head -n 1)
    if [ -z "$tarball" ]; then
        offered=$(apt-get showsrc "$1" 2>/dev/null |
            sed -n 's/^Version: //p' | sort -u | tr '\n' ' ')
        echo "windows-x64.sh: $2 does not carry $1 $3; on offer: ${offered:-nothing}" >&2
        exit 1
    fi
    unset APT_CONFIG
}

fetch_apr_source() {
    fetch_upstream apr "$apr_suite" "$apr_version"
    rm -rf "$apr_src" && mkdir -p "$apr_src"
    tar -xf "$tarball" -C "$apr_src" --strip-components=1
    echo "windows-x64.sh: APR $apr_version's source from $apr_suite"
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
            echo "windows-x64.sh: APR $apr_version's $2 did not take the adjustment: $1" >&2
            exit 1
        fi
    else
        echo "windows-x64.sh: APR $apr_version needs no adjustment in $2: $1"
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

build_apr() {
    # COM_NO_WINDOWS_H: defuses the MSVC-only __wtypes_h__ trick around
    # accctrl.h.  NETIOAPI_API_, IF_NAMESIZE: what MinGW's headers lack.
    # HAVE_ATOMIC_BUILTINS*: GCC's builtins, instead of the generic 64-bit
    # fallback that the Windows sources do not have.  -Wno-error=...: GCC 14
    # (Debian 13's MinGW) makes errors of what GCC 12 only warns of, and
    # APR 1.7's Windows sources hold both (pointer arguments that differ in
    # const, and if_nametoindex and if_indextoname used without their
    # declarations, in the IPv6 scope-id code, which codexplain never calls).
    # MinGW puts "lib" before library names; set after project(), empty
    # prefixes keep APR's names libapr-1.dll and libapr-1.dll.a.
    cat >"$deps/apr-no-lib-prefix.cmake" <<'CMAKE'
set(CMAKE_SHARED_LIBRARY_PREFIX "")
set(CMAKE_IMPORT_LIBRARY_PREFIX "")
set(CMAKE_STATIC_LIBRARY_PREFIX "")
CMAKE
    cmake -S "$apr_src" -B "$apr_build" \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$apr_root" \
        -DCMAKE_C_FLAGS="-DCOM_NO_WINDOWS_H -DNETIOAPI_API_=WINAPI -DIF_NAMESIZE=256 -DHAVE_ATOMIC_BUILTINS=1 -DHAVE_ATOMIC_BUILTINS64=1 -Wno-error=incompatible-pointer-types -Wno-error=implicit-function-declaration -Wno-error=int-conversion" \
        -DCMAKE_PROJECT_APR_INCLUDE="$deps/apr-no-lib-prefix.cmake" \
        -DAPR_BUILD_TESTAPR=OFF -DINSTALL_PDB=OFF
    cmake --build "$apr_build" --parallel "$(nproc)"
    cmake --install "$apr_build"
}

# The same with clang-cl: APR's own flags through CFLAGS, since the
# toolchain's are its CMAKE_C_FLAGS' start; Ninja, and /MD by policy in
# every configuration (APR's CMakeLists.txt predates CMake 3.15).
build_apr_msvc() {
    CFLAGS="-DCOM_NO_WINDOWS_H -DNETIOAPI_API_=WINAPI -DIF_NAMESIZE=256" \
        cmake -G Ninja -S "$apr_src" -B "$apr_build" \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_POLICY_DEFAULT_CMP0091=NEW \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$apr_root" \
        -DAPR_BUILD_TESTAPR=OFF -DINSTALL_PDB=OFF
    cmake --build "$apr_build" --parallel "$(nproc)"
    cmake --install "$apr_build"
}

# APR's configure, shared and static as MSYS2's package builds it
# (--enable-shared --enable-static; MSYS2's other options are left out),
# in the source folder.  The answers that a cross build cannot find: the
# robust-mutex run test, the formats of an 8-byte ssize_t where long has
# 4 (GCC 14 finds wrong ones), and GCC's atomic builtins, as a native run
# finds them.  The preprocessor flags and the warnings
# that are no errors are the CMake build's, for the same reasons; and
# if_nametoindex and if_indextoname live in iphlpapi.  A GCC whose
# protector lives in libssp-0.dll (Debian 13's MinGW) finds its static
# libssp.a first, in a folder beside APR's prefix, so that the DLL needs no
# second-level DLL.  (libtool builds no DLL against -l:libssp.a.)
build_apr_configure() {
    ssp=$("$triple-gcc" -print-file-name=libssp.a)
    ssp_dir=$(dirname "$apr_root")/static-ssp
    mkdir -p "$ssp_dir"
    [ ! -f "$ssp" ] || cp "$ssp" "$ssp_dir/"
    (cd "$apr_src" &&
        ./configure --host="$triple" --prefix="$apr_root" \
            --enable-shared --enable-static \
            CPPFLAGS="-DCOM_NO_WINDOWS_H -DNETIOAPI_API_=WINAPI -DIF_NAMESIZE=256" \
            CFLAGS="-O2 -Wno-error=incompatible-pointer-types -Wno-error=implicit-function-declaration -Wno-error=int-conversion" \
            LDFLAGS="-L$ssp_dir" LIBS=-liphlpapi \
            apr_cv_mutex_robust_shared=no ssize_t_fmt=I64d size_t_fmt=I64u \
            ap_cv_atomic_builtins=yes ap_cv_atomic_builtins64=yes \
            ap_cv__atomic_builtins=yes ap_cv__atomic_builtins64=yes &&
        make -j"$(nproc)" &&
        make install)
}

# APR's build (the function named) is long and full of its own warnings:
# into a log, shown only when it fails.
build_apr_quietly() {
    if ! "$1" >"$apr_build.log" 2>&1; then
        tail -n 60 "$apr_build.log" >&2
        echo "windows-x64.sh: building APR failed; see $apr_build.log" >&2
        exit 1
    fi
    echo "windows-x64.sh: built" "$apr_root"/bin/libapr-1*.dll
}

# Wine prints its first start-up of a prefix on standard error; have it
# done before the tests compare standard error.
export WINEDEBUG=-all
# Wine starts a program from a folder whose name is not ASCII only under a
# UTF-8 locale (APR's build runs one): the caller's if it is one.
case ${LC_ALL:-${LC_CTYPE:-${LANG:-}}} in
*[Uu][Tt][Ff]-8* | *[Uu][Tt][Ff]8*) ;;
*) export LC_ALL=C.UTF-8 ;;
esac
export WINEPREFIX="${WINEPREFIX:-$deps/wineprefix}"

# clang-cl's sysroot (cmake/msvc-wine/sysroot.sh), with libc++ from the
# LLVM source of the machine's own Debian release.
if [ "$toolchain_name" = clang-cl ]; then
    MSVC_WINE_SYSROOT=$deps/msvc-sysroot
    export MSVC_WINE_SYSROOT
    if [ ! -f "$MSVC_WINE_SYSROOT/lib/libc++.lib" ]; then
        # shellcheck source=/dev/null  # the machine's own
        fetch_upstream llvm-toolchain-19 "$(. /etc/os-release && echo "$VERSION_CODENAME")" '*'
    fi
    if ! sh "$src/cmake/msvc-wine/sysroot.sh" "$MSVC_WINE_SYSROOT" "${tarball:-}" \
        >"$deps/msvc-sysroot.log" 2>&1; then
        tail -n 60 "$deps/msvc-sysroot.log" >&2
        echo "windows-x64.sh: making clang-cl's sysroot failed; see $deps/msvc-sysroot.log" >&2
        exit 1
    fi
    rm -rf "$deps/download"
    echo "windows-x64.sh: clang-cl's sysroot in $MSVC_WINE_SYSROOT"
fi

if ! ls "$apr_root"/bin/libapr-1*.dll >/dev/null 2>&1; then
    fetch_apr_source
    adjust_apr_source
    mkdir -p "$WINEPREFIX"
    wineboot --init >/dev/null 2>&1 || true
    if [ "$toolchain_name" = clang-cl ]; then
        build_apr_quietly build_apr_msvc
    elif [ "$apr_build_by" = cmake ]; then
        build_apr_quietly build_apr
    else
        build_apr_quietly build_apr_configure
    fi
fi
ln -sfn "$apr_root" "$deps/apr"
wineboot --init >/dev/null 2>&1 || true
# The prefix's own processes (its first start goes on in the background)
# end before the tests start theirs.
wineserver -w || true

# --- codexplain ----------------------------------------------------------------
# APR_ROOT, the package config alone, or pkg-config alone (APR_ROOT
# emptied, in case the folder was configured with it before; a cross
# build reads only the .pc files that PKG_CONFIG_LIBDIR names).
case $find_by in
root) set -- -DAPR_ROOT="$apr_root" ;;
config)
    if [ ! -f "$apr_root/lib/cmake/apr/apr-config.cmake" ]; then
        echo "windows-x64.sh: APR $apr_version installs no package config (lib/cmake/apr/apr-config.cmake): use --find root" >&2
        exit 1
    fi
    set -- -DAPR_ROOT= -DCMAKE_PREFIX_PATH="$apr_root"
    ;;
pkg-config)
    if [ ! -f "$apr_root/lib/pkgconfig/apr-1.pc" ]; then
        echo "windows-x64.sh: APR $apr_version's build installs no apr-1.pc: use --apr-build configure" >&2
        exit 1
    fi
    PKG_CONFIG_LIBDIR=$apr_root/lib/pkgconfig
    export PKG_CONFIG_LIBDIR
    set -- -DAPR_ROOT=
    ;;
esac
# (clang-cl: the windows-msvc preset's settings, as far as they apply off
# Windows.)
[ "$toolchain_name" = mingw ] ||
    set -- -G Ninja -DCMAKE_COMPILE_WARNING_AS_ERROR=ON "$@"
# Configure names the APR that it took, by its version, on every route.
mkdir -p "$build"
cmake -S "$src" -B "$build" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release "$@" >"$build/configure.log" 2>&1 ||
    { cat "$build/configure.log"; exit 1; }
cat "$build/configure.log"
if ! grep -q "Found APR: .*(found version \"$apr_version\")" "$build/configure.log"; then
    echo "windows-x64.sh: configure did not name APR $apr_version (--find $find_by)" >&2
    exit 1
fi
cmake --build "$build" --parallel "$(nproc)"
# (Under Wine a test mostly waits, on Wine's server and its console: four
# run side by side to a core, sixteen at most.  On 2 cores the suite took
# 88 s one to a core, 42 s four to a core.)
jobs=$((4 * $(nproc)))
[ "$jobs" -le 16 ] || jobs=16
ctest --test-dir "$build" --output-on-failure --no-tests=error --parallel "$jobs"

# No MinGW runtime DLL beside the program (libgcc, libstdc++, winpthread),
# and under the UCRT no msvcrt.dll either: their imports, as objdump reads
# them.
forbidden='lib(gcc|stdc\+\+|winpthread|ssp)'
[ "$crt" = msvcrt ] || forbidden="$forbidden|msvcrt\\.dll"
for binary in "$build/codexplain.exe" "$build"/libapr-1*.dll; do
    if [ "$toolchain_name" = mingw ]; then
        imports=$("$triple-objdump" -p "$binary" | sed -n 's/^[[:space:]]*DLL Name: //p')
    else
        imports=$(llvm-readobj-19 --coff-imports "$binary" | sed -n 's/^[[:space:]]*Name: //p')
    fi
    if printf '%s\n' "$imports" | grep -Eiq "^($forbidden)"; then
        echo "windows-x64.sh: $binary imports what it must not:" $imports >&2
        exit 1
    fi
    echo "windows-x64.sh: $(basename "$binary") imports" $imports
done

# The zip for Windows users: one folder holding codexplain.exe, APR's
# DLL, README, licence and the manual as HTML, named for the runtime that
# it needs (the install test checks what it holds).
(cd "$build" && cpack -G ZIP)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
zip=codexplain-$version-windows-x64
if [ "$toolchain_name" = clang-cl ]; then
    zip=$zip-msvc
elif [ "$crt" = ucrt ]; then
    zip=$zip-ucrt
fi
if [ ! -f "$build/$zip.zip" ]; then
    echo "windows-x64.sh: no $zip.zip; cpack made:" "$build"/*.zip >&2
    exit 1
fi
