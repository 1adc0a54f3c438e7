#!/usr/bin/env python3
"""Draws the goal glass's face pictures (eyes, cheeks and a mouth on a clear background; they sit
on the glass's front). Run from the repository root: python3 tools/make_goal_art.py"""
import math
import struct
import zlib

SIZE = 256
INK = (40, 44, 70)
CHEEK = (255, 120, 140)


def write_png(path, pixels):
    raw = b"".join(b"\x00" + bytes(sum((list(p) for p in row), [])) for row in pixels)

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def coverage(d, soft=1.5):
    """Anti-aliased coverage of a shape from its signed distance in pixels."""
    return max(0.0, min(1.0, 0.5 - d / soft))


def face(shapes):
    pixels = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            u, v = x + 0.5, y + 0.5
            r, g, b, a = 0.0, 0.0, 0.0, 0.0
            for colour, dist in shapes:
                c = coverage(dist(u, v))
                if c <= 0:
                    continue
                # "over" compositing of an opaque colour with coverage c, kept unpremultiplied
                # so soft edges do not darken
                na = c + a * (1 - c)
                r = (colour[0] * c + r * a * (1 - c)) / na
                g = (colour[1] * c + g * a * (1 - c)) / na
                b = (colour[2] * c + b * a * (1 - c)) / na
                a = na
            row.append((int(r), int(g), int(b), int(a * 255)))
        pixels.append(row)
    return pixels


def disc(cx, cy, radius):
    return lambda u, v: math.hypot(u - cx, v - cy) - radius


def ellipse(cx, cy, rx, ry):
    return lambda u, v: (math.hypot((u - cx) / rx, (v - cy) / ry) - 1) * min(rx, ry)


def arc(cx, cy, radius, start, end, width):
    """A stroke along a circle's arc from angle start to end (degrees, 0 = right, 90 = down)."""
    def dist(u, v):
        ang = math.degrees(math.atan2(v - cy, u - cx)) % 360
        lo, hi = start % 360, end % 360
        inside = lo <= ang <= hi if lo <= hi else (ang >= lo or ang <= hi)
        if inside:
            return abs(math.hypot(u - cx, v - cy) - radius) - width / 2
        ends = [(cx + radius * math.cos(math.radians(a)), cy + radius * math.sin(math.radians(a)))
                for a in (start, end)]
        return min(math.hypot(u - ex, v - ey) for ex, ey in ends) - width / 2
    return dist


def half_disc(cx, cy, radius):
    """The lower half of a disc (an open, laughing mouth)."""
    return lambda u, v: max(math.hypot(u - cx, v - cy) - radius, cy - v)


def star(cx, cy, outer, inner):
    def dist(u, v):
        ang = math.atan2(v - cy, u - cx) + math.pi / 2
        k = (ang % (2 * math.pi / 5)) / (2 * math.pi / 5)
        edge = inner + (outer - inner) * abs(1 - 2 * k)
        return math.hypot(u - cx, v - cy) - edge
    return dist


def cheeks():
    return [(CHEEK, ellipse(62, 150, 20, 12)), (CHEEK, ellipse(194, 150, 20, 12))]


def eyes(radius=14, y=105):
    return [(INK, disc(88, y, radius)), (INK, disc(168, y, radius)),
            ((255, 255, 255), disc(92, y - 5, radius * 0.35)),
            ((255, 255, 255), disc(172, y - 5, radius * 0.35))]


FACES = {
    # Waiting for the water: a calm, hopeful look.
    "Face Start": eyes(12) + [(INK, arc(128, 150, 22, 30, 150, 8))],
    "Face 1": eyes() + cheeks() + [(INK, arc(128, 140, 34, 25, 155, 10))],
    "Face 2": eyes() + cheeks() + [(INK, arc(128, 135, 44, 15, 165, 12))],
    "Face 3": [(INK, arc(88, 112, 16, 200, 340, 9)), (INK, arc(168, 112, 16, 200, 340, 9))] +
    cheeks() + [(INK, half_disc(128, 140, 44)), (CHEEK, ellipse(128, 170, 22, 10))],
    "Face 4": [((255, 200, 40), star(88, 105, 26, 11)), ((255, 200, 40), star(168, 105, 26, 11))] +
    cheeks() + [(INK, half_disc(128, 138, 50)), (CHEEK, ellipse(128, 172, 26, 12))],
}

if __name__ == "__main__":
    for name, shapes in FACES.items():
        write_png("assets/Textures/Goal/%s.png" % name, face(shapes))
