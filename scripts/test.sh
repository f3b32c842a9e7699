#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, then builds and runs every test headless twice: in the Release
# build, and in a Debug build with AddressSanitizer and UndefinedBehaviorSanitizer (leaks
# included), which turns reads outside memory, leaks and undefined behaviour into failures.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
runeprint_install_packages "${RUNEPRINT_PACKAGES[@]}"
export QT_QPA_PLATFORM=offscreen
for preset in release sanitize; do
    runeprint_build "$preset"
    ctest --preset "$preset" --parallel "$(nproc)"
done
