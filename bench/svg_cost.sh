#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What the SVG costs at the largest width against the page: for each picture (two photographs
# and a picture of noise, where no two neighbouring cells share a colour), runeprint-cli writes
# the page and the SVG at width 3000 with the smallest font; the figures are the XML elements
# of the SVG, the bytes, the wall time and peak memory of each write, and the wall time and
# peak memory of drawing the SVG with rsvg-convert (librsvg refuses more than 1,000,000
# elements). With CHROMIUM=1, headless Chromium draws the first picture's SVG as well; its
# figure is the browser's main process only.
#
# Usage: bench/svg_cost.sh [photograph ...]
#   (default: bench/data/astronaut-1000.jpg and resources/default.jpg)
# RUNEPRINT_CLI names the program (default: the Release build's, built when missing);
# WIDTH sets the width (default 3000); DRAW_TIMEOUT stops each drawing after so many seconds
# (default: none). Run it with nice on a shared machine.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"

cli="${RUNEPRINT_CLI:-$RUNEPRINT_ROOT/build/release/src/cli/runeprint-cli}"
width="${WIDTH:-3000}"
if [ "$#" -gt 0 ]; then
    photos=("$@")
else
    photos=("$RUNEPRINT_ROOT/bench/data/astronaut-1000.jpg" "$RUNEPRINT_ROOT/resources/default.jpg")
fi

[ -x /usr/bin/time ] || runeprint_install_packages time
/usr/bin/python3 -c 'import PIL' 2>/dev/null || runeprint_install_packages python3-pil
if [ ! -x "$cli" ]; then
    (cd "$RUNEPRINT_ROOT" && cmake --preset release -G Ninja >/dev/null &&
        cmake --build --preset release --target runeprint-cli)
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Noise at the photographs' size: every cell its own colour, the SVG's worst case.
/usr/bin/python3 - "$work/noise.png" <<'PY'
import random, sys
from PIL import Image
rng = random.Random(23)
picture = Image.frombytes("RGB", (1200, 900), bytes(rng.getrandbits(8) for _ in range(1200 * 900 * 3)))
picture.save(sys.argv[1])
PY

megabytes() {
    awk -v bytes="$(stat -c %s "$1")" 'BEGIN { printf "%.1f", bytes / 1048576 }'
}

# Runs the command, printing "seconds peak-MB" from GNU time, the seconds as wall time with the
# processor time of user and system in brackets (on a shared machine the wall time is long),
# and the command's status on failure.
measure() {
    local figures="$work/time.txt" status=0
    /usr/bin/time -o "$figures" -f '%e %M %U %S' "$@" >/dev/null 2>"$work/errors.txt" ||
        status=$?
    read -r wall kilobytes user system < <(tail -n 1 "$figures")
    local seconds
    seconds="$wall($(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.1f", u + s }'))"
    if [ "$status" -ne 0 ]; then
        printf '%s %s failed(%s:%s)\n' "$seconds" "$((kilobytes / 1024))" "$status" \
            "$(head -c 80 "$work/errors.txt" | tr '\n' ' ')"
    else
        printf '%s %s\n' "$seconds" "$((kilobytes / 1024))"
    fi
}

printf '%-20s %-5s %10s %9s %14s %8s %14s %8s\n' picture file elements MB 'write-s(cpu)' write-MB 'draw-s(cpu)' draw-MB
first=1
for picture in "${photos[@]}" "$work/noise.png"; do
    name="$(basename "$picture")"
    read -r page_s page_mb < <(measure "$cli" -q -w "$width" --html "$work/page.html" "$picture")
    printf '%-20s %-5s %10s %9s %14s %8s\n' "$name" html - \
        "$(megabytes "$work/page.html")" "$page_s" "$page_mb"
    read -r svg_s svg_mb < <(measure "$cli" -q -w "$width" --svg "$work/runeprint.svg" "$picture")
    elements="$(grep -o '<[A-Za-z]' "$work/runeprint.svg" | wc -l)"
    drawn="$(measure timeout "${DRAW_TIMEOUT:-0}" rsvg-convert "$work/runeprint.svg" -o "$work/drawn.png")"
    printf '%-20s %-5s %10s %9s %14s %8s %s\n' "$name" svg "$elements" \
        "$(megabytes "$work/runeprint.svg")" "$svg_s" "$svg_mb" "$drawn"
    if [ "${CHROMIUM:-0}" = 1 ] && [ "$first" = 1 ] && command -v chromium >/dev/null; then
        shown="$(measure chromium --headless --no-sandbox --disable-gpu \
            --screenshot="$work/chromium.png" --window-size=1600,1000 \
            "file://$work/runeprint.svg")"
        printf '%-20s %-5s %48s %s (headless Chromium)\n' "$name" svg "" "$shown"
    fi
    first=0
    rm -f "$work/page.html" "$work/runeprint.svg" "$work/drawn.png"
done
