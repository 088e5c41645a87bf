#!/usr/bin/env bash
# Runs on a display: starts an installed game from the folder EMPTY with HOME
# and XDG_STATE_HOME in temporary folders, and checks the title screen, a
# clean quit and where its files went.
# Usage: start-installed.sh TUMBRA EMPTY HOME STATE
set -euo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
TUMBRA="$1" EMPTY="$2" FAKE_HOME="$3" STATE="$4"
LOG="$STATE/tumbra/lumivex.log"
OUT="$(dirname "$STATE")/game-output.txt"

fail() {
    echo "install test: $*" >&2
    [ -f "$OUT" ] && sed 's/^/  game: /' "$OUT" >&2
    [ -f "$LOG" ] && sed 's/^/  log: /' "$LOG" | head -40 >&2
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
    exit 1
}

# Waits up to 20 s for a command to succeed.
wait_for() {
    for _ in $(seq 1 100); do
        "$@" && return 0
        kill -0 "$pid" 2>/dev/null || fail "the game ended while waiting for: $*"
        sleep 0.2
    done
    return 1
}

log_has() { [ -f "$LOG" ] && grep -q -- "$1" "$LOG"; }

title_loaded() {
    log_has "DisplayManager::startUp(): Window created." &&
        log_has "title-tumbra-spr.txt' has" && log_has "title-lx-spr.txt' has" &&
        log_has "InfoBox::InfoBox(): Creating info box"
}

window_id() { xdotool search --name '^Tumbra$' 2>/dev/null | tail -1; }

cd "$EMPTY"
env HOME="$FAKE_HOME" XDG_STATE_HOME="$STATE" ALSOFT_DRIVERS=null "$TUMBRA" >"$OUT" 2>&1 &
pid=$!

wait_for title_loaded || fail "the log in $LOG never showed the window, the title banners and the info box"
log_has "Error loading font" && fail "the installed copy did not find its font"
wait_for test -n "$(window_id)" || fail "no window titled Tumbra appeared"
window="$(window_id)"
# A few passes so that the title has been drawn and shown.
sleep 1
/usr/bin/python3 "$HERE/title_on_screen.py" "$window" || fail "the title screen is not on the window"

xdotool key --window "$window" Escape
for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
done
kill -0 "$pid" 2>/dev/null && fail "the game did not quit on Escape within 20 s"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "the game exited with status $status after Escape"

left="$(ls -A "$EMPTY")"
[ -z "$left" ] || fail "the game wrote into the folder it was started from: $left"
[ -s "$LOG" ] || fail "no log at $LOG"
grep -q "GameManager::shutDown()" "$LOG" || fail "the log does not end with the engine's shutdown"
