#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The README's animated example: a slow zoom into the built-in picture as an animated GIF of
# ten frames (made by Pillow), turned by runeprint-cli into the animated PNG docs/animation.png.
#
# Usage: scripts/animation-example.sh [GIF]    (keeps the GIF where GIF names it; RUNEPRINT_CLI
# names the program, default: the Release build's)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

runeprint_install_packages python3-pil
cli="$(realpath "${RUNEPRINT_CLI:-$RUNEPRINT_ROOT/build/release/src/cli/runeprint-cli}")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
gif="${1:-$work/zoom.gif}"

/usr/bin/python3 - "$RUNEPRINT_ROOT/resources/default.jpg" "$gif" <<'PYTHON'
import sys
from PIL import Image

source = Image.open(sys.argv[1]).convert("RGB")
frames = []
for index in range(10):
    scale = 1 - 0.04 * index
    width, height = int(source.width * scale), int(source.height * scale)
    left, top = (source.width - width) // 2, (source.height - height) // 2
    frame = source.crop((left, top, left + width, top + height))
    frames.append(frame.resize((250, 178), Image.LANCZOS))
frames[0].save(sys.argv[2], save_all=True, append_images=frames[1:], duration=120, loop=0)
PYTHON
"$cli" -q -w 60 --seed 1 --png "$RUNEPRINT_ROOT/docs/animation.png" "$gif"
