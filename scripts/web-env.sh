# Sourced by the web build's scripts: sets up Debian's emscripten for a build folder.
#   source scripts/web-env.sh OUT
# Debian's emscripten runs its JavaScript tools on the machine's node, which may not look where
# Debian keeps node modules (acorn and friends).
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
if ! command -v emcc >/dev/null; then
    echo "web: emscripten is not installed (make deps-web installs it)" >&2
    return 1 2>/dev/null || exit 1
fi
