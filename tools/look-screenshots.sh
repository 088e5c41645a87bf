#!/usr/bin/env bash
# Makes the README's pictures of the game's look from the real program on a
# virtual screen: a recorded game watched once in each palette, keeping the
# shot with the fullest well before the game is lost (docs/palette-classic.png,
# docs/palette-bright.png, docs/palette-shapes.png), and from the classic run
# the shot with the widest burst of a clear beside the well (docs/clear.png).
#
#   tools/look-screenshots.sh [BUILD_DIR]     (default: build)
#
# Needs the built program and the packages xvfb, xauth, xdotool and
# python3-xlib.
set -euo pipefail
LX_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="$(cd "${1:-$LX_ROOT/build}" && pwd)"
DOCS="$LX_ROOT/docs"
REPLAY="$LX_ROOT/tests/replays/stacker-clears-1-to-4-holds-pause-topout.tumbra-replay"

if [ -z "${LX_SCREENSHOTS_INSIDE_X:-}" ]; then
    for tool in xvfb-run xdotool /usr/bin/python3; do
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
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}" XDG_DATA_HOME="$WORK/data" XDG_CONFIG_HOME="$WORK/config"
mkdir -p "$DOCS" "$WORK/config/tumbra"

# Shoots the window every 0.15 s while the program runs (45 s at most); keeps the shot with
# the most coloured pixels in the well (none of them the game-over magenta)
# and, when asked, the one with the most lit pixels in the margin left of the
# well, which only a burst draws into.
watch() {
    /usr/bin/python3 - "$1" "$2" "$3" "$4" <<'PYTHON'
import os, struct, sys, time, zlib
from Xlib import X, display

window_id, pid, palette_path, clear_path = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4]
connection = display.Display()
window = connection.create_resource_object("window", window_id)

def cell_box(left, top, right, bottom, width, height):
    return (left * width // 84, top * height // 32, right * width // 84, bottom * height // 32)

def count(raw, width, box, wanted):
    x0, y0, x1, y1 = box
    found = 0
    for y in range(y0, y1, 2):
        line = raw[(y * width + x0) * 4:(y * width + x1) * 4]
        for x in range(0, len(line), 8):
            b, g, r = line[x], line[x + 1], line[x + 2]
            found += wanted(r, g, b)
    return found

def png(path, raw, width, height):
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
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(bytes(rows), 9)))
        out.write(chunk(b"IEND", b""))

coloured = lambda r, g, b: 1 if max(r, g, b) > 90 and not (r == g == b) else 0
magenta = lambda r, g, b: 1 if r > 200 and b > 200 and g < 40 else 0
lit = lambda r, g, b: 1 if max(r, g, b) > 60 else 0
best_well = best_burst = -1
shot_well = shot_burst = None
deadline = time.time() + 45
while time.time() < deadline:
    try:
        os.kill(pid, 0)
        geometry = window.get_geometry()
        width, height = geometry.width, geometry.height
        raw = window.get_image(0, 0, width, height, X.ZPixmap, 0xFFFFFFFF).data
    except Exception:
        break
    well = cell_box(32, 3, 52, 28, width, height)
    if count(raw, width, well, magenta) == 0:
        stack = count(raw, width, well, coloured)
        if stack > best_well:
            best_well, shot_well = stack, (raw, width, height)
    if clear_path != "-":
        burst = count(raw, width, cell_box(26, 0, 30, 32, width, height), lit)
        if burst > best_burst:
            best_burst, shot_burst = burst, (raw, width, height)
    time.sleep(0.15)
if shot_well:
    png(palette_path, *shot_well)
    print("wrote", palette_path)
if shot_burst and best_burst > 0:
    png(clear_path, *shot_burst)
    print("wrote", clear_path)
PYTHON
}

for palette in classic bright shapes; do
    printf 'palette = %s\n' "$palette" >"$WORK/config/tumbra/settings.conf"
    "$BUILD_DIR/tumbra" --replay "$REPLAY" >tumbra.out 2>&1 &
    TUMBRA_PID=$!
    WINDOW=""
    for _ in $(seq 200); do
        WINDOW="$(xdotool search --classname '^tumbra$' 2>/dev/null | head -n 1 || true)"
        [ -n "$WINDOW" ] && break
        sleep 0.05
    done
    [ -n "$WINDOW" ] || { echo "error: the program's window never appeared" >&2; cat tumbra.out >&2; exit 1; }
    clear="-"
    [ "$palette" = classic ] && clear="$DOCS/clear.png"
    watch "$WINDOW" "$TUMBRA_PID" "$DOCS/palette-$palette.png" "$clear"
    # A watched game stays on screen after its end.
    kill "$TUMBRA_PID" 2>/dev/null || true
    wait "$TUMBRA_PID" || true
    TUMBRA_PID=""
done
