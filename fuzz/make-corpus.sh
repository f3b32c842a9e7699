#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the seed corpus in fuzz/corpus: one small picture of every format the readers know,
# with a few variants of the common ones, all drawn here by ImageMagick (and, for ICNS, which
# ImageMagick does not write, a PNG wrapped in an ICNS header). Run once; the files are kept
# in the tree, so a change of ImageMagick does not change the corpus.
set -euo pipefail
out="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/corpus"
# The real ImageMagick, not a stand-in earlier on the PATH.
convert=/usr/bin/convert
[ -x "$convert" ] || { echo "needs ImageMagick (apt-get install imagemagick)" >&2; exit 1; }
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A gradient with a block and a line across it: enough colours for an 8-bit palette, small
# enough to stay a few hundred bytes in most formats.
base="$work/base.miff"
"$convert" -size 12x8 gradient:'#e03020-#2040c0' -fill '#40ff40' -draw 'rectangle 3,2 6,5' \
    -fill '#ffffff' -draw 'line 0,7 11,0' "$base"
make() { "$convert" "$base" -strip "$@"; }

make PNG24:"$out/rgb.png"
make PNG8:"$out/palette.png"
make -alpha set -channel A -evaluate set 60% +channel PNG32:"$out/alpha.png"
make -depth 16 PNG48:"$out/deep.png"
make -colorspace Gray "$out/gray.png"
make -interlace PNG "$out/interlaced.png"
make -quality 90 "$out/baseline.jpg"
make -quality 80 -interlace Plane "$out/progressive.jpg"
make -colorspace Gray "$out/gray.jpg"
make BMP3:"$out/rgb.bmp"
make -colors 40 -type Palette -compress RLE BMP3:"$out/rle8.bmp"
make -alpha set BMP:"$out/alpha.bmp"
make "$out/still.gif"
"$convert" -delay 10 "$base" \( "$base" -negate \) -strip -loop 0 "$out/animated.gif"
make "$out/binary.ppm"
make -compress none "$out/ascii.ppm"
make "$out/binary.pgm"
make -compress none "$out/ascii.pgm"
make "$out/binary.pbm"
make -compress none "$out/ascii.pbm"
make "$out/picture.xpm"
make "$out/picture.xbm"
make -resize 16x16! "$out/icon.ico"
make -resize 16x16! "$out/cursor.cur"
# Qt reads uncompressed true-colour TGA 2.0 only, with its footer, which ImageMagick leaves
# out. The one-byte image id keeps the header from passing for a cursor's, which begins with
# the same zeros when the picture's format is told from its contents alone.
make -set comment R -type TrueColor -compress None "$work/picture.tga"
python3 - "$work/picture.tga" "$out/truecolour.tga" <<'PY'
import sys
tga = open(sys.argv[1], 'rb').read()
open(sys.argv[2], 'wb').write(tga + bytes(8) + b'TRUEVISION-XFILE.\0')
PY
make -compress None "$out/plain.tiff"
make -compress LZW "$out/lzw.tiff"
make -quality 80 "$out/lossy.webp"
make -define webp:lossless=true "$out/lossless.webp"
make "$out/picture.wbmp"
make "$out/picture.mng"

# ICNS: the 'icns' header and one 16 x 16 PNG element ('icp4'), each with its length.
make -resize 16x16! PNG32:"$work/icon.png"
python3 - "$work/icon.png" "$out/icon.icns" <<'PY'
import struct, sys
png = open(sys.argv[1], 'rb').read()
element = b'icp4' + struct.pack('>I', 8 + len(png)) + png
open(sys.argv[2], 'wb').write(b'icns' + struct.pack('>I', 8 + len(element)) + element)
PY
ls -l "$out"
