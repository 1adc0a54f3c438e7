#!/usr/bin/env python3
"""Draws the themes' background pictures (assets/Textures/Backgrounds/*.png), one a theme of
assets/Settings/ThemeSettings.json, with nothing but the standard library. Run from the
repository root: python3 tools/make_backgrounds.py

Each is a soft sky over far hills: light, low in contrast and without fine detail, so that the
ground and the water in front of it stay clear. The pictures are 16:9 and cover the screen
without stretching (the game cuts their sides on a narrower screen, their top and bottom on a
wider one), so what matters stands near the middle: an upright phone sees about its middle
quarter. Random placements come from fixed seeds: the same pictures every run."""
import math
import random
import struct
import zlib

WIDTH, HEIGHT = 640, 360


def write_png(path, rows):
    """rows: lists of (r, g, b) tuples, 0..255, top row first. Each row is stored as its
    difference from the row above (smooth skies pack small that way)."""
    raw = bytearray()
    previous = bytes(3 * WIDTH)
    for row in rows:
        line = bytes(c for px in row for c in px)
        raw.append(2)  # the "up" filter
        raw.extend((a - b) & 0xFF for a, b in zip(line, previous))
        previous = line

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def hex_colour(h):
    return tuple(int(h[i:i + 2], 16) / 255 for i in (1, 3, 5))


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def smoothstep(e0, e1, x):
    t = max(0.0, min(1.0, (x - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


def gradient(stops, v):
    """The colour at height v (0 top, 1 bottom) of a list of (v, colour) stops."""
    for (v0, c0), (v1, c1) in zip(stops, stops[1:]):
        if v <= v1:
            return mix(c0, c1, smoothstep(v0, v1, v))
    return stops[-1][1]


class Picture:
    """Colours as floats 0..1, x and v across and down the picture in 0..1 (v = y / HEIGHT, so
    one unit of v is HEIGHT pixels and shapes keep their shape in x * aspect)."""

    def __init__(self, stops):
        self.aspect = WIDTH / HEIGHT
        self.px = [[gradient(stops, (y + 0.5) / HEIGHT)] * WIDTH for y in range(HEIGHT)]

    def blend(self, x, y, colour, alpha):
        if alpha > 0.002:
            self.px[y][x] = mix(self.px[y][x], colour, min(1.0, alpha))

    def glow(self, cx, cv, radius, colour, strength, halo=3.0):
        """A soft disc (a sun, a moon) with a wide faint halo around it."""
        for y in range(HEIGHT):
            v = (y + 0.5) / HEIGHT
            for x in range(WIDTH):
                d = math.hypot(((x + 0.5) / WIDTH - cx) * self.aspect, v - cv)
                core = 1 - smoothstep(radius * 0.9, radius * 1.1, d)
                ring = (1 - smoothstep(radius, radius * halo, d)) ** 2 * 0.35
                self.blend(x, y, colour, strength * max(core, ring))

    def cloud(self, cx, cv, width, colour, strength, rng):
        """A soft cloud: a row of overlapping puffs with a flat, hazy bottom."""
        puffs = []
        n = 5
        for i in range(n):
            t = i / (n - 1) - 0.5
            r = width * (0.22 + 0.12 * (1 - abs(t) * 2) + rng.uniform(-0.03, 0.03))
            puffs.append((cx + t * width * 0.9 / self.aspect, cv - r * 0.35, r))
        x0 = max(0, int((cx - width) * WIDTH))
        x1 = min(WIDTH, int((cx + width) * WIDTH) + 1)
        y0 = max(0, int((cv - width) * HEIGHT))
        y1 = min(HEIGHT, int((cv + width * 0.4) * HEIGHT) + 1)
        for y in range(y0, y1):
            v = (y + 0.5) / HEIGHT
            bottom = 1 - smoothstep(cv, cv + width * 0.12, v)
            for x in range(x0, x1):
                u = (x + 0.5) / WIDTH
                inside = 0.0
                for px, pv, r in puffs:
                    d = math.hypot((u - px) * self.aspect, v - pv)
                    inside = max(inside, 1 - smoothstep(r * 0.55, r, d))
                self.blend(x, y, colour, strength * inside * bottom)

    def hills(self, base, amplitude, waves, colour, strength, soft=0.012, haze=None):
        """A far range of hills: its ridge at height base - amplitude * (sum of the waves), each
        wave (frequency, phase, weight); below the ridge the colour, fading into `haze` (when
        given) towards the bottom, as far land does."""
        for x in range(WIDTH):
            u = (x + 0.5) / WIDTH
            ridge = base - amplitude * sum(w * math.sin(f * u * math.tau + p) for f, p, w in waves)
            for y in range(HEIGHT):
                v = (y + 0.5) / HEIGHT
                a = smoothstep(ridge - soft, ridge + soft, v)
                if a <= 0:
                    continue
                c = colour if haze is None else mix(colour, haze, smoothstep(ridge, 1.0, v) * 0.6)
                self.blend(x, y, c, strength * a)

    def stars(self, count, colour, strength, below, rng):
        """Faint soft points in the upper sky, fewer towards `below`."""
        for _ in range(count):
            cx, cy = rng.uniform(0, WIDTH), rng.uniform(0, HEIGHT * below)
            fade = 1 - cy / (HEIGHT * below)
            s = strength * fade * rng.uniform(0.5, 1.0)
            for y in range(max(0, int(cy) - 2), min(HEIGHT, int(cy) + 3)):
                for x in range(max(0, int(cx) - 2), min(WIDTH, int(cx) + 3)):
                    d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                    self.blend(x, y, colour, s * max(0.0, 1 - d / 1.8))

    def rows(self):
        return [[tuple(max(0, min(255, round(c * 255))) for c in p) for p in row]
                for row in self.px]


def meadow():
    """Theme 0, green ground: a clear day, a few fair-weather clouds, blue-green far hills."""
    rng = random.Random(10)
    p = Picture([(0.0, hex_colour("#6fb9ee")), (0.55, hex_colour("#b4e0fb")),
                 (1.0, hex_colour("#e3f4fc"))])
    white = (1, 1, 1)
    for cx, cv, w in ((0.16, 0.22, 0.34), (0.5, 0.14, 0.28), (0.82, 0.27, 0.38),
                      (0.36, 0.4, 0.22), (0.66, 0.47, 0.18)):
        p.cloud(cx, cv, w, white, 0.75, rng)
    p.hills(0.7, 0.05, [(1.3, 0.4, 1.0), (3.1, 1.7, 0.45)], hex_colour("#a9d3d8"), 0.85,
            haze=hex_colour("#dcefef"))
    p.hills(0.8, 0.04, [(1.9, 2.2, 1.0), (4.3, 0.3, 0.35)], hex_colour("#a7d5b4"), 0.8,
            haze=hex_colour("#d9eedb"))
    return p


def sunset():
    """Theme 1, coral ground: a warm evening, a low pale sun, rose mesas far off."""
    rng = random.Random(11)
    p = Picture([(0.0, hex_colour("#f4a99b")), (0.45, hex_colour("#ffcfa8")),
                 (1.0, hex_colour("#ffe9cf"))])
    p.glow(0.56, 0.56, 0.085, hex_colour("#fff6dc"), 0.95)
    for cx, cv, w in ((0.22, 0.2, 0.4), (0.78, 0.32, 0.3), (0.45, 0.1, 0.2)):
        p.cloud(cx, cv, w, hex_colour("#ffe3d2"), 0.6, rng)
    p.hills(0.7, 0.05, [(0.9, 2.0, 1.0), (5.0, 0.5, 0.15), (2.3, 1.0, 0.35)],
            hex_colour("#e7b3a8"), 0.85, soft=0.006, haze=hex_colour("#f7d8c8"))
    p.hills(0.82, 0.03, [(1.6, 0.9, 1.0), (3.7, 2.5, 0.4)], hex_colour("#dea79c"), 0.75,
            haze=hex_colour("#f3d2c4"))
    return p


def lagoon():
    """Theme 2, teal ground: a hazy coast, a calm sea band and low green islands."""
    rng = random.Random(12)
    p = Picture([(0.0, hex_colour("#8fd8d0")), (0.6, hex_colour("#c6f1e8")),
                 (1.0, hex_colour("#e6faf4"))])
    for cx, cv, w in ((0.3, 0.18, 0.36), (0.72, 0.12, 0.3), (0.9, 0.36, 0.2)):
        p.cloud(cx, cv, w, (1, 1, 1), 0.65, rng)
    # The sea: a pale band below the horizon, a little lighter towards the shore.
    p.hills(0.66, 0.0, [], hex_colour("#b3e6df"), 0.9, soft=0.004, haze=hex_colour("#dcf5ef"))
    for cx, w, h in ((0.2, 0.18, 0.05), (0.62, 0.26, 0.07), (0.9, 0.12, 0.035)):
        island(p, cx, w, h, hex_colour("#9fd3bd"))
    p.hills(0.86, 0.025, [(1.4, 0.3, 1.0), (3.3, 1.1, 0.4)], hex_colour("#bfe8d8"), 0.8,
            haze=hex_colour("#e2f7ef"))
    return p


def island(p, cx, width, height, colour):
    """A low rounded island standing on the horizon of the lagoon's sea."""
    horizon = 0.66
    for x in range(WIDTH):
        u = (x + 0.5) / WIDTH
        t = (u - cx) / (width / 2)
        if abs(t) >= 1:
            continue
        top = horizon - height * (1 - t * t) ** 0.7
        for y in range(HEIGHT):
            v = (y + 0.5) / HEIGHT
            a = smoothstep(top - 0.006, top + 0.006, v) * (1 - smoothstep(horizon, horizon + 0.008, v))
            p.blend(x, y, colour, 0.85 * a)


def dusk():
    """Theme 3, violet ground: twilight, a few faint stars, a rising moon and soft mountains."""
    rng = random.Random(13)
    p = Picture([(0.0, hex_colour("#a99ad8")), (0.5, hex_colour("#d8cbf5")),
                 (1.0, hex_colour("#f6e3f0"))])
    p.stars(70, (1, 1, 1), 0.55, 0.45, rng)
    p.glow(0.45, 0.24, 0.05, hex_colour("#fbf6ff"), 0.9, halo=4.0)
    p.cloud(0.72, 0.34, 0.36, hex_colour("#eddff7"), 0.5, rng)
    p.hills(0.66, 0.09, [(1.1, 0.2, 1.0), (2.9, 1.3, 0.5), (6.1, 0.7, 0.12)],
            hex_colour("#c0b0e0"), 0.85, soft=0.006, haze=hex_colour("#e6d8f2"))
    p.hills(0.8, 0.045, [(1.7, 2.6, 1.0), (4.1, 0.1, 0.3)], hex_colour("#cdb8e3"), 0.8,
            haze=hex_colour("#eedcf0"))
    return p


def dunes():
    """Theme 4, amber ground: a bright desert noon, a pale sun and long soft dunes."""
    rng = random.Random(14)
    p = Picture([(0.0, hex_colour("#f6d879")), (0.5, hex_colour("#fff0b3")),
                 (1.0, hex_colour("#fff8dc"))])
    p.glow(0.56, 0.2, 0.06, hex_colour("#fffbe8"), 0.95, halo=4.0)
    p.cloud(0.25, 0.28, 0.3, hex_colour("#fff8e0"), 0.55, rng)
    p.hills(0.7, 0.04, [(0.8, 1.1, 1.0), (2.1, 0.4, 0.5)], hex_colour("#f3d9a0"), 0.85,
            soft=0.01, haze=hex_colour("#fbeccb"))
    p.hills(0.78, 0.05, [(1.2, 2.4, 1.0), (2.8, 0.2, 0.3)], hex_colour("#efcd8e"), 0.8,
            soft=0.01, haze=hex_colour("#f9e6bf"))
    p.hills(0.88, 0.03, [(1.7, 1.4, 1.0)], hex_colour("#f6dcaa"), 0.8, haze=hex_colour("#fdf0d6"))
    return p


# In the order of the themes in assets/Settings/ThemeSettings.json.
BACKGROUNDS = [("Meadow", meadow), ("Sunset", sunset), ("Lagoon", lagoon), ("Dusk", dusk),
               ("Dunes", dunes)]


if __name__ == "__main__":
    import os
    os.makedirs("assets/Textures/Backgrounds", exist_ok=True)
    for name, draw in BACKGROUNDS:
        write_png("assets/Textures/Backgrounds/%s.png" % name, draw().rows())
