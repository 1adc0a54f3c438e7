#!/usr/bin/env python3
"""Draws the ground's small pictures (drag handle) as PNG files, with nothing but the standard
library. Run from the repository root: python3 tools/make_ground_textures.py"""
import math
import struct
import zlib


def write_png(path, width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples, 0..255."""
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def handle(size=64):
    """A white disc with a darker ring and a soft edge, tinted by the sprite's colour in game."""
    rows = []
    c = (size - 1) / 2
    for y in range(size):
        row = []
        for x in range(size):
            d = math.hypot(x - c, y - c) / (size / 2)
            alpha = max(0.0, min(1.0, (1.0 - d) * size / 3))  # soft edge over ~1.5 px
            ring = 0.78 if 0.72 < d < 0.9 else 1.0
            highlight = 1.0 if d < 0.72 else ring
            v = int(255 * highlight)
            row.append((v, v, v, int(255 * alpha)))
        rows.append(row)
    return rows


if __name__ == "__main__":
    write_png("assets/Textures/Ground/Handle.png", 64, 64, handle())
