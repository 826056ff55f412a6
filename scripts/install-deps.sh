#!/usr/bin/env bash
# Installs what the build, the game and the tests need, and nothing more.
# Idempotent: apt-get update runs only when something is missing.
set -euo pipefail

PACKAGES=(
    build-essential cmake ninja-build pkg-config git
    clang libclang-rt-14-dev
    libsdl2-dev libbullet-dev libepoxy-dev libstb-dev libsqlite3-dev zlib1g-dev
    libegl-dev libgl1-mesa-dri libegl-mesa0 libgbm1
    fonts-dejavu-core
    desktop-file-utils
    libgtest-dev libgmock-dev libbenchmark-dev
    # The browser build and its tests: the compiler, the tools that unpack and prepare the
    # libraries' Debian source packages, the packed fonts, and the browser the tests drive.
    emscripten dpkg-dev xz-utils tcl fonts-dejavu-extra chromium python3
)

missing=()
for pkg in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$pkg")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi

echo "install-deps: installing ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
