"""Recorded solutions of the levels: pointer events in screen pixels, worked out from the world
points of the play view as the game frames it on the screen: 1280x720 on desktop, an upright
390x844 phone for the phone solutions. The tests replay them headless at those sizes."""
import math
import os

# The screens, and the play camera: the pointer is read on the plane z = -1, the camera looks
# along +z.
SCREEN = (1280, 720)
PHONE_SCREEN = (390, 844)
FOV = 50.0
POINTER_PLANE = -1.0


class Camera:
    """The play view's eye (x, y, z) on a screen of `screen` pixels."""

    def __init__(self, eye, screen):
        self.eye = eye
        self.screen = screen


def to_screen(camera, point, plane=POINTER_PLANE):
    (w, h), eye = camera.screen, camera.eye
    d = plane - eye[2]
    half_h = d * math.tan(math.radians(FOV / 2))
    half_w = half_h * w / h
    return ((point[0] - eye[0]) / half_w * 0.5 + 0.5) * w, \
        ((point[1] - eye[1]) / half_h * 0.5 + 0.5) * h


def eye_to_frame(lo, hi, aspect, fill, top_clear=0.0, fov=FOV):
    """Where the game puts a view that frames the rectangle [lo, hi] of the plane z = 0, below a
    band of `top_clear` of the view's height (the same sums as the game's own framing)."""
    cx, cy = (lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2
    half_x, half_y = (hi[0] - lo[0]) / 2, (hi[1] - lo[1]) / 2
    below = 1.0 - min(max(top_clear, 0.0), 0.9)
    half_h = max(half_y / below, half_x / aspect) / fill
    return (cx, cy + (1.0 - below) * half_h, -half_h / math.tan(math.radians(fov / 2)))


def drag(camera, frame, start, end, frames=40, hold=20):
    """Pointer events of a drag from ground point `start` to `end` (world x, y)."""
    lines = []
    sx, sy = to_screen(camera, start)
    lines.append("%d down %.3f %.3f" % (frame, sx, sy))
    for i in range(1, frames + 1):
        t = i / frames
        x, y = to_screen(camera, (start[0] + (end[0] - start[0]) * t,
                                  start[1] + (end[1] - start[1]) * t))
        lines.append("%d move %.3f %.3f" % (frame + i, x, y))
    ex, ey = to_screen(camera, end)
    lines.append("%d up %.3f %.3f" % (frame + frames + hold, ex, ey))
    return lines


def tap(camera, frame, point, plane=0.0):
    """A press and release on the world point `point` (x, y) of the plane z = `plane` (taps pick
    objects by a ray, so aim at the object's own plane)."""
    x, y = to_screen(camera, point, plane)
    return ["%d down %.3f %.3f" % (frame, x, y), "%d up %.3f %.3f" % (frame + 3, x, y)]


def follow_eye(switch, rig_x, screen):
    """Where a following play view's eye stands on `screen` with its rig at `rig_x` (kept
    within the range that shows nothing beyond the level's sides), as the game places it."""
    lo, hi = switch["playBoundsMin"], switch["playBoundsMax"]
    middle = (lo[0] + hi[0]) / 2
    window = min(max(switch.get("playFollowWidth", 0.0), 0.0), hi[0] - lo[0]) / 2
    aspect = screen[0] / screen[1]
    eye = eye_to_frame((middle - window, lo[1]), (middle + window, hi[1]), aspect,
                       switch.get("frameFill", 0.9), switch.get("frameTopClear", 0.0))
    seen = -eye[2] * math.tan(math.radians(FOV / 2)) * aspect
    left, right = lo[0] + seen, hi[0] - seen
    x = middle if left >= right else min(max(rig_x, left), right)
    return (x, eye[1], eye[2])


def play_camera(scene, screen=SCREEN, rig_x=None):
    """The play view on `screen`: framed as the game frames it when the level says what its play
    view frames, else the scene's main camera as authored. A view that follows the water is
    placed with its rig at `rig_x` (by default where the rig starts)."""
    for o in scene["objects"]:
        if o["name"] != "Cameras":
            continue
        for c in o["components"]:
            if c["type"] == "CameraSwitch" and c.get("playFollow"):
                x = o["children"][0]["position"][0] if rig_x is None else rig_x
                return Camera(follow_eye(c, x, screen), screen)
            if c["type"] == "CameraSwitch" and "playBoundsMin" in c:
                eye = eye_to_frame(c["playBoundsMin"], c["playBoundsMax"],
                                   screen[0] / screen[1], c.get("frameFill", 0.9),
                                   c.get("frameTopClear", 0.0))
                return Camera(eye, screen)
    for o in scene["objects"]:
        if o["name"] == "Main Camera":
            return Camera(o["position"], screen)


def recorded(path):
    """The events of a solution recorded by playing (`rivulet --start N --record FILE` at
    1280x720), comments left out, for a level module whose solution() returns them as they are.
    `path` is relative to the repository root, such as "tools/levels/level7_solution.txt"."""
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    with open(os.path.join(root, path)) as f:
        events = (line.split("#")[0].strip() for line in f)
        return [e for e in events if e]
