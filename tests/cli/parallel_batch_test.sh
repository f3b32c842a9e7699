#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A batch spread over jobs by GNU parallel, one runeprint-cli -o run per picture as the README
# shows it, writes the same files, byte for byte, as one runeprint-cli -o run over the batch.
#
# Usage: parallel_batch_test.sh RUNEPRINT_CLI PICTURE...
set -euo pipefail
cli="$(realpath "$1")"
shift
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Every result in random mode from one seed, so that the runs can be compared.
settings=(--quiet --seed 4242 -w 60 -c "RUNE#@" -t png,jpg,bmp,svg,html,ans,txt)

"$cli" "${settings[@]}" -o "$work/one" "$@" || fail "the single run failed"
parallel --will-cite --halt now,fail=1 -j 4 \
    "$cli" "${settings[@]}" -o "$work/parallel" {} ::: "$@" || fail "the parallel batch failed"

expected=$(($# * 7))
written="$(find "$work/one" -type f | wc -l)"
[ "$written" -eq "$expected" ] || fail "the single run wrote $written files, not $expected"
diff -r "$work/one" "$work/parallel" >&2 || fail "the parallel batch wrote other files"
echo "PASS: $written files alike"
