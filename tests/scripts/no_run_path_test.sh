#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The programs link only the system's libraries and need no run path. An empty entry in one
# (CMake reserves room for an install-time run path that way) makes the loader search the
# current folder for every library, where a file could stand in for Qt.
# Usage: no_run_path_test.sh PROGRAM...
set -euo pipefail
status=0
for program in "$@"; do
    paths="$(readelf -d "$program" | grep -E '\((RUNPATH|RPATH)\)' || true)"
    if [ -n "$paths" ]; then
        echo "$program has a run path: $paths" >&2
        status=1
    fi
done
exit "$status"
