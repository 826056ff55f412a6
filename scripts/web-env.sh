# Sourced by the web build's scripts: sets up Debian's emscripten for a build folder.
#   source scripts/web-env.sh OUT
# Debian's emscripten runs its JavaScript tools on the machine's node, which may not look where
# Debian keeps node modules (acorn and friends).
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
# Without emscripten there is nothing to build: exit status 77 lets the tests report a skip.
if ! command -v emcc >/dev/null; then
    echo "skipped: emscripten is not installed (scripts/install-deps.sh installs it)"
    return 77 2>/dev/null || exit 77
fi
