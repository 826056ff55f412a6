#!/usr/bin/env bash
# Builds the browser version of the game into OUT (default build-web): the libraries first
# (cached in OUT/deps), then the game's page. make web runs this.
#   scripts/build-web.sh [OUT] [JOBS]
set -euo pipefail
OUT=$(realpath -m "${1:-build-web}")
# At most 6 compile jobs unless told: the tests build this beside everything else.
JOBS=${2:-$(($(nproc) < 6 ? $(nproc) : 6))}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/web-env.sh
source "$ROOT/scripts/web-env.sh" || exit $?

bash "$ROOT/scripts/build-web-deps.sh" "$OUT/deps" "$JOBS"
if [ ! -f "$OUT/build.ninja" ]; then
    emcmake cmake -S "$ROOT" -B "$OUT" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DSIDESLIP_WEB_DEPS="$OUT/deps/prefix" >/dev/null
fi
cmake --build "$OUT" -j "$JOBS"
echo "web: the game's page is in $OUT (make web-serve serves it)"
