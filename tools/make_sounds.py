#!/usr/bin/env python3
"""Synthesises the game's sound effects into assets/Sounds/*.wav: mono, 22050 Hz, 16-bit PCM.
Everything comes from sine waves and seeded noise (the standard library's wave and math only),
so running it again writes the same files byte for byte.
Run from the repository root: python3 tools/make_sounds.py [OUTPUT_FOLDER]"""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050
TAU = 2 * math.pi


def seconds(t):
    return int(round(t * RATE))


def silence(t):
    return [0.0] * seconds(t)


def add(into, sound, at=0.0, gain=1.0):
    """Adds `sound` into `into` from `at` seconds on (growing it when needed)."""
    start = seconds(at)
    end = start + len(sound)
    if end > len(into):
        into.extend([0.0] * (end - len(into)))
    for i, s in enumerate(sound):
        into[start + i] += s * gain
    return into


def tone(freq, length, decay, partials=((1, 1.0),), attack=0.003, sweep=0.0):
    """A decaying note: partials (multiple of freq, level), an exponential decay of `decay`
    seconds, a short attack against clicks, and an optional pitch sweep (octaves a second)."""
    out = []
    phases = [0.0] * len(partials)
    for i in range(seconds(length)):
        t = i / RATE
        env = math.exp(-t / decay) * min(1.0, t / attack if attack > 0 else 1.0)
        f = freq * (2.0 ** (sweep * t))
        s = 0.0
        for k, (mult, level) in enumerate(partials):
            phases[k] += TAU * f * mult / RATE
            s += level * math.sin(phases[k])
        out.append(s * env)
    return out


def noise(length, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(seconds(length))]


def lowpass(sound, cutoff):
    """One-pole low-pass; `cutoff` in Hz, a number or a function of the time in seconds."""
    out, y = [], 0.0
    for i, x in enumerate(sound):
        c = cutoff(i / RATE) if callable(cutoff) else cutoff
        a = 1.0 - math.exp(-TAU * c / RATE)
        y += a * (x - y)
        out.append(y)
    return out


def highpass(sound, cutoff):
    low = lowpass(sound, cutoff)
    return [x - l for x, l in zip(sound, low)]


def envelope(sound, attack, decay):
    return [s * min(1.0, (i / RATE) / attack if attack > 0 else 1.0) * math.exp(-(i / RATE) / decay)
            for i, s in enumerate(sound)]


def fade_out(sound, length):
    n = min(len(sound), seconds(length))
    for i in range(n):
        sound[len(sound) - n + i] *= 1.0 - (i + 1) / n
    return sound


def normalise(sound, peak):
    top = max(abs(s) for s in sound) or 1.0
    return [s * peak / top for s in sound]


def droplet(freq, length, rng):
    """A small bubble's blip: a sine whose pitch rises as it closes."""
    return tone(freq * rng.uniform(0.85, 1.2), length, length / 3, sweep=rng.uniform(1.5, 3.0))


# The sounds ---------------------------------------------------------------------------------------

def pour(rng):
    """Running water, 1.2 s that loop without a seam: rushing noise with bubbles in it."""
    length, overlap = 1.2, 0.2
    rush = highpass(lowpass(noise(length + overlap, rng), 1800), 250)
    # The stream's roughness: a slow random swell of the rush.
    swell = lowpass(noise(length + overlap, rng), 6)
    body = [r * (0.7 + 2.5 * s) for r, s in zip(rush, swell)]
    for _ in range(26):
        at = rng.uniform(0, length + overlap - 0.08)
        add(body, droplet(rng.uniform(500, 1300), rng.uniform(0.03, 0.07), rng), at,
            rng.uniform(0.08, 0.2))
    # The tail overlaps the head: the loop's end flows into its start.
    n, m = seconds(length), seconds(overlap)
    loop = body[:n]
    for i in range(m):
        w = i / m
        loop[i] = body[i] * w + body[n + i] * (1.0 - w)
    return normalise(loop, 0.55)


