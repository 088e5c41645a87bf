#!/usr/bin/env bash
# Makes the README's screenshots from the real program on a virtual screen:
# the title menu, the options screen, a game in progress with its panels, and
# a SPRINT with its statistics. They go to docs/title-menu.png,
# docs/options.png, docs/game.png and docs/sprint.png.
#
#   tools/screenshots.sh [BUILD_DIR]     (default: build)
#
# Needs the built program (cmake --build BUILD_DIR --target tumbra), and the
# packages xvfb, xauth, xdotool, python3-xlib and faketime; the fixed start
# time gives the same pieces on every run.
set -euo pipefail
LX_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="$(cd "${1:-$LX_ROOT/build}" && pwd)"
DOCS="$LX_ROOT/docs"

if [ -z "${LX_SCREENSHOTS_INSIDE_X:-}" ]; then
    for tool in xvfb-run xdotool faketime /usr/bin/python3; do
        command -v "$tool" >/dev/null || { echo "error: $tool is missing" >&2; exit 1; }
    done
    [ -x "$BUILD_DIR/tumbra" ] || { echo "error: no $BUILD_DIR/tumbra: build it first" >&2; exit 1; }
    LX_SCREENSHOTS_INSIDE_X=1 exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$0" "$BUILD_DIR"
fi

# ---- From here on, on the virtual screen.
WORK="$(mktemp -d)"
TUMBRA_PID=""
cleanup() {
    if [ -n "$TUMBRA_PID" ] && kill -0 "$TUMBRA_PID" 2>/dev/null; then
        kill "$TUMBRA_PID" 2>/dev/null || true
    fi
    rm -rf "$WORK"
}
trap cleanup EXIT

ln -s "$BUILD_DIR/sprites" "$BUILD_DIR/sounds" "$BUILD_DIR/lx-font.ttf" "$WORK/"
cd "$WORK"
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}" TZ=UTC FAKETIME_DONT_FAKE_MONOTONIC=1
# The defaults and an empty table, whatever the player's own files hold; nothing
# saved reaches them.
export XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data"
faketime -f '@2026-01-01 12:00:00' "$BUILD_DIR/tumbra" >tumbra.out 2>&1 &
TUMBRA_PID=$!

WINDOW=""
for _ in $(seq 200); do
    WINDOW="$(xdotool search --classname '^tumbra$' 2>/dev/null | head -n 1 || true)"
    [ -n "$WINDOW" ] && break
    sleep 0.05
done
[ -n "$WINDOW" ] || { echo "error: the program's window never appeared" >&2; exit 1; }

# Writes the window's pixels as a PNG (no image tools needed beyond Xlib).
shoot() {
    /usr/bin/python3 - "$WINDOW" "$1" <<'PYTHON'
import struct, sys, zlib
from Xlib import X, display

window_id, path = int(sys.argv[1]), sys.argv[2]
connection = display.Display()
window = connection.create_resource_object("window", window_id)
geometry = window.get_geometry()
width, height = geometry.width, geometry.height
raw = window.get_image(0, 0, width, height, X.ZPixmap, 0xFFFFFFFF).data
rows = bytearray()
for y in range(height):
    rows.append(0)
    line = raw[y * width * 4:(y + 1) * width * 4]
    pixels = bytearray(width * 3)
    pixels[0::3] = line[2::4]
    pixels[1::3] = line[1::4]
    pixels[2::3] = line[0::4]
    rows += pixels

def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

with open(path, "wb") as png:
    png.write(b"\x89PNG\r\n\x1a\n")
    png.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
    png.write(chunk(b"IDAT", zlib.compress(bytes(rows), 9)))
    png.write(chunk(b"IEND", b""))
PYTHON
    echo "wrote $1"
}

keys() { xdotool windowfocus --sync "$WINDOW" key --delay 40 "$@"; }

mkdir -p "$DOCS"
# The banners play once and then flash, so a shot at any one moment may catch
# them half drawn: of a few shots while they flash, keep the fullest (the
# largest file).
sleep 3
for shot in 1 2 3 4 5 6 7 8; do
    shoot "$WORK/menu-$shot.png" >/dev/null
    sleep 0.3
done
cp "$(ls -S "$WORK"/menu-*.png | head -n 1)" "$DOCS/title-menu.png"
echo "wrote $DOCS/title-menu.png"

# The options screen: the slide delay a pass shorter, then Rotate CW given Q,
# whose action takes E. The defaults come back before leaving, so nothing is
# saved and the game below has the usual keys.
keys o Down Down Down Down Down Down Down Down Down Down Left Up Up Up Up Up Up Return q
sleep 0.5
shoot "$DOCS/options.png"
keys Up Up Up Up Up Return Return Escape
sleep 0.5

# A game at level 3, a few pieces down, one put aside, the next one on its way.
keys 3 Return
sleep 0.5
keys Left Left Left Left Up  Right Right Right Right Up  e Up  q Left Left Up  \
     Right Right Up  e Right Right Right Right Up  space  Left Up
sleep 2.5
shoot "$DOCS/game.png"

# A SPRINT a few pieces in, its statistics in the box under the score panel.
keys Escape
sleep 0.5
keys Right Return
sleep 0.5
keys Left Left Left Left Up  Right Right Right Right Up  e Up  q Left Left Up  \
     Right Right Up  e Right Right Right Right Up  Left Up
sleep 1.5
shoot "$DOCS/sprint.png"

keys Escape
sleep 0.5
keys Escape
wait "$TUMBRA_PID" && TUMBRA_PID=""
