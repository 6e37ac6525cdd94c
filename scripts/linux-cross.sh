#!/bin/sh
# linux-cross.sh ARCH [BUILD_DIR]: build codexplain for another Debian
# architecture (arm64, armhf, ...) and run its whole test suite under
# qemu-user.
#
# Installs what is missing (the cross compiler, qemu-user, dpkg-dev, and
# gcc for a test fixture that runs on this machine: as root, else through
# sudo).  Debian's own libapr1, libapr1-dev and what
# they and the test programs need at run time (libuuid1, libc6,
# libstdc++6, libgcc-s1) for ARCH are downloaded through a private apt
# configuration (scripts/private-apt) and unpacked into a private sysroot,
# so the machine's own packages (its libapr1-dev among them) stay as they
# are.
# Afterwards BUILD_DIR (default build-ARCH, relative to the tree's top)
# holds codexplain for ARCH.
set -eu
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    echo "usage: linux-cross.sh ARCH [BUILD_DIR]" >&2
    exit 2
fi
arch=$1
src=$(cd "$(dirname "$0")/.." && pwd)
build=${2:-$src/build-$arch}

# --- tools -----------------------------------------------------------------
"$src/scripts/install-packages" linux-cross.sh -- dpkg-dev
if ! triple=$(dpkg-architecture -a "$arch" -qDEB_HOST_MULTIARCH 2>/dev/null) ||
    [ "$(dpkg-architecture -qDEB_BUILD_ARCH)" = "$arch" ]; then
    echo "linux-cross.sh: $arch is not a Debian architecture other than this machine's" >&2
    exit 2
fi
cpu=$(dpkg-architecture -a "$arch" -qDEB_HOST_GNU_CPU 2>/dev/null)
gnu_type=$(dpkg-architecture -a "$arch" -qDEB_HOST_GNU_TYPE 2>/dev/null)
# qemu-user names some CPUs its own way.
case $cpu in
i686) qemu="qemu-i386" ;;
powerpc64le) qemu="qemu-ppc64le" ;;
*) qemu="qemu-$cpu" ;;
esac

"$src/scripts/install-packages" linux-cross.sh linux-cross -- \
    "gcc-$gnu_type" "g++-$gnu_type"

mkdir -p "$build"
build=$(cd "$build" && pwd)
deps=$build/_deps
sysroot=$deps/sysroot

# --- Debian's APR for ARCH, through a private apt configuration ------------
# The machine's own deb entries, read for ARCH alone; an empty dpkg
# status, so that nothing installed here counts.
fetch_sysroot() {
    rm -rf "$sysroot" "$deps/debs"
    mkdir -p "$deps/debs" "$sysroot"
    "$src/scripts/private-apt" "$deps/apt" --arch "$arch"
    APT_CONFIG=$deps/apt/apt.conf
    export APT_CONFIG
    apt-get update
    # A library may go by another name in a newer release: trixie renamed
    # libapr1 to libapr1t64 for its 64-bit time_t, which provides the old
    # name on 64-bit architectures only.  So the name itself, else its t64
    # name, else the package that provides it.
    packages=
    for name in libapr1 libapr1-dev libuuid1 libc6 libstdc++6 libgcc-s1; do
        if apt-cache policy "$name" | grep -q 'Candidate: [^(]'; then
            packages="$packages $name"
        elif apt-cache policy "${name}t64" | grep -q 'Candidate: [^(]'; then
            packages="$packages ${name}t64"
        else
            provider=$(apt-cache showpkg "$name" |
                sed -n '/^Reverse Provides:/{n;s/ .*//p;q}')
            if [ -z "$provider" ]; then
                echo "linux-cross.sh: Debian has no $name for $arch" >&2
                exit 1
            fi
            packages="$packages $provider"
        fi
    done
    # shellcheck disable=SC2086  # a list of package names
    (cd "$deps/debs" && apt-get download $packages)
    unset APT_CONFIG
    for deb in "$deps"/debs/*.deb; do
        dpkg-deb -x "$deb" "$sysroot"
    done
    # A release with merged /usr (trixie) ships the loader and libraries
    # under usr/ only, and /lib is the system's link: make it here.
    for dir in lib lib64 bin sbin; do
        if [ ! -e "$sysroot/$dir" ] && [ -d "$sysroot/usr/$dir" ]; then
            ln -s "usr/$dir" "$sysroot/$dir"
        fi
    done
    # Links that point at an absolute path would leave the sysroot.
    find "$sysroot" -type l | while read -r link; do
        target=$(readlink "$link")
        case $target in
        /*) ln -sfn "$sysroot$target" "$link" ;;
        esac
    done
    if [ ! -f "$sysroot/usr/lib/$triple/pkgconfig/apr-1.pc" ]; then
        echo "linux-cross.sh: Debian's libapr1-dev for $arch gave no apr-1.pc" >&2
        exit 1
    fi
    echo "linux-cross.sh: APR for $arch in $sysroot"
}
[ -f "$sysroot/usr/lib/$triple/pkgconfig/apr-1.pc" ] || fetch_sysroot

# --- codexplain ----------------------------------------------------------------
# The toolchain: the cross compiler with its own C library for building,
# APR found in the sysroot through pkg-config, and programs run by qemu
# with the sysroot as their root.
cat >"$deps/toolchain.cmake" <<CMAKE
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR $cpu)
set(CMAKE_C_COMPILER $gnu_type-gcc)
set(CMAKE_CXX_COMPILER $gnu_type-g++)
set(CMAKE_FIND_ROOT_PATH "$sysroot")
include("$src/cmake/toolchains/cross-target.cmake")
# ARCH's .pc files; the paths in them are found again under the sysroot.
set(ENV{PKG_CONFIG_LIBDIR} "$sysroot/usr/lib/$triple/pkgconfig:$sysroot/usr/share/pkgconfig")
# libapr-1.so names libuuid.so.1, which the linker finds here (quoted for
# the shell that runs the link: the path may hold blanks).
set(rpath_link "\"-Wl,-rpath-link,$sysroot/usr/lib/$triple:$sysroot/lib/$triple\"")
set(CMAKE_EXE_LINKER_FLAGS_INIT "\${rpath_link}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "\${rpath_link}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "\${rpath_link}")
set(CMAKE_CROSSCOMPILING_EMULATOR "$(command -v "$qemu")" -L "$sysroot")
CMAKE

# The fixture that makes a write or a close fail acts on qemu's own calls
# for the program, so it is built for this machine.
gcc -O2 -o "$deps/fail_syscall" "$src/tests/fail_syscall.c"
cmake -S "$src" -B "$build" \
    -DCMAKE_TOOLCHAIN_FILE="$deps/toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCODEXPLAIN_HOST_FAIL_SYSCALL="$deps/fail_syscall"
cmake --build "$build" --parallel "$(nproc)"
# (Under qemu a test mostly waits: they run side by side.)
ctest --test-dir "$build" --output-on-failure --no-tests=error --parallel "$(nproc)"
echo "linux-cross.sh: $build/codexplain runs on $arch"
