#!/usr/bin/python3
"""Reads the pixels of a window and says whether the title screen is drawn:
both banners' colours (cyan and orange characters, which need the font) are
there. The large banner is cyan and then yellow while it flashes, the small
one orange. Usage: title_on_screen.py WINDOW_ID"""

import sys

from Xlib import X, display

# The banners' engine colours; edges of glyphs blend and are not counted.
BANNER_COLORS = {"large banner": [(0, 255, 255), (255, 255, 0)], "small banner": [(255, 165, 0)]}


def count_colors(window_id):
    connection = display.Display()
    window = connection.create_resource_object("window", window_id)
    geometry = window.get_geometry()
    image = window.get_image(0, 0, geometry.width, geometry.height, X.ZPixmap, 0xFFFFFFFF)
    data = image.data
    counts = dict.fromkeys(BANNER_COLORS, 0)
    # 32-bit pixels, stored blue, green, red and a spare byte on this server.
    for offset in range(0, len(data), 4):
        blue, green, red = data[offset], data[offset + 1], data[offset + 2]
        for name, colors in BANNER_COLORS.items():
            if (red, green, blue) in colors:
                counts[name] += 1
    connection.close()
    return counts


def main():
    if len(sys.argv) != 2:
        sys.stderr.write("usage: title_on_screen.py WINDOW_ID\n")
        return 2
    counts = count_colors(int(sys.argv[1], 0))
    missing = [name for name, count in counts.items() if count < 200]
    if missing:
        sys.stderr.write(f"title not drawn: too few {', '.join(missing)} pixels ({counts})\n")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
