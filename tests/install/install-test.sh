#!/usr/bin/env bash
# Installs the game from a build folder into a staging prefix and checks it as
# a user and a desktop would meet it: the installed files and nothing else,
# the menu entry, the AppStream metadata, the icons and the manual page; then
# starts the installed copy from an empty folder on a virtual display, waits
# for the title screen, quits with Escape, and checks that it exited with
# status 0, left that folder empty and wrote its log into the state folder.
# Usage: tests/install/install-test.sh BUILD_DIR
set -euo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

if [ "$#" -ne 1 ]; then
    echo "usage: $0 BUILD_DIR" >&2
    exit 2
fi
BUILD="$(cd "$1" && pwd)"
APP_ID=org.example.Tumbra
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
PREFIX="$WORK/prefix"

fail() {
    echo "install test: $*" >&2
    exit 1
}

echo "== Installing into a staging prefix"
cmake --install "$BUILD" --prefix "$PREFIX" --component tumbra >/dev/null

# Exactly the game and its desktop files: no test, benchmark or build tool,
# and nothing of the engine's own install.
expected="bin/tumbra
share/applications/$APP_ID.desktop
share/doc/tumbra/changelog.gz
share/doc/tumbra/copyright
share/icons/hicolor/128x128/apps/$APP_ID.png
share/icons/hicolor/256x256/apps/$APP_ID.png
share/icons/hicolor/48x48/apps/$APP_ID.png
share/icons/hicolor/scalable/apps/$APP_ID.svg
share/man/man6/tumbra.6.gz
share/metainfo/$APP_ID.metainfo.xml
share/tumbra/lx-font.ttf"
for sprite in "$HERE"/../../sprites/*.txt; do
    name="$(basename "$sprite")"
    [ "$name" = CMakeLists.txt ] || expected="$expected"$'\n'"share/tumbra/sprites/$name"
done
for notes in "$HERE"/../../sounds/*.notes; do
    expected="$expected"$'\n'"share/tumbra/sounds/$(basename "$notes" .notes).wav"
done
for replay in "$HERE"/../../replays/*.tumbra-replay; do
    expected="$expected"$'\n'"share/tumbra/replays/$(basename "$replay")"
done
installed="$(cd "$PREFIX" && find . -type f -o -type l | sed 's#^\./##' | LC_ALL=C sort)"
expected="$(echo "$expected" | LC_ALL=C sort)"
if [ "$installed" != "$expected" ]; then
    diff <(echo "$expected") <(echo "$installed") >&2 || true
    fail "the installed files differ from the expected ones (< expected, > installed)"
fi
[ -x "$PREFIX/bin/tumbra" ] || fail "bin/tumbra is not executable"

echo "== Desktop entry, AppStream metadata, icons, manual page"
desktop="$PREFIX/share/applications/$APP_ID.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
grep -qx "Exec=$PREFIX/bin/tumbra" "$desktop" || fail "the menu entry does not start $PREFIX/bin/tumbra"
appstreamcli validate --no-net "$PREFIX/share/metainfo/$APP_ID.metainfo.xml" >/dev/null ||
    fail "appstreamcli rejects the metainfo file"
python3 "$HERE/check_icons.py" "$PREFIX/share/icons/hicolor" || fail "an icon is broken"
grep -q '<svg' "$PREFIX/share/icons/hicolor/scalable/apps/$APP_ID.svg" || fail "the scalable icon is no SVG"
if command -v man >/dev/null 2>&1; then
    warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z \
        "$PREFIX/share/man/man6/tumbra.6.gz" 2>&1 >/dev/null)"
    [ -z "$warnings" ] || fail "the manual page does not format cleanly: $warnings"
fi

echo "== Starting the installed copy from an empty folder"
mkdir -p "$WORK/empty" "$WORK/home" "$WORK/state"
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
    "$HERE/start-installed.sh" "$PREFIX/bin/tumbra" "$WORK/empty" "$WORK/home" "$WORK/state"
echo "The installed game passed."
