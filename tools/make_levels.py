#!/usr/bin/env python3
"""Writes the goal template and the levels. Run from the repository root:
python3 tools/make_levels.py"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from level_parts import BLUEPRINTS, GOAL_TEXTS, goal_glass, goal_text, level, spout  # noqa: E402


def write(path, data):
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def level1():
    """First pour: one ground spline with a dip in it. The water pools in the dip until the
    player lifts it, then runs down to the glass."""
    return level("Level1", 0, [([(6.5, 3.0), (2.5, 0.8), (-1.2, 3.5), (-4.2, 4.6), (-6.4, 6.6)],
                               False)],
                 goal_x=7.6,
                 spouts=[spout("Spout", (-3.4, 6.4), -60, BLUEPRINTS["Small"], speed=2.0)],
                 follow={"distanceBeforeMove": 12.0})


# The screen (1280x720) and the play camera, to turn ground points into the pixels of a recorded
# solution: the pointer is read on the plane z = -1, the camera looks along +z.
SCREEN = (1280, 720)
FOV = 50.0
POINTER_PLANE = -1.0


def to_screen(camera, point):
    d = POINTER_PLANE - camera[2]
    half_h = d * math.tan(math.radians(FOV / 2))
    half_w = half_h * SCREEN[0] / SCREEN[1]
    return ((point[0] - camera[0]) / half_w * 0.5 + 0.5) * SCREEN[0], \
        ((point[1] - camera[1]) / half_h * 0.5 + 0.5) * SCREEN[1]


def drag(camera, frame, start, end, frames=40, hold=20):
    """Pointer events of a drag from ground point `start` to `end` (world x, y)."""
    lines = []
    sx, sy = to_screen(camera, start)
    lines.append("%d down %.1f %.1f" % (frame, sx, sy))
    for i in range(1, frames + 1):
        t = i / frames
        x, y = to_screen(camera, (start[0] + (end[0] - start[0]) * t,
                                  start[1] + (end[1] - start[1]) * t))
        lines.append("%d move %.1f %.1f" % (frame + i, x, y))
    ex, ey = to_screen(camera, end)
    lines.append("%d up %.1f %.1f" % (frame + frames + hold, ex, ey))
    return lines


def play_camera(scene):
    for o in scene["objects"]:
        if o["name"] == "Main Camera":
            return o["position"]


LEVELS = [(level1, [((2.5, 0.8), (2.5, 3.3))])]

if __name__ == "__main__":
    for make, drags in LEVELS:
        scene = make()
        write("assets/Scenes/%s.json" % scene["name"], scene)
        cam = play_camera(scene)
        lines = ["# A solution of %s: drags of ground points, replayed by the level tests." %
                 scene["name"]]
        frame = 110  # the play view is live from about frame 100
        for start, end in drags:
            lines += drag(cam, frame, start, end)
            frame += 80
        with open("tests/fixtures/levels/%s.txt" % scene["name"], "w") as f:
            f.write("\n".join(lines) + "\n")
    write("assets/Prefabs/Goal/Glass.json", goal_glass())
    for level in range(len(GOAL_TEXTS)):
        write("assets/Prefabs/Goal/Text %d.json" % level, goal_text(level))
