#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the PNG icons for Linux desktops from resources/icons/runeprint.svg. The PNGs are kept
# in the tree, so building needs no SVG renderer: run this after changing the SVG and commit
# both. Needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
icons="$(cd "$(dirname "${BASH_SOURCE[0]}")/../resources/icons" && pwd)"
for size in 48 64 128 256; do
    rsvg-convert --width "$size" --height "$size" --output "$icons/runeprint-$size.png" \
        "$icons/runeprint.svg"
done
