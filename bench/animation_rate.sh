#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Animations: frames per second converted and written by runeprint-cli for a 100-frame
# 480 x 270 GIF (a pan across bench/data/astronaut-1000.jpg, 40 ms a frame, made by Pillow) at
# widths 80, 130 and 300, as terminal text in a file and as an animated PNG; each figure from
# the whole run's wall time (start-up included) and its CPU time (user + system).
#
# Then the playback on a pseudo-terminal at width 200: every frame's arrival timed by a small
# pty driver, against the 40 ms the file asks for: frames shown per second, and how late the
# latest frame came.
#
# Usage: bench/animation_rate.sh    (RUNEPRINT_CLI names the program, default: the Release
# build's, built when missing; RUNS sets the runs per figure, default 3, the median kept)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"

runeprint_install_packages python3-pil time
cli="${RUNEPRINT_CLI:-$RUNEPRINT_ROOT/build/release/src/cli/runeprint-cli}"
runs="${RUNS:-3}"
if [ ! -x "$cli" ]; then
    (cd "$RUNEPRINT_ROOT" && cmake --preset release -G Ninja >/dev/null &&
        cmake --build --preset release --target runeprint-cli)
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
gif="$work/pan.gif"

/usr/bin/python3 - "$RUNEPRINT_ROOT/bench/data/astronaut-1000.jpg" "$gif" <<'PYTHON'
import sys
from PIL import Image

source = Image.open(sys.argv[1]).convert("RGB")
frames = []
for index in range(100):
    left = (source.width - 480) * index // 99
    top = (source.height - 270) * index // 99
    frames.append(source.crop((left, top, left + 480, top + 270)))
frames[0].save(sys.argv[2], save_all=True, append_images=frames[1:], duration=40, loop=0)
PYTHON

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
printf '%-6s %-14s %10s %10s %12s\n' width result "wall ms" "cpu ms" "frames/s"
for width in 80 130 300; do
    for result in ansi png; do
        : >"$work/times"
        for ((run = 0; run < runs; run++)); do
            /usr/bin/time -f '%e %U %S' -o "$work/time" \
                "$cli" -q --seed 1 -w "$width" "--$result" "$work/out.$result" "$gif"
            cat "$work/time" >>"$work/times"
        done
        # The run of the median wall time.
        sort -n "$work/times" | sed -n "$(((runs + 1) / 2))p" |
            awk -v w="$width" -v r="$([ "$result" = ansi ] && echo 'terminal text' || echo 'APNG')" \
                '{ printf "%-6s %-14s %10.0f %10.0f %12.1f\n", w, r, $1 * 1000,
                   ($2 + $3) * 1000, 100 / $1 }'
    done
done

echo
echo "playback at width 200 on a pseudo-terminal, 100 frames of 40 ms (25 frames/s asked):"
/usr/bin/python3 - "$cli" "$gif" <<'PYTHON'
import os, pty, re, sys, time

cli, gif = sys.argv[1:3]
pid, fd = pty.fork()
if pid == 0:
    os.environ["COLORTERM"] = "truecolor"
    os.execv(cli, [cli, "-q", "-w", "200", "--loops", "1", gif])
arrivals, pending, drawn = [], b"", re.compile(rb"\x1b\[\d+A")
while True:
    try:
        data = os.read(fd, 1 << 20)
    except OSError:
        break
    if not data:
        break
    now = time.monotonic()
    # A frame counts as shown once the escape that starts it has come.
    found = len(drawn.findall(pending + data)) - len(drawn.findall(pending))
    if not arrivals:
        arrivals.append(now)
    arrivals.extend([now] * found)
    pending = (pending + data)[-16:]
_, _, usage = os.wait4(pid, 0)
gaps = [b - a for a, b in zip(arrivals, arrivals[1:])]
late = max(sum(gaps[:i + 1]) - 0.040 * (i + 1) for i in range(len(gaps)))
print("frames shown: %d, %.1f frames/s over %.2f s (the file: 25.0 frames/s, %.2f s)"
      % (len(arrivals), len(gaps) / sum(gaps), sum(gaps), 0.040 * len(gaps)))
print("latest frame: %.1f ms behind the file's time; longest gap %.1f ms"
      % (late * 1000, max(gaps) * 1000))
# Processor time well below the 40 ms of a frame: what is missing is the machine's load.
print("processor time: %.1f ms a frame (user + system, all threads)"
      % ((usage.ru_utime + usage.ru_stime) * 1000 / len(arrivals)))
PYTHON
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
