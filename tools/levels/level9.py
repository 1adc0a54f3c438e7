"""The water wheel: a paddle wheel turns for ever at the end of the ground, its near side going
up and its top going right. The water runs down the ground into the wheel, which lifts it and
throws it over to the far side, where it falls; below, a pit with a drain, and beyond the pit the
short piece of ground that leads to the glass. Drag that piece's end across, under where the
wheel drops the water, and the water runs down it into the glass. Only that end moves, and it has
to go sideways: lifted or lowered where it starts, the falling water misses it."""
import math

from level_input import drag
from level_parts import BLUEPRINTS, level, pit, spout
from scene_parts import mesh

NAME = "Level9"
SCORE = 4
# What the solution scores on an upright phone with the phone set-up.
PHONE_SCORE = 4

GOAL_X = 8.6
GOAL_Y = -1.0
# The wheel: its axle, the reach of its paddles, how many and how fast it turns (one turn in
# TURN seconds). It is turned half round about y, so its own turn goes clockwise on the screen.
AXLE = (1.9, 5.0)
PADDLE_REACH = 1.3
PADDLES = 6
TURN = 5.0
# The ground, in two pieces either side of the wheel (x decreasing): from the glass's rim up to
# just right of the wheel, and from the end left of the wheel's bottom up under the spout.
CATCH = (4.9, 2.8)
MOVED_CATCH = (2.7, 3.3)
RIGHT_GROUND = [(7.6, GOAL_Y + 3.0), (6.3, 2.4), CATCH]
LEFT_GROUND = [(0.3, 4.3), (-2.2, 5.4), (-4.6, 6.4)]
# Only the catching end moves.
IMMOVABLE = [0, 1, 3, 4, 5]

WHEEL_MATERIAL = "Materials/Props/Level9 Wheel"


def templates():
    return {WHEEL_MATERIAL: {"type": "Material", "shader": "Standard", "properties": {
        "_Color": [0.72, 0.45, 0.22, 1], "_Glossiness": 0.3}}}


def wheel():
    """The hub and its paddles, turning together; the water meets every paddle."""
    paddles = []
    for i in range(PADDLES):
        a = 360.0 * i / PADDLES
        c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
        r = PADDLE_REACH / 2 + 0.25
        paddles.append(mesh("Paddle %d" % i, "Box", WHEEL_MATERIAL, (c * r, s * r, 0),
                            (PADDLE_REACH - 0.3, 0.16, 0.9), rotation=(0, 0, a),
                            extra=[{"type": "BoxCollider", "size": [1, 1, 1]},
                                   {"type": "FluidCollider"}]))
    return {"name": "Wheel", "position": [AXLE[0], AXLE[1], 0], "children": [
        {"name": "Turning", "rotation": [0, 180, 0], "components": [
            {"type": "WaterWheel", "duration": TURN}], "children": [
            mesh("Hub", "Cylinder", "Materials/Props/Brass", (0, 0, 0), (0.7, 0.5, 0.7),
                 rotation=(90, 0, 0), extra=[{"type": "SphereCollider", "radius": 0.5},
                                             {"type": "FluidCollider"}])] + paddles},
        # The stand the axle turns on, behind the wheel.
        mesh("Stand", "Box", "Materials/Props/Steel", (0, -2.2, 0.6), (0.3, 4.4, 0.2))]}


def scene():
    # Under the wheel: a dirt column standing on the hill, with a drain on it.
    below = pit(LEFT_GROUND[0][0] - 0.5, CATCH[0] + 0.4, floor_y=-0.6, drain_y=0.68,
                floor_height=2.4)
    s = level(NAME, 4, [(RIGHT_GROUND, False), (LEFT_GROUND, False)], goal_x=GOAL_X,
              goal_y=GOAL_Y,
              spouts=[spout("Spout", (-3.8, 8.4), -50, BLUEPRINTS["Medium"], speed=2.0)],
              props=[wheel(), below], immovable=IMMOVABLE, follow={"distanceBeforeMove": 12.0},
              frame=[(AXLE[0] - PADDLE_REACH, AXLE[1] + PADDLE_REACH + 0.5)])
    for o in s["objects"]:
        if o["name"] == "TouchControl":
            # A press grabs the catching end from a little nearer than the stock 3 units: the
            # end lies close to the middle of the screen, where a careless press lands.
            o["components"][0]["distanceBeforeControl"] = 1.6
            # Dragged points keep 3.5 short of the glass (the stock 4 would pull the catching
            # end back at the first press; it starts 3.7 short).
            o["components"][0]["goalOffset"] = -3.5
    return s


def solution(camera):
    """Once the play view is live, drag the catching end across under the wheel's far side."""
    return drag(camera, 110, CATCH, MOVED_CATCH)
