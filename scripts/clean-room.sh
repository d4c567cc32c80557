#!/usr/bin/env bash
# scripts/clean-room.sh [--release NAME] [--user] run | package DEB | test
# Does what a new user does on a pristine Debian, in a root made for the
# purpose (debootstrap --variant=minbase) that nothing else touches:
#   run      a clean clone of this project's HEAD runs the README's run command,
#            whose main window must map on a private X server; started again
#            without a display, the program must say so in one line, status 1;
#   package  the package is installed with apt-get, checked, and purged
#            without a trace (scripts/check-package.sh);
#   test     a clean clone of HEAD runs the README's test command, whose own
#            clean rooms are made inside this one (from the same cache).
# --release: the Debian release of the root, bookworm (12) or trixie (13);
# by default that of the machine it runs on (a derivative's Debian base
# included), so that a package built here is checked where it was built for.
# --user: run and test go as a user with sudo (made in the root, with sudo
# installed and no password asked, the clone its own), as the README allows;
# root otherwise.
# The pristine root of each release is made once and kept as a tarball in
# CLEAN_ROOM_CACHE (default /var/cache/photometer-clean-room), outside the
# checkout; each run unpacks a fresh copy and removes it at the end, mounts
# undone, even when a step fails. At the end it says how many packages the
# command added to the root and how much disk. Needs root and the network to
# the Debian mirror; installs debootstrap, git, xvfb and xdotool where they
# are missing.
set -euo pipefail
cd "$(dirname "$0")/.."
project=$(pwd)
usage="usage: clean-room.sh [--release bookworm|trixie] [--user] run | package DEB | test"
release=
as_user=
while [ $# -gt 0 ]; do
    case $1 in
    --release) release=${2:?$usage}; shift 2 ;;
    --release=*) release=${1#--release=}; shift ;;
    --user) as_user=yes; shift ;;
    *) break ;;
    esac
done
mode=${1:?$usage}
if [ "$(id -u)" -ne 0 ]; then
    # Through bash: sudo runs only files it may execute.
    exec sudo --preserve-env=CLEAN_ROOM_CACHE,CLEAN_ROOM_MIRROR bash "$0" \
        ${release:+--release "$release"} ${as_user:+--user} "$@"
fi
if [ -z "$release" ]; then
    # Debian names its release; a derivative's base shows in debian_version.
    release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    case $release in
    bookworm | trixie) ;;
    *) release=$(sed 's|/.*||; s|\..*||' /etc/debian_version 2>/dev/null || true) ;;
    esac
