#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the two programs alone (no tests, benchmarks or fuzz target)
# in build/run and starts RUNEPRINT Converter, passing its arguments on.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
runeprint_install_packages "${RUNEPRINT_RUN_PACKAGES[@]}"
cd "$RUNEPRINT_ROOT"
echo "Configuring build/run"
cmake --preset run -G Ninja >/dev/null
echo "Building runeprint and runeprint-cli in build/run on $(nproc) cores"
cmake --build --preset run --parallel "$(nproc)"
exec "$RUNEPRINT_ROOT/build/run/src/app/runeprint" "$@"
