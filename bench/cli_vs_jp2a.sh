#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times runeprint-cli against Debian's jp2a on one photograph at widths 130, 1000 and 3000,
# the same work on both sides: the HTML page (runeprint-cli --html against
# jp2a --colors --htmlls) and the ASCII art (runeprint-cli --ascii against plain jp2a), each
# written to a file. A figure is the median wall time of a whole run, start-up included; the
# ratio is runeprint-cli / jp2a, so below 1 runeprint-cli is the faster.
#
# Then the terminal text of a 640 x 427 photograph (bench/data/coffee-640.jpg) at widths 80,
# 120 and 200: runeprint-cli's default result against jp2a --colors, both in 24-bit colour
# (COLORTERM=truecolor) and written to a file, timed by hyperfine in one run each.
#
# Usage: bench/cli_vs_jp2a.sh [photograph]    (default: bench/data/astronaut-1000.jpg)
# RUNEPRINT_CLI names the program (default: the Release build's, built when missing);
# RUNS sets the runs per figure (default 10). Uses hyperfine when it is installed.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"

photo="$(realpath "${1:-$RUNEPRINT_ROOT/bench/data/astronaut-1000.jpg}")"
runs="${RUNS:-10}"
cli="${RUNEPRINT_CLI:-$RUNEPRINT_ROOT/build/release/src/cli/runeprint-cli}"

runeprint_install_packages jp2a hyperfine
if [ ! -x "$cli" ]; then
    (cd "$RUNEPRINT_ROOT" && cmake --preset release -G Ninja >/dev/null &&
        cmake --build --preset release --target runeprint-cli)
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Prints the median milliseconds of a run of the command in $1 (a string for the shell) and
# of the one in $2, after one run of each to warm the caches. Without hyperfine the runs of the
# two alternate, so that a busy machine slows both alike.
median_ms_pair() {
    if command -v hyperfine >/dev/null; then
        # Its remarks on outliers would break up the table; they are shown when it fails.
        if ! hyperfine --style none --warmup 1 --runs "$runs" --export-csv "$work/timing.csv" \
            "$1" "$2" >/dev/null 2>"$work/hyperfine.log"; then
            cat "$work/hyperfine.log" >&2
            return 1
        fi
        awk -F, 'NR > 1 { printf "%.1f ", $4 * 1000 } END { print "" }' "$work/timing.csv"
        return
    fi
    local file start middle end
    eval "$1" >/dev/null
    eval "$2" >/dev/null
    : >"$work/a.us"
    : >"$work/b.us"
    for ((i = 0; i < runs; i++)); do
        # Microseconds from bash's own clock: no process is started to read it.
        start=${EPOCHREALTIME/./}
        eval "$1" >/dev/null
        middle=${EPOCHREALTIME/./}
        eval "$2" >/dev/null
        end=${EPOCHREALTIME/./}
        echo $((middle - start)) >>"$work/a.us"
        echo $((end - middle)) >>"$work/b.us"
    done
    for file in "$work/a.us" "$work/b.us"; do
        sort -n "$file" | awk '{ v[NR] = $1 } END {
            m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
            printf "%.1f ", m / 1000 }'
    done
    echo
}

timer=$(command -v hyperfine >/dev/null && echo "hyperfine, $runs runs each" ||
    echo "bash clock, $runs alternating runs each")
echo "photograph: $photo"
echo "runeprint-cli: $cli ($("$cli" --version))"
echo "jp2a: $(jp2a --version 2>&1 | head -n 1); timer: $timer"
printf '%-6s %-6s %15s %10s %7s\n' width result runeprint-cli jp2a ratio
for width in 130 1000 3000; do
    for result in html ascii; do
        if [ "$result" = html ]; then
            ours=(--html "$work/cli.html")
            theirs=(--colors --htmlls --output="$work/jp2a.html")
        else
            ours=(--ascii "$work/cli.txt")
            theirs=(--output="$work/jp2a.txt")
        fi
        read -r cli_ms jp2a_ms < <(median_ms_pair \
            "$(printf '%q ' "$cli" --quiet --width "$width" "${ours[@]}" "$photo")" \
            "$(printf '%q ' jp2a --width="$width" "${theirs[@]}" "$photo")")
        printf '%-6s %-6s %12s ms %7s ms %7s\n' "$width" "$result" "$cli_ms" "$jp2a_ms" \
            "$(awk -v a="$cli_ms" -v b="$jp2a_ms" 'BEGIN { printf "%.2f", a / b }')"
    done
done

terminal_photo="$RUNEPRINT_ROOT/bench/data/coffee-640.jpg"
echo
echo "terminal text of $terminal_photo (640 x 427), 24-bit colour:"
echo "runeprint-cli -w N photo against jp2a --colors --width=N photo"
printf '%-6s %15s %10s %7s\n' width runeprint-cli jp2a ratio
export COLORTERM=truecolor
for width in 80 120 200; do
    read -r cli_ms jp2a_ms < <(median_ms_pair \
        "$(printf '%q ' "$cli" --quiet --width "$width" "$terminal_photo")>$work/cli.ans" \
        "$(printf '%q ' jp2a --colors --width="$width" "$terminal_photo")>$work/jp2a.ans")
    printf '%-6s %12s ms %7s ms %7s\n' "$width" "$cli_ms" "$jp2a_ms" \
        "$(awk -v a="$cli_ms" -v b="$jp2a_ms" 'BEGIN { printf "%.2f", a / b }')"
done
