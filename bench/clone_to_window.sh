#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times what a new user waits for: from "git clone" until the window of RUNEPRINT Converter is
# on the screen, through ./scripts/run.sh, with the Debian packages already installed, an empty
# build folder and no compiler cache. The window opens on a virtual X display (Xvfb) and is
# closed once seen. Prints the seconds for the clone, for run.sh up to the window, and in all.
#
# Usage: bench/clone_to_window.sh REPOSITORY [COMMIT]
#        (REPOSITORY: anything "git clone" takes, such as this working tree's folder)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"

repository="${1:?the repository to clone}"
commit="${2:-}"
command -v xvfb-run >/dev/null && command -v xwininfo >/dev/null \
    || runeprint_install_packages xvfb xauth x11-utils

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A compiler cache would hide the very build being timed.
unset CMAKE_CXX_COMPILER_LAUNCHER
export CCACHE_DISABLE=1

now() { date +%s.%N; }
start="$(now)"
git clone -q "$repository" "$work/tree"
[ -z "$commit" ] || git -C "$work/tree" checkout -q "$commit"
cloned="$(now)"

# Runs inside the virtual display: starts run.sh and waits until a top-level window named
# after the program is mapped, or until run.sh ends without one.
cat >"$work/watch.sh" <<'EOF'
cd "$1"
./scripts/run.sh >"$2" 2>&1 &
runner=$!
until xwininfo -root -tree 2>/dev/null | grep -q '"RUNEPRINT Converter'; do
    kill -0 "$runner" 2>/dev/null || exit 1
    sleep 0.2
done
date +%s.%N
kill "$runner"
wait "$runner" 2>/dev/null || true
# The processor time of run.sh and all it ran (the compilers above all): user, then system.
times >"$3"
EOF
if ! shown="$(xvfb-run -a -s "-screen 0 1600x1000x24" bash "$work/watch.sh" "$work/tree" \
        "$work/run.log" "$work/times")"; then
    echo "run.sh ended without showing the window; its last lines:" >&2
    tail -n 20 "$work/run.log" >&2
    exit 1
fi

targets="$(grep -cE '^\[[0-9]+/[0-9]+\]' "$work/run.log" || true)"
# "times" prints the children's user and system time as 1m2.345s on its second line.
processor="$(tail -n 1 "$work/times" | awk '{
    total = 0
    for (i = 1; i <= 2; ++i) { split($i, t, /[ms]/); total += t[1] * 60 + t[2] }
    printf "%.0f", total }')"
load="$(cut -d ' ' -f 1-3 /proc/loadavg)"
awk -v a="$start" -v b="$cloned" -v c="$shown" -v n="$targets" -v cores="$(nproc)" \
    -v cpu="$processor" -v load="$load" 'BEGIN {
    printf "clone %.1f s, run.sh to window %.1f s, clone to window %.1f s\n", b - a, c - b, c - a
    printf "%d build steps, %d s of processor time, %d cores, load average at the end %s\n",
        n, cpu, cores, load }'
