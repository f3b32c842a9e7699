#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times whole runeprint-cli --png runs of this build against those of another build of
# runeprint-cli (an earlier commit's, built into a folder of its own), both in one hyperfine
# run, at widths 1000 and 3000, "Smallest", in colour and gray (--grayscale), and prints the
# sizes of the files each writes. Times are medians of wall time, with the processor time
# (user and system, all threads) beside them, which a machine busy with other work changes less.
#
# Usage: bench/png_against_build.sh OTHER_CLI [photograph...]
#        (default photograph: bench/data/astronaut-1000.jpg)
# RUNEPRINT_CLI names this build's program (default: the Release build's); RUNS sets the runs
# per figure (default 5).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"

other="$(realpath "${1:?the other build\'s runeprint-cli}")"
shift
photos=("$@")
[ ${#photos[@]} -gt 0 ] || photos=("$RUNEPRINT_ROOT/bench/data/astronaut-1000.jpg")
cli="${RUNEPRINT_CLI:-$RUNEPRINT_ROOT/build/release/src/cli/runeprint-cli}"
runs="${RUNS:-5}"
command -v hyperfine >/dev/null || runeprint_install_packages hyperfine

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

printf '%-22s %5s %-6s %24s %24s %7s %9s %9s\n' photograph width colour \
    "other build (processor)" "this build (processor)" faster "other MB" "this MB"
for photo in "${photos[@]}"; do
    for width in 1000 3000; do
        for colour in colour gray; do
            flags="--quiet --seed 12345 -w $width"
            [ "$colour" = gray ] && flags="$flags --grayscale"
            hyperfine --style none --warmup 1 --runs "$runs" --export-csv "$work/t.csv" \
                "'$other' $flags --png '$work/other.png' '$photo'" \
                "'$cli' $flags --png '$work/this.png' '$photo'" >/dev/null 2>"$work/log" ||
                { cat "$work/log" >&2; exit 1; }
            awk -F, -v p="$(basename "$photo")" -v w="$width" -v c="$colour" \
                -v ob="$(stat -c %s "$work/other.png")" -v tb="$(stat -c %s "$work/this.png")" '
                NR > 1 { wall[NR - 1] = $4; cpu[NR - 1] = $5 + $6 }
                END {
                    printf "%-22s %5d %-6s %10.3f s (%6.2f s) %10.3f s (%6.2f s) %6.2fx %9.1f %9.1f\n",
                        p, w, c, wall[1], cpu[1], wall[2], cpu[2], wall[1] / wall[2],
                        ob / 1e6, tb / 1e6
                }' "$work/t.csv"
        done
    done
done
