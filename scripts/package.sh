#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package of RUNEPRINT Converter from debian/ with dpkg-buildpackage and
# Debian's build flags, after installing what that needs, and puts the .deb with its .changes
# and .buildinfo into build/deb. The package's tests are left out (they are test.sh's) unless
# --check is given.
#
# Usage: scripts/package.sh [--check]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

check=false
[ "${1:-}" = "--check" ] && check=true
# DEB_BUILD_OPTIONS as given, less or plus nocheck.
options="$(sed -E 's/(^| )nocheck( |$)/ /g; s/^ +| +$//g' <<<"${DEB_BUILD_OPTIONS:-}")"
profile=""
if ! $check; then
    options="${options:+$options }nocheck"
    profile=nocheck
fi
export DEB_BUILD_OPTIONS="$options"

runeprint_install_packages dpkg-dev debhelper devscripts lintian fakeroot
cd "$RUNEPRINT_ROOT"
# The Build-Depends of debian/control that are missing.
if ! dpkg-checkbuilddeps ${profile:+-P "$profile"} 2>/dev/null; then
    sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -q \
        --no-install-recommends ${profile:+-P "$profile"} ./
fi

version="$(dpkg-parsechangelog -S Version)"
arch="$(dpkg-architecture -q DEB_HOST_ARCH)"
dpkg-buildpackage -us -uc -b ${profile:+--build-profiles="$profile"}

# dpkg-buildpackage leaves its results beside the source tree.
out="$RUNEPRINT_ROOT/build/deb"
mkdir -p "$out"
for file in "runeprint_${version}_${arch}.deb" "runeprint-dbgsym_${version}_${arch}.deb" \
    "runeprint_${version}_${arch}.changes" "runeprint_${version}_${arch}.buildinfo"; do
    [ ! -e "../$file" ] || mv -f "../$file" "$out/"
done
echo "Built $out/runeprint_${version}_${arch}.deb"
