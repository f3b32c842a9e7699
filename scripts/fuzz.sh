#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fuzzes the reading and converting of pictures for SECONDS seconds on every core: installs
# what is missing, builds the fuzz preset (clang with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer), then runs the target on a working corpus outside the tree,
# seeded from fuzz/corpus. Inputs that crash, leak, run out of time or out of memory land in
# fuzz/found/; the run's log stays beside the working corpus. Prints the runs, the time and
# what was found.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

seconds="${1:-}"
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: $0 SECONDS" >&2
    exit 2
fi

runeprint_install_packages "${RUNEPRINT_PACKAGES[@]}" clang libclang-rt-14-dev
cd "$RUNEPRINT_ROOT"
cmake --preset fuzz -G Ninja >/dev/null
cmake --build --preset fuzz --parallel "$(nproc)"

work="${RUNEPRINT_FUZZ_WORK:-/var/tmp/runeprint-fuzz}"
found="$RUNEPRINT_ROOT/fuzz/found"
mkdir -p "$work/corpus" "$found"
cp -n fuzz/corpus/* "$work/corpus/"
log="$work/fuzz-$(date +%Y%m%d-%H%M%S).log"
before="$(find "$found" -type f | wc -l)"

# A picture may take 1 GiB once read and as much again while it is converted for the engine,
# so memory is allowed up to 2.5 GB and one allocation up to the reader's limit and a little.
# A run is milliseconds; one that takes seconds is a finding. Leaks are findings too.
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1"
export LSAN_OPTIONS="suppressions=$RUNEPRINT_ROOT/cmake/lsan.supp"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
start="$(date +%s)"
status=0
build/fuzz/fuzz/runeprint_fuzz "$work/corpus" \
    -fork="$(nproc)" -ignore_crashes=1 -ignore_ooms=1 -ignore_timeouts=1 \
    -max_total_time="$seconds" -rss_limit_mb=2560 -malloc_limit_mb=1100 -timeout=10 \
    -artifact_prefix="$found/" >"$log" 2>&1 || status=$?
elapsed=$(($(date +%s) - start))

# Fork mode reports its totals on lines "#RUNS: cov: ... oom/timeout/crash: O/T/C ...".
last="$(grep -E '^#[0-9]+: cov:' "$log" | tail -n 1 || true)"
runs="$(sed -E 's/^#([0-9]+):.*/\1/' <<<"$last")"
counts="$(sed -nE 's#.*oom/timeout/crash: ([0-9]+/[0-9]+/[0-9]+).*#\1#p' <<<"$last")"
after="$(find "$found" -type f | wc -l)"
echo "fuzzed ${elapsed} s, ${runs:-0} runs on $(nproc) cores; oom/timeout/crash: ${counts:-0/0/0}"
echo "working corpus: $(find "$work/corpus" -type f | wc -l) inputs in $work/corpus"
echo "new findings in fuzz/found: $((after - before)); log: $log"
[ "$status" -eq 0 ] || echo "the fuzzer exited with status $status; see the log"
