#!/usr/bin/env bash
# Installs what is missing for one of two uses, and nothing more:
#   install-deps.sh player      what `make run` needs: the compiler and the game's libraries
#   install-deps.sh [developer] that and what `make test` needs: tests, benchmarks, fuzzing,
#                               the desktop files' validators and the browser build
# Idempotent: apt-get update runs only when something is missing.
set -euo pipefail

PLAYER=(
    build-essential cmake ninja-build pkg-config
    libsdl2-dev libbullet-dev libepoxy-dev libstb-dev libsqlite3-dev zlib1g-dev libfontconfig-dev
    libegl-dev libgl1-mesa-dri libegl-mesa0 libgbm1
    fonts-dejavu-core
)
DEVELOPER=(
    git
    clang libclang-rt-dev
    libgtest-dev libbenchmark-dev
    # The checks of the desktop entry, the metainfo and the man page.
    desktop-file-utils appstream groff-base
    # The browser build and its tests: the compiler, the tools that unpack and prepare the
    # libraries' Debian source packages, the packed fonts, and the browser the tests drive.
    emscripten dpkg-dev xz-utils tcl fonts-dejavu-extra chromium python3
)

case "${1:-developer}" in
    player) PACKAGES=("${PLAYER[@]}") ;;
    developer) PACKAGES=("${PLAYER[@]}" "${DEVELOPER[@]}") ;;
    *)
        echo "usage: install-deps.sh [player|developer]" >&2
        exit 2
        ;;
esac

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
