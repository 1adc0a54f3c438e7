"""Press the handle: here the ground's points are picked by their drag handles alone. A press
must land on a handle (or within a thumb's reach of it) to grab its point; a press on the bare
ground, however near a point, grabs nothing. Two dips lie in the ground, a shallow one beside
the glass and a deep one under the bubble that holds the water (a thin spout only trickles).
The player taps the bubble and lifts the deep dip by its handle; the shallow one is left as it
is, since the water then runs over it fast enough. Tapping the bubble alone fills the deep dip;
dragging alone leads only the trickle; sweeps and scribbles over the bare ground grab nothing."""
from level_input import drag, tap
from level_parts import level, pour_blueprints, spout
from scene_parts import bubble

NAME = "Level14"
SCORE = 4
# What the solution scores on an upright phone with the phone set-up.
PHONE_SCORE = 4

GOAL_X = 7.6
# The ground, right (over the glass) to left: the rim end, the shallow dip, a shoulder, the deep
# dip under the bubble, and the slope up to the far left end.
DEEP = (-0.6, 0.4)
DEEP_LIFTED = (-0.6, 4.4)
GROUND = [(6.5, 3.0), (4.4, 2.6), (2.2, 3.6), DEEP, (-3.4, 4.6), (-6.2, 6.6)]
IMMOVABLE = [0, 1, 5]

BUBBLE = (-3.6, 8.2)
BUBBLE_RADIUS = 0.8
BUBBLE_WATER = "Settings/Blueprints/Level14 Bubble"
TRICKLE = "Settings/Blueprints/Level14 Trickle"

TAP_FRAME = 150
DRAG_FRAME = 260


def templates():
    return {**pour_blueprints(BUBBLE_WATER, 440, 322), **pour_blueprints(TRICKLE, 50, 37)}


def scene():
    held = bubble("Bubble", (BUBBLE[0], BUBBLE[1], 0), BUBBLE_RADIUS, BUBBLE_WATER,
                  "Materials/Water/Bubble", "Materials/Water/BubbleWater", speed=2.5, width=0.5)
    s = level(NAME, 1, [(GROUND, False)], goal_x=GOAL_X,
              spouts=[held, spout("Spout", (-5.7, 7.6), -70, TRICKLE, speed=1.5, width=0.3)],
              immovable=IMMOVABLE, follow={"distanceBeforeMove": 12.0})
    touch = next(o for o in s["objects"] if o["name"] == "TouchControl")
    touch["components"][0]["pointSelection"] = "splineIcon"
    return s


def solution(camera):
    """Tap the bubble, then lift the deep dip by its handle while its water lies in it."""
    return tap(camera, TAP_FRAME, BUBBLE) + drag(camera, DRAG_FRAME, DEEP, DEEP_LIFTED)
