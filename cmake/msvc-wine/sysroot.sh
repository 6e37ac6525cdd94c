#!/bin/sh
# sysroot.sh SYSROOT LLVM_TARBALL: make in SYSROOT what toolchain.cmake
# links against, from Wine's import libraries (libwine-dev), this folder's
# start-up library and libc++, built from LLVM_TARBALL (Debian's
# llvm-toolchain-19 source).  Afterwards SYSROOT/lib holds the libraries
# under the names that MSVC's link lines use, and SYSROOT/include/c++/v1
# libc++'s headers.  Run again, it builds only what is missing.
set -eu
sysroot=$1
tarball=$2
here=$(cd "$(dirname "$0")" && pwd)
wine_lib=/usr/lib/x86_64-linux-gnu/wine/x86_64-windows
mkdir -p "$sysroot/lib"
sysroot=$(cd "$sysroot" && pwd)
lib=$sysroot/lib

# The system's import libraries, by MSVC's names.  kernel32 loses the
# __chkstk that Wine's exports and Windows' does not (the start-up library
# has it); the UCRT's loses Wine's own start-up code.
for name in advapi32 comdlg32 gdi32 iphlpapi mswsock ole32 oleaut32 rpcrt4 \
    shell32 user32 userenv uuid version winspool ws2_32; do
    ln -sfn "$wine_lib/lib$name.a" "$lib/$name.lib"
done
ln -sfn "$wine_lib/libvcruntime140.a" "$lib/vcruntime.lib"
rm -f "$lib/kernel32.lib" "$lib/ucrt.lib"
cp "$wine_lib/libkernel32.a" "$lib/kernel32.lib"
chkstk=$(llvm-nm-19 -A "$lib/kernel32.lib" 2>/dev/null |
    sed -n 's/^[^:]*:\([^:]*\): *[0-9a-f]* T __chkstk$/\1/p')
[ -z "$chkstk" ] || llvm-ar-19 d "$lib/kernel32.lib" "$chkstk"
cp "$wine_lib/libucrtbase.a" "$lib/ucrt.lib"
llvm-ar-19 d "$lib/ucrt.lib" crt_gccmain.o crt_main.o crt_winmain.o \
    crt_wmain.o crt_wwinmain.o
# POSIX names that MSVC maps to the runtime's: none are wanted here.
llvm-lib-19 /llvmlibempty /out:"$lib/oldnames.lib"
llvm-dlltool-19 -m i386:x86-64 -d "$here/msvcp140.def" -l "$lib/msvcp140.lib"

# The start-up library, as MSVC's msvcrt.lib is named (CMakeLists.txt).
rm -rf "$sysroot/start-up-build"
MSVC_WINE_SYSROOT=$sysroot cmake -G Ninja -S "$here" -B "$sysroot/start-up-build" \
    -DCMAKE_TOOLCHAIN_FILE="$here/toolchain.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$sysroot"
cmake --build "$sysroot/start-up-build"
cmake --install "$sysroot/start-up-build"
rm -rf "$sysroot/start-up-build"

# libc++, static, with no C++ ABI library of its own: the compiler's
# exceptions and type information are the Visual C++ runtime's
# (vcruntime140.dll), and libc++ defines operator new and delete.  Its
# headers come from its own build, never from an earlier install.
if [ ! -f "$lib/libc++.lib" ]; then
    src=$sysroot/llvm-src
    rm -rf "$src" "$sysroot/include/c++" "$sysroot/libcxx-build" \
        "$lib"/libc++*
    mkdir -p "$src"
    dir=$(tar -tf "$tarball" | head -n 1 | cut -d/ -f1)
    tar -xf "$tarball" -C "$src" --strip-components=1 \
        "$dir/libcxx" "$dir/runtimes" "$dir/cmake" "$dir/llvm/cmake" \
        "$dir/llvm/utils/llvm-lit" "$dir/libc"
    MSVC_WINE_SYSROOT=$sysroot cmake -G Ninja -S "$src/runtimes" \
        -B "$sysroot/libcxx-build" \
        -DCMAKE_TOOLCHAIN_FILE="$here/toolchain.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$sysroot" \
        -DLLVM_ENABLE_RUNTIMES=libcxx -DLIBCXX_CXX_ABI=none \
        -DLIBCXX_NO_VCRUNTIME=ON -DLIBCXX_ENABLE_NEW_DELETE_DEFINITIONS=ON \
        -DLIBCXX_ENABLE_SHARED=OFF -DLIBCXX_ENABLE_STATIC=ON \
        -DLIBCXX_INCLUDE_TESTS=OFF -DLIBCXX_INCLUDE_BENCHMARKS=OFF \
        -DLIBCXX_INCLUDE_DOCS=OFF -DLLVM_INCLUDE_TESTS=OFF
    ninja -C "$sysroot/libcxx-build" install-cxx
    rm -rf "$src" "$sysroot/libcxx-build"
fi
