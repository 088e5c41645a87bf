#!/usr/bin/env bash
# Builds the examples the way an engine user would: installs the engine from a
# build folder into a staging prefix, builds each example from its own
# CMakeLists.txt against that package alone, with warnings as errors, and runs
# it from an empty folder (no font, no sprites beside it) under a virtual X
# server. Then checks that the installed headers name no SFML, and that a game
# built on a shared engine needs none of SFML's development files. Run alone or
# from ./check:
#
#   examples/check-examples.sh [ENGINE_BUILD_FOLDER]    (default: build-check)
set -euo pipefail
LX_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ENGINE_BUILD="$(cd "${1:-$LX_ROOT/build-check}" && pwd)"

WORK="$(mktemp -d "${TMPDIR:-/tmp}/lx-examples-XXXXXX")"
trap 'rm -rf "$WORK"' EXIT
PREFIX="$WORK/prefix"
XVFB=(xvfb-run -a -s "-screen 0 1280x1024x24 -noreset")
# No sound card here or in CI: let OpenAL write nowhere instead of searching.
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
# A game that declares its data folder and is run from elsewhere writes its
# log into its state folder: keep that here too.
export XDG_STATE_HOME="$WORK/state"

echo "== The guide's smallest game is examples/minimal/main.cpp"
# The guide shows the program whole; it must stay the one built here.
awk '/^```cpp$/ { inBlock = 1; block = ""; next }
     /^```$/ { if (inBlock && block ~ /The smallest Lumivex game/) { printf "%s", block; exit } inBlock = 0; next }
     inBlock { block = block $0 "\n" }' "$LX_ROOT/docs/engine.md" |
    diff -u - "$LX_ROOT/examples/minimal/main.cpp" ||
    { echo "error: docs/engine.md and examples/minimal/main.cpp differ" >&2; exit 1; }

echo "== Installing the engine into a staging prefix"
cmake --install "$ENGINE_BUILD" --component lumivex --prefix "$PREFIX" >/dev/null

# build_example NAME [PREFIX [BUILD_FOLDER [CMAKE_ARGS...]]]
build_example() {
    local name="$1" prefix="${2:-$PREFIX}" build="${3:-$WORK/build-$1}"
    shift $(($# < 3 ? $# : 3))
    echo "== Building examples/$name against the engine installed in $prefix"
    cmake -S "$LX_ROOT/examples/$name" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
        -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF "$@" >/dev/null
    cmake --build "$build" -- -j"$(nproc)"
}

# Runs an example's program from an empty folder of its own.
run_example() {
    local name="$1" program="$2"
    shift 2
    echo "== Running $program $*"
    mkdir "$WORK/run-$name"
    if ! (cd "$WORK/run-$name" && timeout 120 "${XVFB[@]}" "$WORK/build-$name/$program" "$@" 2>"$WORK/$name.stderr"); then
        echo "error: $program failed; its standard error and log:" >&2
        cat "$WORK/$name.stderr" "$WORK/run-$name/lumivex.log" "$XDG_STATE_HOME/$program/lumivex.log" >&2 || true
        return 1
    fi
}

# With no font beside it, a game draws with the one the engine installed.
expect_font_found() {
    local log="$1"
    if grep -q "Error loading font" "$log"; then
        echo "error: the engine's installed font was not found; the log $log:" >&2
        cat "$log" >&2
        return 1
    fi
}

build_example minimal
run_example minimal minimal
expect_font_found "$WORK/run-minimal/lumivex.log"

build_example tendril
run_example tendril tendril --passes 300 --autopilot
# Its sprites and sounds were found in its build folder, and the vine starts
# in the middle of the garden, where the autopilot needs fewer than a hundred
# moves to reach any seed: 300 passes always eat one.
tendril_log="$XDG_STATE_HOME/tendril/lumivex.log"
expect_font_found "$tendril_log"
if ! grep -q "Seed eaten, score 10" "$tendril_log"; then
    echo "error: tendril ate no seed in 300 passes; its log:" >&2
    cat "$tendril_log" >&2
    exit 1
fi

echo "== The installed headers name no SFML type or header"
if grep -rnE 'sf::|SFML|namespace sf\b' "$PREFIX/include"; then
    echo "error: the installed headers above name SFML" >&2
    exit 1
fi

echo "== A game on a shared engine needs no SFML development files"
# Only the engine's library is built, shared, and installed beside the first.
SHARED_PREFIX="$WORK/shared-prefix"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$LX_ROOT/engine" -B "$WORK/build-engine-shared" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=ON "${launcher[@]}" >/dev/null
cmake --build "$WORK/build-engine-shared" --target lumivex -- -j"$(nproc)"
cmake --install "$WORK/build-engine-shared" --component lumivex --prefix "$SHARED_PREFIX" >/dev/null
# The compiler's own include folders, except that /usr/include is replaced by
# a copy made of links to everything in it but SFML's headers.
NO_SFML_INCLUDE="$WORK/system-include"
mkdir "$NO_SFML_INCLUDE"
for entry in /usr/include/*; do
    [ "$(basename "$entry")" = SFML ] || ln -s "$entry" "$NO_SFML_INCLUDE/"
done
include_flags="-nostdinc"
while read -r folder; do
    [ "$folder" = /usr/include ] && folder="$NO_SFML_INCLUDE"
    include_flags="$include_flags -isystem $folder"
done < <(echo | c++ -xc++ -E -v - 2>&1 | sed -n '/#include <...> search starts here:/,/End of search list/p' | sed '1d;$d')
# SFML's package cannot be found either: the engine's must not ask for it.
build_example minimal "$SHARED_PREFIX" "$WORK/build-minimal-shared" \
    -DCMAKE_CXX_FLAGS="$include_flags" -DCMAKE_DISABLE_FIND_PACKAGE_SFML=ON
if (cd "$WORK/build-minimal-shared" && ninja -t commands minimal) | grep -i sfml; then
    echo "error: the program built on the shared engine links SFML itself (above)" >&2
    exit 1
fi
mkdir "$WORK/run-minimal-shared"
(cd "$WORK/run-minimal-shared" && timeout 120 "${XVFB[@]}" "$WORK/build-minimal-shared/minimal") ||
    { echo "error: minimal built on the shared engine failed" >&2; exit 1; }

echo "== Examples built and ran"
