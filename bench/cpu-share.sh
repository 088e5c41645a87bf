#!/usr/bin/env bash
# The real program's share of one processor core, as a desktop monitor
# would show it, in the places a player leaves it: measured from /proc over
# SECONDS seconds in each scene, on the program started from the build folder
# in its own window. Counts every thread of the process, the software
# renderer's and the audio library's included. Runs under a virtual X server
# of its own when DISPLAY is unset; the window is found by its class.
#
# The scenes, in the order a player would reach them (each starts with a
# key, so the title menu's demo never starts):
#   title menu             music playing on OpenAL's null output
#   muted menu             M pressed on the menu
#   game left to fall      Enter pressed, no other key
#   paused game            P pressed in the game
#   hidden window          the menu again (Escape), its window unmapped
#   menu, no sound device  a second run whose audio library finds no driver
# Each is measured RUNS times, in as many runs of the program, and the
# median is printed.
#
#   bench/cpu-share.sh [BUILD_FOLDER] [SECONDS] [RUNS]    (default: build-check 10 3)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$(cd "${1:-$ROOT/build-check}" && pwd)"
SPAN="${2:-10}"
RUNS="${3:-3}"
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$0" "$BUILD" "$SPAN" "$RUNS"
fi
FIGURES="$(mktemp -d)"
pid=""
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    rm -rf "$FIGURES"
}
trap cleanup EXIT

# Starts the program with the given ALSOFT_DRIVERS and waits past its start:
# fonts, sprites and sounds loaded, the title's opening played (its banners
# build up for about five seconds, then flash), as a player who left the menu
# finds it. Its settings,
# scores and replays are fresh ones of its own, so that the player's files
# neither change the figures nor gain the benchmark's games.
start_program() {
    (cd "$BUILD" && exec env ALSOFT_DRIVERS="$1" XDG_CONFIG_HOME="$FIGURES/home" \
        XDG_DATA_HOME="$FIGURES/home" XDG_STATE_HOME="$FIGURES/home" ./tumbra >/dev/null 2>&1) &
    pid=$!
    window=""
    for _ in $(seq 100); do
        window="$(xdotool search --classname '^tumbra$' 2>/dev/null | tail -1 || true)"
        [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || { echo "cpu-share: the program opened no window" >&2; exit 1; }
    sleep 6
}

stop_program() {
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=""
}

keys() { xdotool windowfocus --sync "$window" key "$@"; }

# User plus system time of the whole process, in clock ticks (the fields
# after the command name, which may hold spaces).
ticks() { sed 's/^.*) //' "/proc/$pid/stat" | awk '{ print $12 + $13 }'; }

# Measures the scene the program is in now and keeps the figure under its name.
measure() {
    local before after
    sleep 1
    before="$(ticks)"
    sleep "$SPAN"
    after="$(ticks)"
    awk -v ticks="$((after - before))" -v hz="$(getconf CLK_TCK)" -v span="$SPAN" \
        'BEGIN { printf "%.2f\n", 100 * ticks / hz / span }' >>"$FIGURES/$1"
}

SCENES=(title-menu muted-menu game-left-to-fall paused-game hidden-window menu-no-sound-device)
for run in $(seq "$RUNS"); do
    start_program "${ALSOFT_DRIVERS:-null}"
    measure title-menu
    keys m
    measure muted-menu
    keys m Return
    measure game-left-to-fall
    keys p
    measure paused-game
    keys Escape
    xdotool windowunmap --sync "$window"
    measure hidden-window
    stop_program

    start_program no-such-driver
    measure menu-no-sound-device
    stop_program
    echo "cpu-share: run $run of $RUNS done" >&2
done

echo "Share of one core over ${SPAN} s, median of ${RUNS} runs (load average: $(cut -d' ' -f1-3 /proc/loadavg))"
for scene in "${SCENES[@]}"; do
    printf '%-22s %s %%   (runs: %s)\n' "${scene//-/ }" \
        "$(sort -n "$FIGURES/$scene" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')" \
        "$(paste -sd' ' "$FIGURES/$scene")"
done
