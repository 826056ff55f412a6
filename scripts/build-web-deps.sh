#!/usr/bin/env bash
# Builds the browser copies of SDL2, Bullet, SQLite and zlib from Debian's source packages into
# OUT/prefix (OUT is the web build folder, default build-web/deps). Each library is built once:
# a stamp per library keeps later runs to a few milliseconds. Nothing is fetched from anywhere
# but the machine's own Debian mirror, and nothing lands outside OUT.
#
#   scripts/build-web-deps.sh [OUT] [JOBS]
set -euo pipefail

OUT=$(realpath -m "${1:-build-web/deps}")
JOBS=${2:-$(nproc)}
HERE=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=scripts/web-env.sh
source "$HERE/web-env.sh"

PREFIX="$OUT/prefix"
SRC="$OUT/src"
APT_DIR="$OUT/apt"
mkdir -p "$PREFIX/include" "$PREFIX/lib" "$SRC" "$APT_DIR/lists/partial" "$APT_DIR/sources.d"

stamp() { echo "$OUT/$1.built"; }

# apt-get with a source list of our own (the system's Debian entries as deb-src), so fetching
# source packages needs neither root nor a change to the machine's apt setup.
apt_src() {
    apt-get -q -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$APT_DIR/sources.d" \
        -o Dir::State::Lists="$APT_DIR/lists" -o Debug::NoLocking=1 "$@"
}

write_source_list() {
    local n=0
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        grep -q "debian" "$f" || continue
        sed 's/^Types:.*/Types: deb-src/' "$f" > "$APT_DIR/sources.d/debian-src-$n.sources"
        n=$((n + 1))
    done
    if [ -f /etc/apt/sources.list ]; then
        grep -E '^deb .*debian' /etc/apt/sources.list | sed 's/^deb /deb-src /' \
            > "$APT_DIR/sources.d/debian-src.list" || true
    fi
    if [ -z "$(cat "$APT_DIR"/sources.d/* 2>/dev/null)" ]; then
        echo "build-web-deps: no Debian entry in /etc/apt to take sources from" >&2
        exit 1
    fi
}

# Unpacks source package $1 (with Debian's patches applied) into $SRC and prints its folder.
fetch_source() {
    local pkg=$1
    local dir
    dir=$(find "$SRC" -maxdepth 1 -type d -name "$2" | head -n 1)
    if [ -n "$dir" ]; then
        echo "$dir"
        return
    fi
    if [ ! -f "$APT_DIR/updated" ]; then
        write_source_list
        quietly fetch apt_src update
        touch "$APT_DIR/updated"
    fi
    (cd "$SRC" && quietly fetch apt_src source --download-only "$pkg")
    local dsc
    dsc=$(find "$SRC" -maxdepth 1 -name "${pkg}_*.dsc" | head -n 1)
    (cd "$SRC" && quietly fetch dpkg-source --no-check -x "$(basename "$dsc")")
    find "$SRC" -maxdepth 1 -type d -name "$2" | head -n 1
}

# Runs a command with its output in $OUT/LOG.log, shown only when the command fails.
quietly() {
    local log="$OUT/$1.log"
    shift
    if ! "$@" >>"$log" 2>&1; then
        tail -n 40 "$log" >&2
        echo "build-web-deps: failed: $* (whole output in $log)" >&2
        exit 1
    fi
}

# Configures and builds a CMake project for the web: emcmake_build NAME SRC "TARGETS" ARGS...
emcmake_build() {
    local name=$1 src=$2 targets=$3
    shift 3
    quietly "$name" emcmake cmake -S "$src" -B "$OUT/build-$name" -G Ninja \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" "$@"
    # shellcheck disable=SC2086
    quietly "$name" cmake --build "$OUT/build-$name" -j "$JOBS" ${targets:+--target $targets}
}

build_sdl2() {
    [ -f "$(stamp sdl2)" ] && return
    echo "build-web-deps: SDL2" >&2
    local src
    src=$(fetch_source libsdl2 'libsdl2-*')
    emcmake_build sdl2 "$src" "" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
        -DSDL2_DISABLE_SDL2MAIN=ON
    quietly sdl2 cmake --install "$OUT/build-sdl2"
    touch "$(stamp sdl2)"
}

build_bullet() {
    [ -f "$(stamp bullet)" ] && return
    echo "build-web-deps: Bullet" >&2
    local src
    src=$(fetch_source bullet 'bullet-*')
    emcmake_build bullet "$src" "BulletDynamics BulletCollision LinearMath" \
        -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF -DBUILD_CPU_DEMOS=OFF \
        -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF \
        -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
        -DBUILD_BULLET3=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF
    mkdir -p "$PREFIX/include/bullet"
    (cd "$src/src" && find . -name '*.h' -exec cp --parents {} "$PREFIX/include/bullet/" \;)
    for lib in BulletDynamics BulletCollision LinearMath; do
        find "$OUT/build-bullet" -name "lib$lib.a" -exec cp {} "$PREFIX/lib/" \;
    done
    touch "$(stamp bullet)"
}

build_sqlite() {
    [ -f "$(stamp sqlite)" ] && return
    echo "build-web-deps: SQLite" >&2
    local src
    src=$(fetch_source sqlite3 'sqlite3-*')
    # The single-file form is made by the source tree's own tools, natively.
    mkdir -p "$OUT/build-sqlite"
    if [ ! -f "$OUT/build-sqlite/sqlite3.c" ]; then
        (cd "$OUT/build-sqlite" && quietly sqlite "$src/configure" --disable-tcl &&
            quietly sqlite make -j "$JOBS" sqlite3.c)
    fi
    # One thread, no loadable extensions. Exclusive locking lets WAL work without shared
    # memory, which a browser's file system has not got.
    quietly sqlite emcc -O2 -c "$OUT/build-sqlite/sqlite3.c" -o "$OUT/build-sqlite/sqlite3.o" \
        -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_LOCKING_MODE=1 \
        -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_DQS=0
    quietly sqlite emar rcs "$PREFIX/lib/libsqlite3.a" "$OUT/build-sqlite/sqlite3.o"
    cp "$OUT/build-sqlite/sqlite3.h" "$PREFIX/include/"
    touch "$(stamp sqlite)"
}

build_zlib() {
    [ -f "$(stamp zlib)" ] && return
    echo "build-web-deps: zlib" >&2
    local src
    src=$(fetch_source zlib 'zlib-*')
    mkdir -p "$OUT/build-zlib"
    local objects=()
    for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast \
        inflate inftrees trees uncompr zutil; do
        quietly zlib emcc -O2 -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "$src/$f.c" -o "$OUT/build-zlib/$f.o"
        objects+=("$OUT/build-zlib/$f.o")
    done
    rm -f "$PREFIX/lib/libz.a"
    quietly zlib emar rcs "$PREFIX/lib/libz.a" "${objects[@]}"
    cp "$src/zlib.h" "$src/zconf.h" "$PREFIX/include/"
    touch "$(stamp zlib)"
}

build_sdl2
build_bullet
build_sqlite
build_zlib
echo "build-web-deps: SDL2, Bullet, SQLite and zlib are in $PREFIX" >&2
