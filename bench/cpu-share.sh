#!/usr/bin/env bash
# The real program's share of one processor core, as a desktop monitor
# would show it: started from the build folder in its own window, measured
# from /proc over SECONDS seconds on the title menu, then over as many in a
# game left to fall (Enter pressed, no other key). Counts every thread of the
# process, the software renderer's included. Runs under a virtual X server
# of its own when DISPLAY is unset; the window is found by its title.
#
#   bench/cpu-share.sh [BUILD_FOLDER] [SECONDS]    (default: build-check 10)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$(cd "${1:-$ROOT/build-check}" && pwd)"
SPAN="${2:-10}"
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$0" "$BUILD" "$SPAN"
fi
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"

cd "$BUILD"
./tumbra >/dev/null 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

window=""
for _ in $(seq 100); do
    window="$(xdotool search --name '^Lumivex$' 2>/dev/null | tail -1 || true)"
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "cpu-share: the program opened no window" >&2; exit 1; }
# Past the start: fonts, sprites and sounds loaded, the first frames shown.
sleep 2

# User plus system time of the whole process, in clock ticks (the fields
# after the command name, which may hold spaces).
ticks() { sed 's/^.*) //' "/proc/$pid/stat" | awk '{ print $12 + $13 }'; }

percent_of_core() {
    local before after
    before="$(ticks)"
    sleep "$SPAN"
    after="$(ticks)"
    awk -v ticks="$((after - before))" -v hz="$(getconf CLK_TCK)" -v span="$SPAN" \
        'BEGIN { printf "%.1f", 100 * ticks / hz / span }'
}

echo "title menu: $(percent_of_core) % of one core over ${SPAN} s"
xdotool windowfocus --sync "$window" key Return
sleep 1
echo "a game left to fall: $(percent_of_core) % of one core over ${SPAN} s"
