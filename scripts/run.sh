#!/usr/bin/env bash
# Installs what is missing, builds the Release build and starts RUNEPRINT Converter.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
runeprint_install_packages "${RUNEPRINT_PACKAGES[@]}"
runeprint_build release
exec "$RUNEPRINT_ROOT/build/release/src/app/runeprint" "$@"