def land(rng):
    """Water landing on the ground: a splash of noise that darkens as it dies, and droplets."""
    splash = lowpass(noise(0.4, rng), lambda t: 3500 * math.exp(-t / 0.12) + 300)
    splash = envelope(splash, 0.004, 0.09)
    for _ in range(5):
        add(splash, droplet(rng.uniform(700, 1500), 0.05, rng), rng.uniform(0.02, 0.2), 0.25)
    return normalise(fade_out(splash, 0.05), 0.8)


def pop(rng):
    """A bubble bursting: a quick upward chirp over a click."""
    chirp = tone(420, 0.12, 0.03, ((1, 1.0), (2, 0.25)), attack=0.001, sweep=9.0)
    click = envelope(highpass(noise(0.02, rng), 2000), 0.0005, 0.004)
    return normalise(fade_out(add(chirp, click, 0, 0.6), 0.02), 0.8)


def switch(rng):
    """A switch turning: a click, a lower thunk and a second click as it settles."""
    def click(bright):
        return envelope(lowpass(noise(0.03, rng), bright), 0.0005, 0.006)
    out = silence(0.22)
    add(out, click(5000), 0.0, 0.8)
    add(out, tone(180, 0.12, 0.035, ((1, 1.0), (2.7, 0.3))), 0.005, 0.6)
    add(out, click(3500), 0.09, 0.6)
    add(out, tone(240, 0.08, 0.025), 0.092, 0.35)
    return normalise(fade_out(out, 0.02), 0.75)


def bell(freq, length=0.6):
    """A soft mallet note (the glass's steps and the chime): a few partials that die apart."""
    note = tone(freq, length, length / 3.5, ((1, 1.0), (2, 0.35), (3, 0.12), (4.2, 0.06)))
    return fade_out(note, 0.05)


def step(rng):
    """One step of water in the glass; the game raises its pitch step by step."""
    return normalise(bell(523.25, 0.55), 0.7)


def arrow(rng):
    """The meter's arrow passing a mark: a short wooden tick."""
    tick = tone(1400, 0.07, 0.012, ((1, 1.0), (2.4, 0.3)), attack=0.0008)
    return normalise(fade_out(tick, 0.01), 0.6)


def confetti(rng):
    """A party popper: a low pop, a rush of paper, and sparkles."""
    out = silence(0.9)
    add(out, tone(160, 0.12, 0.03, attack=0.001, sweep=-3.0), 0, 0.9)
    add(out, envelope(highpass(noise(0.5, rng), 1500), 0.002, 0.1), 0, 0.5)
    for _ in range(18):
        at = rng.uniform(0.05, 0.65)
        add(out, tone(rng.uniform(2000, 4200), 0.09, 0.02, attack=0.001), at, rng.uniform(0.1, 0.25))
    return normalise(fade_out(out, 0.1), 0.75)


def tap(rng):
    """A button press: a soft round click."""
    click = tone(880, 0.06, 0.012, ((1, 1.0), (2, 0.2)), attack=0.0008, sweep=-2.0)
    return normalise(fade_out(click, 0.01), 0.6)


def complete(rng):
    """The level is done: a rising four-note chime."""
    out = silence(1.5)
    for i, f in enumerate((523.25, 659.25, 783.99, 1046.5)):
        add(out, bell(f, 1.5 - i * 0.12 if i == 3 else 0.7), i * 0.12, 0.55 if i < 3 else 0.75)
    return normalise(fade_out(out, 0.1), 0.8)


SOUNDS = [pour, land, pop, switch, step, arrow, confetti, tap, complete]


def write_wav(path, sound):
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * 32767)))))
                      for s in sound)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join("assets", "Sounds")
    os.makedirs(folder, exist_ok=True)
    for i, make in enumerate(SOUNDS):
        # Each sound has its own seed, so changing one leaves the others as they were.
        sound = make(random.Random(1000 + i))
        path = os.path.join(folder, make.__name__ + ".wav")
        write_wav(path, sound)
        print("%s: %.2f s" % (path, len(sound) / RATE))


if __name__ == "__main__":
    main()
