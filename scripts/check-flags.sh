#!/bin/sh
# check-flags.sh [--list] [WORK_DIR] [SET...]: configure, build and test
# codexplain under the compiler flags that users and distributions pass the
# ordinary way (CC, CXX, CFLAGS, CXXFLAGS, LDFLAGS, or CMake's own
# variables), one fresh build per set.  Source and builds go to WORK_DIR
# (default: a scratch folder, removed afterwards unless KEEP=1) under names
# holding a blank and non-ASCII letters, as a user's paths may; never
# inside the tree.  A first argument that names a set is a set; a WORK_DIR
# that does not exist yet needs a slash (./work).  With SET names, only
# those sets run; --list prints the sets.  Prints PASS, FAIL or SKIP per
# set; exits 1 if any set failed, 2 on a wrong argument.
set -eu
src=$(cd "$(dirname "$0")/.." && pwd)
# Debian's package flags with every hardening feature, CPPFLAGS folded
# into the compile flags as debhelper does for CMake.  fixfilepath is left
# out: its -ffile-prefix-map names the current folder, and a flags
# variable is split at blanks.
deb_flags() {
    DEB_BUILD_MAINT_OPTIONS="hardening=+all reproducible=-fixfilepath" \
        dpkg-buildflags --get "$1"
}

passed=0 failed=0 skipped=0
# check NAME CC CXX CFLAGS CXXFLAGS LDFLAGS [CMAKE_ARG...]; with listing
# set, only prints NAME.
check() {
    name=$1 cc=$2 cxx=$3 cflags=$4 cxxflags=$5 ldflags=$6
    shift 6
    if [ -n "${listing:-}" ]; then
        echo "$name"
        return 0
    fi
    if [ -n "$only" ]; then
        case " $only " in *" $name "*) ;; *) return 0 ;; esac
    fi
    for tool in "$cc" "$cxx"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "SKIP: $name ($tool is not installed)"
            skipped=$((skipped + 1))
            return 0
        fi
    done
    build="$work/build $name ü"
    log="$work/$name.log"
    rm -rf "$build"
    if env CC="$cc" CXX="$cxx" CFLAGS="$cflags" CXXFLAGS="$cxxflags" \
            LDFLAGS="$ldflags" cmake -S "$tree" -B "$build" "$@" >"$log" 2>&1 &&
        cmake --build "$build" --parallel "$(nproc)" >>"$log" 2>&1 &&
        ctest --test-dir "$build" --no-tests=error --output-on-failure \
            -LE slow >>"$log" 2>&1; then
        echo "PASS: $name"
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        tail -n 30 "$log" >&2
        echo "FAIL: $name (log: $log)"
    fi
}

# Every set, in order.
all_sets() {
    san=-fsanitize=address,undefined
    check clang-sanitize-cxx clang clang++ "" "$san" ""
    check clang-sanitize-all clang clang++ "$san" "$san" "$san"
    check gcc-sanitize-cxx gcc g++ "" "$san" ""
    check gcc-sanitize-all gcc g++ "$san" "$san" "$san"
    check cmake-vars-sanitize cc c++ "" "" "" \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        "-DCMAKE_CXX_FLAGS=$san"
    check gcc-coverage gcc g++ "" --coverage ""
    check clang-coverage clang clang++ "" --coverage ""
    check gcc-lto gcc g++ "" -flto=auto ""
    check glibcxx-assertions gcc g++ "" -D_GLIBCXX_ASSERTIONS ""
    # A packager's own choice, which the build leaves standing and the
    # hardening test honours; and flags given for the build type alone.
    check packager-no-stack-protector gcc g++ "" -fno-stack-protector ""
    check release-flags-hardening gcc g++ "" "" "" -DCMAKE_BUILD_TYPE=Release \
        "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG -fno-stack-protector -D_FORTIFY_SOURCE=3"
    check release-flags-sanitize clang clang++ "" "" "" -DCMAKE_BUILD_TYPE=Release \
        "-DCMAKE_C_FLAGS_RELEASE=-O2 -DNDEBUG $san" \
        "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG $san" \
        "-DCMAKE_EXE_LINKER_FLAGS_RELEASE=$san"
    if [ -n "${listing:-}" ] || command -v dpkg-buildflags >/dev/null 2>&1; then
        check debian-hardening gcc g++ \
            "$(deb_flags CFLAGS) $(deb_flags CPPFLAGS)" \
            "$(deb_flags CXXFLAGS) $(deb_flags CPPFLAGS)" \
            "$(deb_flags LDFLAGS)" -DCMAKE_BUILD_TYPE=None
    else
        echo "SKIP: debian-hardening (dpkg-buildflags is not installed: dpkg-dev)"
        skipped=$((skipped + 1))
    fi
}
sets=$(listing=1 all_sets 2>/dev/null)
is_set() {
    for set in $sets; do [ "$set" = "$1" ] && return 0; done
    return 1
}
wrong() {
    echo "check-flags.sh: $1; the sets:" $sets >&2
    exit 2
}
if [ "${1:-}" = --list ]; then
    printf '%s\n' $sets
    exit 0
fi
work=
if [ $# -gt 0 ] && ! is_set "$1"; then
    case $1 in
    */*) ;;
    *) [ -d "$1" ] || wrong "$1 is no set, nor a folder (a new one: ./$1)" ;;
    esac
    work=$1
    shift
fi
for set in "$@"; do
    is_set "$set" || wrong "no set $set"
done
if [ -n "$work" ]; then
    case $work in
    /*) ;;
    *) work=$(pwd)/$work ;;
    esac
    case "$work/" in
    "$src"/*) wrong "WORK_DIR $work is inside the tree, which is copied into it" ;;
    esac
    mkdir -p "$work"
    work=$(cd "$work" && pwd)
else
    work=$(mktemp -d)
    [ "${KEEP:-0}" = 1 ] || trap 'rm -rf "$work"' EXIT
fi
only=$*

# A copy of the tree without its build folders, under an awkward name.
tree="$work/src tré"
rm -rf "$tree"
mkdir -p "$tree"
(cd "$src" && tar --exclude='./build*' --exclude=./.git -cf - .) |
    (cd "$tree" && tar -xf -)

all_sets
echo "$passed passed, $failed failed, $skipped skipped"
[ "$failed" = 0 ]
