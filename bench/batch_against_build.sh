#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times runeprint-cli batches of this build against another build made in the same run from a
# git commit (default: main), both in one hyperfine run:
#  - 40 copies of a 640 x 427 photograph at width 130 with --out-dir's png, html and txt, also
#    against the other build split over two processes with xargs -P2;
#  - 8 copies at width 1000, with the peak memory (maximum resident set, /usr/bin/time -v) of
#    the batch and of one picture alone.
# Times are medians of wall time, with the processor time (user and system, all threads)
# beside them, which a machine busy with other work changes less.
#
# Usage: bench/batch_against_build.sh [COMMIT | OTHER_CLI]
# RUNEPRINT_CLI names this build's program (default: the Release build's); RUNS sets the runs
# per figure (default 10).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"

other_arg="${1:-main}"
cli="${RUNEPRINT_CLI:-$RUNEPRINT_ROOT/build/release/src/cli/runeprint-cli}"
runs="${RUNS:-10}"
command -v hyperfine >/dev/null || runeprint_install_packages hyperfine
[ -x /usr/bin/time ] || runeprint_install_packages time
/usr/bin/python3 -c 'import PIL' 2>/dev/null || runeprint_install_packages python3-pil

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

if [ -x "$other_arg" ] && [ ! -d "$other_arg" ]; then
    other="$(realpath "$other_arg")"
else
    echo "building $other_arg ($(git -C "$RUNEPRINT_ROOT" rev-parse --short "$other_arg"))..."
    mkdir "$work/other-src"
    git -C "$RUNEPRINT_ROOT" archive "$other_arg" | tar -x -C "$work/other-src"
    (cd "$work/other-src" && cmake --preset release -G Ninja >/dev/null &&
        cmake --build --preset release --target runeprint-cli >/dev/null)
    other="$work/other-src/build/release/src/cli/runeprint-cli"
fi

# A 640 x 427 photograph: the middle of the bench's astronaut, at the size of a small photo.
/usr/bin/python3 - "$RUNEPRINT_ROOT/bench/data/astronaut-1000.jpg" "$work/photo.jpg" <<'PY'
import sys
from PIL import Image
picture = Image.open(sys.argv[1]).convert("RGB")
picture.crop((0, 166, 1000, 833)).resize((640, 427), Image.LANCZOS).save(sys.argv[2], quality=90)
PY
mkdir "$work/forty" "$work/eight"
for i in $(seq -w 1 40); do cp "$work/photo.jpg" "$work/forty/photo$i.jpg"; done
for i in $(seq 1 8); do cp "$work/photo.jpg" "$work/eight/photo$i.jpg"; done

echo "this build: $cli"
echo "other build: $other"
echo "processor cores: $(nproc); load average: $(cut -d' ' -f1-3 /proc/loadavg)"

# Prints "median-wall cpu" for each command, in order.
time_commands() {
    hyperfine --style none --warmup 1 --runs "$runs" --export-csv "$work/t.csv" "$@" \
        >/dev/null 2>"$work/log" || { cat "$work/log" >&2; exit 1; }
    awk -F, 'NR > 1 { printf "%.3f %.2f\n", $4, $5 + $6 }' "$work/t.csv"
}

peak_mb() {
    /usr/bin/time -v "$@" 2>&1 >/dev/null |
        awk -F: '/Maximum resident set size/ { printf "%.0f", $2 / 1024 }'
}

flags="--quiet --seed 12345"
printf '%-34s %22s %22s %8s\n' batch "other build (processor)" "this build (processor)" faster
mapfile -t forty < <(time_commands \
    "rm -rf '$work/o1'; '$other' $flags -w 130 -o '$work/o1' '$work'/forty/*.jpg" \
    "rm -rf '$work/o2'; ls '$work'/forty/*.jpg | xargs -P2 -n20 '$other' $flags -w 130 -o '$work/o2'" \
    "rm -rf '$work/o3'; '$cli' $flags -w 130 -o '$work/o3' '$work'/forty/*.jpg")
row() {
    read -r ow oc <<<"$2"
    read -r tw tc <<<"$3"
    printf '%-34s %12.3f s (%5.2f s) %12.3f s (%5.2f s) %7.2fx\n' "$1" "$ow" "$oc" "$tw" "$tc" \
        "$(awk -v a="$ow" -v b="$tw" 'BEGIN { print a / b }')"
}
row "40 x 640x427, width 130" "${forty[0]}" "${forty[2]}"
row "  other build: xargs -P2 (2 procs)" "${forty[1]}" "${forty[2]}"
diff -r "$work/o1" "$work/o3" >/dev/null && echo "  results: the same bytes" ||
    echo "  results: DIFFER"

mapfile -t eight < <(time_commands \
    "rm -rf '$work/e1'; '$other' $flags -w 1000 -o '$work/e1' '$work'/eight/*.jpg" \
    "rm -rf '$work/e2'; '$cli' $flags -w 1000 -o '$work/e2' '$work'/eight/*.jpg")
row "8 x 640x427, width 1000" "${eight[0]}" "${eight[1]}"
diff -r "$work/e1" "$work/e2" >/dev/null && echo "  results: the same bytes" ||
    echo "  results: DIFFER"

echo
printf '%-34s %12s %12s\n' "peak memory (MB)" "other build" "this build"
rm -rf "$work/m"
one_other=$(peak_mb "$other" $flags -w 1000 -o "$work/m" "$work/eight/photo1.jpg")
one_this=$(peak_mb "$cli" $flags -w 1000 -o "$work/m" "$work/eight/photo1.jpg")
all_other=$(peak_mb "$other" $flags -w 1000 -o "$work/m" "$work"/eight/*.jpg)
all_this=$(peak_mb "$cli" $flags -w 1000 -o "$work/m" "$work"/eight/*.jpg)
printf '%-34s %12s %12s\n' "one picture, width 1000" "$one_other" "$one_this"
printf '%-34s %12s %12s\n' "8 pictures, width 1000" "$all_other" "$all_this"
printf '%-34s %12s %12s\n' "8 pictures / one picture" \
    "$(awk -v a="$all_other" -v b="$one_other" 'BEGIN { printf "%.2fx", a / b }')" \
    "$(awk -v a="$all_this" -v b="$one_this" 'BEGIN { printf "%.2fx", a / b }')"
