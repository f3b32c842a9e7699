#!/usr/bin/env bash
# Installs what is missing, builds the Release build and runs every test headless.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
runeprint_install_packages "${RUNEPRINT_PACKAGES[@]}"
runeprint_build_release
export QT_QPA_PLATFORM=offscreen
ctest --preset release --parallel "$(nproc)"
