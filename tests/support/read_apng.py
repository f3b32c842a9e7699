# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads an animated PNG with Pillow's own decoder, for the tests.

read_apng.py FILE FOLDER

Prints the frame count, the loop count (0: for ever) and each frame's delay in milliseconds,
one per line, and saves frame i (from 1) as FOLDER/frame-i.png in plain RGB.
"""
import os
import sys

from PIL import Image


def main():
    path, folder = sys.argv[1:3]
    animation = Image.open(path)
    print(getattr(animation, "n_frames", 1))
    print(animation.info.get("loop", 1))
    # Forward only: each frame is decoded once.
    for index in range(getattr(animation, "n_frames", 1)):
        animation.seek(index)
        print(int(round(animation.info.get("duration", 0))))
        animation.convert("RGB").save(os.path.join(folder, "frame-%d.png" % (index + 1)))


main()
