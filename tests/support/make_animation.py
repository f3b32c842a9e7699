# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes an animation whose frames are each one solid colour, for the tests.

make_animation.py OUT FORMAT WIDTH HEIGHT LOOP DELAY...

FORMAT is GIF or WEBP; LOOP as Pillow takes it (0: for ever, -1: no loop given); one frame
per DELAY in milliseconds, frame i in colour (40 * i mod 256, 255 - 30 * i mod 256, 70 * i
mod 256).
"""
import sys

from PIL import Image


def colour(index):
    return ((40 * index) % 256, (255 - 30 * index) % 256, (70 * index) % 256)


def main():
    out, kind, width, height, loop = sys.argv[1:6]
    delays = [int(delay) for delay in sys.argv[6:]]
    frames = [Image.new("RGB", (int(width), int(height)), colour(i)) for i in range(len(delays))]
    options = {"save_all": True, "append_images": frames[1:], "duration": delays}
    if int(loop) >= 0:
        options["loop"] = int(loop)
    if kind == "WEBP":
        options["lossless"] = True
    # Pillow merges a frame into the one before when nothing changes; none do here.
    frames[0].save(out, kind, **options)


main()