fi
case $release in
12 | bookworm) release=bookworm number=12 ;;
13 | trixie) release=trixie number=13 ;;
*) echo "clean room: no Debian 12 or 13 here; name one with --release bookworm|trixie" >&2; exit 2 ;;
esac
source scripts/packages.sh
bash scripts/install-deps.sh "${CLEAN_ROOM_PACKAGES[@]}"
mirror=${CLEAN_ROOM_MIRROR:-http://deb.debian.org/debian}
cache=${CLEAN_ROOM_CACHE:-/var/cache/photometer-clean-room}
pristine=$cache/$release-minbase.tar.gz
mkdir -p "$cache"

if [ ! -s "$pristine" ]; then
    echo "clean room: making a pristine Debian $number root (once; kept in $cache)"
    fresh=$(mktemp -d /var/tmp/photometer-debootstrap.XXXXXX)
    trap 'rm -rf --one-file-system "$fresh"' EXIT
    debootstrap --variant=minbase "$release" "$fresh" "$mirror" >"$fresh.log" 2>&1 ||
        { tail -20 "$fresh.log"; rm -f "$fresh.log"; exit 1; }
    rm -f "$fresh.log"
    # A name of its own: two clean rooms may make the same release at once.
    tar -C "$fresh" --numeric-owner -czf "$pristine.$$" .
    mv "$pristine.$$" "$pristine"
    rm -rf --one-file-system "$fresh"
    trap - EXIT
fi

root=$(mktemp -d /var/tmp/photometer-clean-room.XXXXXX)
xvfb= sampler=
kill_inside() {  # every process whose root is the clean root, or a clean room inside it
    local p proc_root
    for p in /proc/[0-9]*; do
        proc_root=$(readlink "$p/root" 2>/dev/null) || continue
        case $proc_root in
        "$root" | "$root"/*) kill -9 "${p#/proc/}" 2>/dev/null || true ;;
        esac
    done
}
cleanup() {
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
    [ -z "$sampler" ] || kill "$sampler" 2>/dev/null || true
    rm -f "$root.disk" "$root.gitconfig"
    kill_inside
    # Every mount under the root, a clean room's inside it included, innermost first.
    local target
    findmnt -rn -o TARGET | { grep "^$root/" || true; } | awk '{ print length, $0 }' | sort -rn |
        cut -d' ' -f2- | while read -r target; do
        umount "$target" 2>/dev/null || umount -l "$target" || true
    done
    if findmnt -rn -o TARGET | grep -q "^$root"; then
        echo "clean room: a mount under $root remains; the root is left in place"
        return 1
    fi
    rm -rf --one-file-system "$root"
}
trap cleanup EXIT
tar -C "$root" -xzf "$pristine"
# As a root folder is, where mktemp makes it private: apt's own user and the
# runner reach into it.
chmod 755 "$root"

bind() {  # bind SOURCE TARGET-IN-ROOT
    mkdir -p "$root$2"
    mount --bind "$1" "$root$2"
}
mount -t proc proc "$root/proc"
bind /dev /dev
bind /dev/pts /dev/pts
bind /dev/shm /dev/shm
cp /etc/resolv.conf "$root/etc/resolv.conf"
# No service starts from a package's scripts inside the root.
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod +x "$root/usr/sbin/policy-rc.d"

path=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
inside() {  # inside COMMAND...: as root in the clean root, with a minimal environment
    chroot "$root" env -i HOME=/root PATH=$path LANG=C.UTF-8 TERM=dumb "$@"
}
# Where the clone goes and who runs the README's commands in it.
home=/root
as_runner() { inside "$@"; }
if [ -n "$as_user" ] && [ "$mode" != package ]; then
    user=student home=/home/student
    inside bash -c 'export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq && apt-get install -y -qq --no-install-recommends sudo >/dev/null' ||
        exit 1
    inside useradd --create-home --shell /bin/bash "$user"
    echo "$user ALL=(ALL) NOPASSWD:ALL" >"$root/etc/sudoers.d/$user"
    chmod 440 "$root/etc/sudoers.d/$user"
    uid=$(inside id -u "$user") gid=$(inside id -g "$user")
    as_runner() {
        chroot --userspec="$uid:$gid" --groups="$gid" "$root" env -i HOME="$home" USER="$user" \
            LOGNAME="$user" PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 TERM=dumb "$@"
    }
fi
runner=${user:-root}
clone() {  # a clean clone of HEAD in the runner's home, made as the runner
    if [ -n "$as_user" ]; then
        # Git reads a repository of another owner only where its global settings allow it.
        printf '[safe]\n\tdirectory = *\n' >"$root.gitconfig"
        chmod 644 "$root.gitconfig"
        setpriv --reuid="$uid" --regid="$gid" --clear-groups \
            env HOME="$root$home" GIT_CONFIG_GLOBAL="$root.gitconfig" \
            git clone --quiet --no-hardlinks "$project" "$root$home/photometer"
        rm -f "$root.gitconfig"
    else
        git clone --quiet --no-hardlinks "$project" "$root$home/photometer"
    fi
}
# What the command added to the root: packages and disk.
packages() { inside dpkg-query -W -f '${Status}\n' | grep -c ' installed$'; }
disk() { du -sxm "$root" | cut -f1; }
packages_before=$(packages) disk_before=$(disk)
added() {  # added [MOST_MIB]: the most disk seen while the command ran, if counted
    local now most
    now=$(disk) most=${1:-}
    [ -z "$most" ] || [ "$most" -ge "$now" ] || most=$now
    echo "clean room: Debian $number: $(($(packages) - packages_before)) packages added," \
        "$((now - disk_before)) MiB more disk at the end${most:+, $((most - disk_before)) MiB at most}"
}

case $mode in
run)
    clone
    # A private X server on the host; the root sees its socket.
    exec 3>"$root/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    exec 3>&-
    for _ in $(seq 100); do [ -s "$root/display" ] && break; sleep 0.1; done
    display=:$(head -1 "$root/display")
    bind /tmp/.X11-unix /tmp/.X11-unix

    started=$SECONDS
    echo "clean room: bash scripts/run.sh in a pristine Debian $number root, as $runner"
    as_runner env DISPLAY="$display" bash -c 'cd ~/photometer && bash scripts/run.sh' \
        >"$root/run.log" 2>&1 &
    app=$!
    # run.sh installs, builds, then becomes the program: wait for its window.
    mapped=
    while kill -0 "$app" 2>/dev/null; do
        # The X server is private: any window on it is the program's.
        if DISPLAY=$display xdotool search --onlyvisible --class photometer >/dev/null 2>&1; then
            mapped=yes
            break
        fi
        [ $((SECONDS - started)) -lt 3600 ] || break
        sleep 1
    done
    if [ -z "$mapped" ]; then
        echo "clean room: FAIL: the main window never mapped"
        tail -40 "$root/run.log"
        exit 1
    fi
    grep -q "Built target photometer" "$root/run.log" ||
        { echo "clean room: FAIL: a window mapped, but not from this build"; exit 1; }
    echo "clean room: ok: installed, built and mapped its main window in $((SECONDS - started)) s"
    kill_inside
    wait "$app" 2>/dev/null || true
    added

    status=0
    said=$(as_runner "$home/photometer/build/default/photometer" 2>&1) || status=$?
    if [ "$status" -ne 1 ] || [ "$(printf '%s\n' "$said" | wc -l)" -ne 1 ]; then
        echo "clean room: FAIL: without a display: status $status, said: $said"
        exit 1
    fi
    echo "clean room: ok: without a display, status 1: $said"
    ;;
package)
    deb=$(readlink -f "${2:?$usage}")
    mkdir -p "$root/tmp/check"
    cp "$deb" "$root/tmp/check/"
    cp scripts/check-package.sh "$root/tmp/check/"
    inside bash -c 'export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq && apt-get install -y -qq --no-install-recommends desktop-file-utils >/dev/null' ||
        exit 1
    inside bash /tmp/check/check-package.sh "/tmp/check/$(basename "$deb")"
    ;;
test)
    clone
    # The clean rooms of the test command start from this one's pristine root.
    bind "$cache" /var/cache/photometer-clean-room
    # The disk it takes, its own clean rooms included, now and then.
    # (du fails on a file that goes while it counts, and tries again.)
    while :; do disk || true; sleep 15; done >"$root.disk" 2>/dev/null &
    sampler=$!
    started=$SECONDS
    echo "clean room: bash scripts/test.sh in a pristine Debian $number root, as $runner"
    if ! as_runner bash -c 'cd ~/photometer && bash scripts/test.sh' 2>&1; then
        echo "clean room: FAIL: the test command failed after $((SECONDS - started)) s"
        exit 1
    fi
    echo "clean room: ok: the test command passed in $((SECONDS - started)) s"
    added "$(sort -n "$root.disk" | tail -1)"
    ;;
*)
    echo "$usage" >&2
    exit 2
    ;;
esac
