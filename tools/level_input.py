"""Recorded solutions of the levels: pointer events in screen pixels, worked out from the world
points of the play camera's view. The tests replay them headless at 1280x720."""
import math
import os

# The screen (1280x720) and the play camera: the pointer is read on the plane z = -1, the camera
# looks along +z.
SCREEN = (1280, 720)
FOV = 50.0
POINTER_PLANE = -1.0


def to_screen(camera, point, plane=POINTER_PLANE):
    d = plane - camera[2]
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


def tap(camera, frame, point, plane=0.0):
    """A press and release on the world point `point` (x, y) of the plane z = `plane` (taps pick
    objects by a ray, so aim at the object's own plane)."""
    x, y = to_screen(camera, point, plane)
    return ["%d down %.1f %.1f" % (frame, x, y), "%d up %.1f %.1f" % (frame + 3, x, y)]


def play_camera(scene):
    for o in scene["objects"]:
        if o["name"] == "Main Camera":
            return o["position"]


def recorded(path):
    """The events of a solution recorded by playing (`rivulet --start N --record FILE` at
    1280x720), comments left out, for a level module whose solution() returns them as they are.
    `path` is relative to the repository root, such as "tools/levels/level7_solution.txt"."""
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    with open(os.path.join(root, path)) as f:
        events = (line.split("#")[0].strip() for line in f)
        return [e for e in events if e]
