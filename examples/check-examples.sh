#!/usr/bin/env bash
# Builds the examples the way an engine user would: installs the engine from a
# build folder into a staging prefix, builds each example from its own
# CMakeLists.txt against that package alone, with warnings as errors, and runs
# it from an empty folder (no font, no sprites beside it) under a virtual X
# server. Run alone or from ./check:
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

build_example() {
    local name="$1"
    echo "== Building examples/$name against the installed engine"
    cmake -S "$LX_ROOT/examples/$name" -B "$WORK/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
        -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF >/dev/null
    cmake --build "$WORK/build-$name" -- -j"$(nproc)"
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

echo "== Examples built and ran"
