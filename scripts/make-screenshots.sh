#!/usr/bin/env bash
# Draws the pictures the AppStream metainfo lists (docs/screenshots/*.png) with the game's own
# scenario runner. Run it after a change to how the game looks, then commit the pictures.
# usage: scripts/make-screenshots.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
"$build/sideslip" --script docs/screenshots/screenshots.scenario --size 1280x720 \
    --shots docs/screenshots
