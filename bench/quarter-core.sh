#!/usr/bin/env bash
# bench/quarter-core.sh COMMAND [ARGUMENTS...]
# Runs COMMAND on a quarter of one core, as on a school's old PC: a CPU quota
# of 2,5 ms in every 10 ms, in a cgroup of its own that is removed afterwards,
# on failure too. cgroup v2 where its cpu controller is on, else the v1 cpu
# controller. Needs root.
set -euo pipefail
if [ $# -eq 0 ]; then
    echo "usage: $0 COMMAND [ARGUMENTS...]" >&2
    exit 2
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "quarter-core.sh: needs root to make a cgroup; not run" >&2
    exit 1
fi

group=
cleanup() {
    [ -n "$group" ] || return 0
    # Whatever is left in the group goes back to the root group first.
    if [ -f "$group/cgroup.procs" ]; then
        while read -r pid; do
            echo "$pid" >"$root/cgroup.procs" 2>/dev/null || true
        done <"$group/cgroup.procs"
    fi
    rmdir "$group" 2>/dev/null || true
}
trap cleanup EXIT

v2=$(awk '$3 == "cgroup2" {print $2; exit}' /proc/mounts)
v1=$(awk '$3 == "cgroup" && $4 ~ /(^|,)cpu(,|$)/ {print $2; exit}' /proc/mounts)
if [ -n "$v2" ] && grep -qw cpu "$v2/cgroup.controllers" 2>/dev/null &&
    { [ "$v2" != /sys/fs/cgroup ] || grep -qw cpu "$v2/cgroup.subtree_control"; }; then
    root=$v2
    group=$root/photometer-quarter-core.$$
    mkdir "$group"
    echo "2500 10000" >"$group/cpu.max"
    echo "on a quarter core: cgroup v2, cpu.max $(cat "$group/cpu.max")"
elif [ -n "$v1" ]; then
    root=$v1
    group=$root/photometer-quarter-core.$$
    mkdir "$group"
    echo 10000 >"$group/cpu.cfs_period_us"
    echo 2500 >"$group/cpu.cfs_quota_us"
    echo "on a quarter core: no cgroup v2 cpu controller here (${v2:-no cgroup2 mount});" \
        "cgroup v1 cpu, quota 2500 us per 10000 us"
else
    echo "quarter-core.sh: neither a cgroup v2 cpu controller nor a v1 cpu cgroup is mounted; not run" >&2
    exit 1
fi

# The command runs in a child shell moved into the group first, so every
# process it starts is counted there.
status=0
bash -c 'echo $$ >"$1/cgroup.procs" && shift && exec "$@"' quarter-core "$group" "$@" || status=$?
exit $status
