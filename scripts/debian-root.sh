#!/bin/sh
# debian-root.sh SUITE DIR COMMAND: run COMMAND (one shell command line) in
# a minimal root of Debian SUITE made in DIR, as the machine's own Debian
# is reached (its mirror and apt settings), the way a new user's machine
# is: as an ordinary user with sudo, from a folder whose path holds a blank
# and a non-ASCII letter (a clone of this tree's HEAD), with an empty
# environment (no locale), proc and a private devpts mounted (for the
# terminal cases' ptys).  DIR is removed afterwards.  As root, else through
# sudo; needs debootstrap, which it installs where missing.
set -eu
if [ $# -ne 3 ]; then
    echo "usage: debian-root.sh SUITE DIR COMMAND" >&2
    exit 2
fi
suite=$1 root=$2 command=$3
src=$(cd "$(dirname "$0")/.." && pwd)
as_root=
[ "$(id -u)" = 0 ] || as_root=sudo
"$src/scripts/install-packages" debian-root.sh -- debootstrap git

# The machine's own mirror, from its apt configuration.
mirror=$(sed -n 's/^URIs:[[:space:]]*//p' /etc/apt/sources.list.d/*.sources 2>/dev/null |
    head -n 1)
[ -n "$mirror" ] || mirror=$(sed -n 's/^deb[[:space:]]\+\(\[[^]]*\][[:space:]]\+\)\?\([^[:space:]]\+\).*/\2/p' \
    /etc/apt/sources.list 2>/dev/null | head -n 1)
if [ -z "$mirror" ]; then
    echo "debian-root.sh: no Debian mirror in this machine's apt configuration" >&2
    exit 1
fi

cleanup() {
    status=$?
    # What outlives the command (wineserver lingers a while) is ended, so
    # that the mounts can go; the command's status stays the script's.
    $as_root sh -c 'for p in /proc/[0-9]*; do
        [ "$(readlink "$p/root" 2>/dev/null)" = "$1" ] && kill -9 "${p##*/}"
    done; sleep 1' sh "$root" || true
    for mount in "$root/dev/pts" "$root/proc"; do
        if mountpoint -q "$mount"; then
            $as_root umount "$mount" || $as_root umount -l "$mount" || true
        fi
    done
    $as_root rm -rf --one-file-system "$root" "$root.log" || true
    exit "$status"
}
trap cleanup EXIT
$as_root rm -rf "$root"
echo "debian-root.sh: a minimal $suite root in $root" >&2
$as_root "$src/scripts/quietly" "$root.log" \
    debootstrap --variant=minbase "$suite" "$root" "$mirror"
$as_root cp -a /etc/apt/apt.conf.d/. "$root/etc/apt/apt.conf.d/"
$as_root cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
$as_root mount -t proc proc "$root/proc"
$as_root mkdir -p "$root/dev/pts"
$as_root mount -t devpts -o newinstance,ptmxmode=0666,mode=0620 devpts "$root/dev/pts"
$as_root ln -sf pts/ptmx "$root/dev/ptmx"

work="/src/ci ü/codexplain"
$as_root mkdir -p "$root/src/ci ü"
$as_root git clone -q "$src" "$root$work"
path=PATH=/usr/sbin:/usr/bin:/sbin:/bin
$as_root chroot "$root" /usr/bin/env -i "$path" sh -c 'apt-get update -qq && apt-get install -y -qq --no-install-recommends sudo >/dev/null &&
    useradd -m builder && echo "builder ALL=(ALL) NOPASSWD: ALL" >/etc/sudoers.d/builder &&
    chown -R builder: /src'
$as_root chroot --userspec=builder "$root" /usr/bin/env -i "$path" \
    HOME=/home/builder sh -c "cd '$work' && $command"
