#!/usr/bin/env bash
# Fails when an #include crosses the layers the code is built in:
#   - game code never reaches a backend library (SDL, GL/epoxy, Bullet, SQLite, zlib), neither
#     directly nor through a client-backend or private engine header;
#   - a public engine header never includes a backend library, so the backends stay swappable
#     and linked privately;
#   - no file includes a header of a higher layer (the engine core includes nothing above it),
#     and the game's folders keep their order too: a folder includes only lower ones, and two
#     folders of one rank know nothing of each other.
# Usage: check-layering.sh [source-root]   (default: the src folder next to this script)
set -u
root="${1:-$(cd "$(dirname "$0")/../src" && pwd)}"
cd "$root" || exit 2

# The layers, lowest first. A file may include headers of its own folder and of lower layers.
declare -A rank=(
    [platform/engine]=0 [platform/nrbf]=0
    [platform/input]=1 [platform/physics]=1 [platform/sound]=1
    [platform/ui]=2
    [platform/graphics]=3
    [platform/vehicle]=4
    [platform/host]=5
    [platform/render]=6 [platform/audio]=6 [platform/sdl]=6
    # The game: shared vocabulary, the city and the see-through camera, the driving feel, the
    # street life and the menus, the map and the touch layout, the timed events and the routes
    # and exploration on the map, the shops and the ghost runs, the progress file, and the
    # composition root that builds the city from all of them.
    [core]=7
    [city]=8 [camera]=8
    [driving]=9 [life]=9 [frontend]=9
    [map]=10 [touch]=10
    [events]=11 [navigation]=11
    [shops]=12 [ghosts]=12
    [transfer]=13
    [world]=14
    [app]=15
)
game_folders="core city camera driving life frontend map events navigation shops ghosts touch transfer world"
# Client backends: their headers wrap SDL, GL and the mixer, so only the app and tests see them.
backend_folders="platform/render platform/audio platform/sdl"
# Headers private to their own module: they may include a backend library, and only files of
# the same folder include them.
private_headers="platform/physics/physics_internal.h platform/physics/physics_bullet.h
platform/physics/physics_raycast.h"
backend_include='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL[^">]*|GL/[^">]*|epoxy/[^">]*|btBullet[^">]*|Bullet[^">]*|LinearMath/[^">]*|sqlite3\.h|zlib\.h)[">]'

failures=0
fail() {
    echo "layering: $1" >&2
    failures=$((failures + 1))
}
folder_of() {  # sets $folder: platform/physics/x.h -> platform/physics ; world/x.h -> world
    local rest
    case "$1" in
    platform/*/*)
        rest="${1#platform/}"
        folder="platform/${rest%%/*}"
        ;;
    */*) folder="${1%%/*}" ;;
    *) folder="" ;;
    esac
}
contains() {  # contains "list" word
    local w
    for w in $1; do [ "$w" = "$2" ] && return 0; done
    return 1
}

while IFS= read -r file; do
    file="${file#./}"
    folder_of "$file"
    [ -n "$folder" ] && [ -n "${rank[$folder]+x}" ] || continue
    own="$folder"
    is_game=false
    contains "$game_folders" "$folder" && is_game=true
    is_private=false
    contains "$private_headers" "$file" && is_private=true

    # Backend libraries.
    while IFS= read -r hit; do
        [ -n "$hit" ] || continue
        if $is_game; then
            fail "$file: game code includes a backend library: $hit"
        elif [[ "$file" == *.h ]] && ! $is_private && ! contains "$backend_folders" "$folder" &&
            [ "$folder" != app ]; then
            fail "$file: public engine header includes a backend library: $hit"
        fi
    done < <(grep -hE "$backend_include" "$file" | sed 's/^[[:space:]]*//')

    # Project headers.
    while IFS= read -r target; do
        [ -n "$target" ] || continue
        folder_of "$target"
        tfolder="$folder"
        folder="$own"
        [ -n "$tfolder" ] && [ -n "${rank[$tfolder]+x}" ] || continue
        if contains "$private_headers" "$target" && [ "$tfolder" != "$folder" ]; then
            fail "$file: includes $target, private to $tfolder"
        fi
        if $is_game && contains "$backend_folders" "$tfolder"; then
            fail "$file: game code includes the client backend header $target"
        fi
        if [ "$tfolder" != "$folder" ] && [ "${rank[$tfolder]}" -ge "${rank[$folder]}" ]; then
            fail "$file: includes $target of a layer not below $folder"
        fi
    done < <(sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/p' "$file")
done < <(find . -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

if [ "$failures" -gt 0 ]; then
    echo "layering: $failures include(s) cross the layers (see docs/architecture.md)" >&2
    exit 1
fi
echo "layering: every include stays within its layer"
