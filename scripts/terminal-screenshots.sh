#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The README's terminal screenshots: runeprint-cli's default terminal text of a portrait and a
# landscape photograph in a 120 x 40 xterm under Xvfb, in full colour and at 256 colours, side
# by side in docs/terminal.png (portrait) and docs/terminal-landscape.png.
#
# Usage: scripts/terminal-screenshots.sh    (RUNEPRINT_CLI names the program; default: the
# Release build's)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

runeprint_install_packages xvfb xterm x11-utils imagemagick fonts-dejavu-core
cli="$(realpath "${RUNEPRINT_CLI:-$RUNEPRINT_ROOT/build/release/src/cli/runeprint-cli}")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One shot: the program run in an xterm of 120 x 40 cells, the prompt's line left below it.
shoot() { # photo colorterm output
    xvfb-run -a -s "-screen 0 1400x900x24" bash -c '
        xterm -geometry 120x40+0+0 -fa "DejaVu Sans Mono" -fs 8 -bg black -fg gray \
            -xrm "XTerm*directColor: true" \
            -e env COLORTERM="$2" bash -c "\"$1\" --seed 7 \"$0\"; printf \"\$ \"; sleep 8" "$0" "$1" "$2" &
        sleep 5
        import -window root -crop "$(xwininfo -root -tree | awk "/xterm/ { print \$(NF-1); exit }" |
            sed "s/+.*//")+0+0" "$3"
        wait' "$1" "$cli" "$2" "$3"
}

for photo in astronaut-portrait coffee-640; do
    shoot "$RUNEPRINT_ROOT/bench/data/$photo.jpg" truecolor "$work/$photo-full.png"
    shoot "$RUNEPRINT_ROOT/bench/data/$photo.jpg" "" "$work/$photo-256.png"
done
montage "$work/astronaut-portrait-full.png" "$work/astronaut-portrait-256.png" -tile 2x1 \
    -geometry +8+0 -background white "$RUNEPRINT_ROOT/docs/terminal.png"
montage "$work/coffee-640-full.png" "$work/coffee-640-256.png" -tile 2x1 -geometry +8+0 \
    -background white "$RUNEPRINT_ROOT/docs/terminal-landscape.png"
echo "docs/terminal.png and docs/terminal-landscape.png written"
