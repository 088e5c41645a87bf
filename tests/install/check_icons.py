"""Reads back every PNG icon of an installed tree: a well-formed file (chunk
checksums, zlib stream) of the size its folder names, transparent in the
corner and opaque in the middle. Usage: check_icons.py ICON_THEME_DIR"""
import pathlib
import struct
import sys
import zlib


def read_png(path):
    data = path.read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("no PNG signature")
    offset, chunks = 8, {}
    while offset < len(data):
        (length,) = struct.unpack(">I", data[offset:offset + 4])
        kind = data[offset + 4:offset + 8]
        body = data[offset + 8:offset + 8 + length]
        (crc,) = struct.unpack(">I", data[offset + 8 + length:offset + 12 + length])
        if zlib.crc32(kind + body) != crc:
            raise ValueError(f"bad checksum in chunk {kind!r}")
        chunks[kind] = chunks.get(kind, b"") + body
        offset += 12 + length
    width, height, depth, color_type = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
    if (depth, color_type) != (8, 6):
        raise ValueError("not 8-bit RGBA")
    raw = zlib.decompress(chunks[b"IDAT"])
    stride = 1 + 4 * width
    if len(raw) != stride * height:
        raise ValueError("image data of the wrong length")
    rows = [raw[r * stride + 1:(r + 1) * stride] for r in range(height)]
    return width, height, rows


def main():
    theme = pathlib.Path(sys.argv[1])
    icons = sorted(theme.glob("*x*/apps/*.png"))
    if not icons:
        print(f"error: no PNG icon under {theme}", file=sys.stderr)
        return 1
    failures = 0
    for icon in icons:
        expected = int(icon.parent.parent.name.split("x")[0])
        try:
            width, height, rows = read_png(icon)
            if (width, height) != (expected, expected):
                raise ValueError(f"{width} x {height}, not {expected} x {expected}")
            corner_alpha = rows[0][3]
            middle = rows[height // 2][4 * (width // 2):4 * (width // 2) + 4]
            if corner_alpha != 0 or middle[3] != 255:
                raise ValueError("the corner is not transparent or the middle not opaque")
        except (ValueError, KeyError, zlib.error) as problem:
            print(f"error: {icon}: {problem}", file=sys.stderr)
            failures += 1
    return 1 if failures else 0


sys.exit(main())
