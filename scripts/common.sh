# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the scripts: installs what the build needs, and builds a preset.
# Sourced, not run.

RUNEPRINT_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# What building and running the two programs needs (run.sh)...
RUNEPRINT_RUN_PACKAGES=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-image-formats-plugins qt6-qpa-plugins
    libgl-dev fonts-liberation fontconfig
    zlib1g-dev
)
# ...and what the tests need besides.
RUNEPRINT_PACKAGES=(
    "${RUNEPRINT_RUN_PACKAGES[@]}"
    fonts-droid-fallback fonts-noto-color-emoji
    poppler-utils librsvg2-bin chromium desktop-file-utils appstream
    libpng-dev pngcheck python3-pil
    util-linux parallel
)

# Installs the Debian packages that are missing; does nothing when all are there.
runeprint_install_packages() {
    local missing=() pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' \
            || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Configures and builds one of the presets of CMakePresets.json.
runeprint_build() {
    cd "$RUNEPRINT_ROOT"
    cmake --preset "$1" -G Ninja >/dev/null
    cmake --build --preset "$1" --parallel "$(nproc)"
}
