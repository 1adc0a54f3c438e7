"""First switch: a brass pipe high on the left pours to the left, into a drain tank, and the
ground that leads to the glass starts to its right. A tap on the red switch beside it turns the
pipe to the right; its water lands on the ground, rolls over the pink cork that the level
before taught to leave alone (it plugs a hole in the ground), and runs down into the glass. The
switch has four settings, stepped through one a tap: right, then straight down, then two to the
left, the last three pouring into the tank. So one tap, early, fills the glass; a second tap
turns the pipe on past the right setting and the water is lost from then on, and a run of taps
rarely stops on it. Tapping everything in sight pops the cork too, and the water falls through
the hole. The one movable ground point cannot reach the water that falls short of the ground."""
import math

from level_input import tap
from level_parts import level, phone_tuning, pour_blueprints
from scene_parts import box_wall, bubble, mesh, tank

NAME = "Level3"
SCORE = 4
# What the solution scores on an upright phone with the phone set-up.
PHONE_SCORE = 4

GOAL_X = 5.9
# The ground in two pieces either side of the cork's hole (x decreasing): from the glass's rim
# up to the hole, and from the hole up to the ground's end, right of where the pipe pours when
# it points down; the ends at the hole reach into the cork. Only the left piece's middle point
# moves.
CORK = (3.0, 3.0, 0.0)
CORK_RADIUS = 0.85
RIGHT_GROUND = [(4.8, 3.0), (3.6, 3.5)]
LEFT_GROUND = [(2.5, 2.4), (1.1, 4.0), (-0.2, 4.8)]
IMMOVABLE = [0, 1, 2, 4]
CORK_MATERIAL = "Materials/Water/Level3 Cork"
CORK_WATER = "Settings/Blueprints/Level3 Cork"
# Where the pipe turns, and its angles (degrees about z; 0 pours to the right): it starts
# pouring left and each tap steps it to the next angle of the list, starting over after the last.
PIPE_PIVOT = (-0.9, 7.2)
POUR_RIGHT = -25.0
POUR_DOWN = -90.0
POUR_LEFT = -135.0
POUR_START = -160.0
ANGLES = [POUR_RIGHT, POUR_DOWN, POUR_LEFT, POUR_START]
SWITCH = (-3.3, 8.2)
SWITCH_RADIUS = 0.5
ROD_LENGTH = math.dist(SWITCH, PIPE_PIVOT) - 0.3
ROD_ANGLE = math.degrees(math.atan2(SWITCH[1] - PIPE_PIVOT[1], SWITCH[0] - PIPE_PIVOT[0]))
SWITCH_MATERIAL = "Materials/Props/Pipe Switch"
# The tank under the pipe, its whole floor a drain.
TANK_INNER = ((-4.9, -0.4), (-0.55, 0.9))
TANK_WALL = 0.25
# A slow, long pour: what passes while a burst of taps turns the pipe by is little.
PIPE_WATER = "Settings/Blueprints/Level3 Pipe"

TAP_FRAME = 110


def templates():
    return {**pour_blueprints(PIPE_WATER, 420, 308),
            CORK_MATERIAL: {"type": "Material", "shader": "Standard", "renderQueue": 3000,
                            "properties": {"_Color": [1.0, 0.62, 0.78, 0.6],
                                           "_Glossiness": 0.95}},
            # The cork holds a few drops of its own, lost down the hole with the rest.
            **pour_blueprints(CORK_WATER, 12, 9)}


def cork():
    """The pink bubble stuck in the hole: the water rolls over it while it stays."""
    c = bubble("Cork", CORK, CORK_RADIUS, CORK_WATER, CORK_MATERIAL,
               "Materials/Water/BubbleWater", speed=1.0)
    c["children"] = [k for k in c["children"] if k["name"] != "Water Inside"]
    return c


def pit():
    """Below the hole: a dirt column standing on the hill, with a drain on it."""
    x0, x1 = LEFT_GROUND[0][0] - 0.6, RIGHT_GROUND[-1][0] + 0.6
    return {"name": "Pit", "children": [
        box_wall("Pit Floor", ((x0 + x1) / 2, -0.9), (x1 - x0, 3.0), "Materials/Ground/Dirt"),
        box_wall("Drain", ((x0 + x1) / 2, 0.68), (x1 - x0 - 0.2, 0.16), "Materials/Water/Drain",
                 depth=0.8, tag="WaterDestroy", trigger=True)]}


def pipe():
    """The turning pipe with its spout, the fixed pipe that feeds it from above and the switch
    beside them, apart from the level's water object so the phone set-up leaves its pour as it
    is (it gets its own phone tuning)."""
    x, y = PIPE_PIVOT
    return {"name": "Pipe Prop", "position": [x, y, 0], "children": [
        mesh("Feed", "Cylinder", "Materials/Props/Steel", (0, 1.6, 0.1), (0.55, 3.2, 0.55)),
        {"name": "Pipe", "rotation": [0, 0, POUR_START], "components": [
            {"type": "PipeRotate", "rotationDuration": 0.6}], "children": [
            mesh("Joint", "Sphere", "Materials/Props/Brass", (0, 0, 0), (0.85, 0.85, 0.85)),
            mesh("Barrel", "Cylinder", "Materials/Props/Brass", (0.55, 0, 0), (0.6, 1.1, 0.6),
                 rotation=(0, 0, 90)),
            {"name": "Spout", "position": [1.1, 0, 0], "components": [
                {"type": "FluidEmitter", "blueprint": PIPE_WATER, "speed": 2.0,
                 "width": 0.3, "randomVelocity": 0.05, "seed": 3},
                phone_tuning(PIPE_WATER, 2.0, 0.05),
                {"type": "Emitter"}]}]},
        mesh("Switch", "Sphere", SWITCH_MATERIAL,
             (SWITCH[0] - x, SWITCH[1] - y, 0), (2 * SWITCH_RADIUS,) * 3, tag="PipeSwitch",
             extra=[{"type": "SphereCollider", "radius": 0.5},
                    {"type": "PipeRotationSwitch", "angles": ANGLES,
                     "punchForce": [0.35, 0.35, 0.35], "punchDuration": 0.3}]),
        mesh("Rod", "Box", "Materials/Props/Steel",
             ((SWITCH[0] - x) / 2, (SWITCH[1] - y) / 2, 0.15), (ROD_LENGTH, 0.14, 0.14),
             rotation=(0, 0, ROD_ANGLE)),
    ]}


def drain_tank():
    t = tank("Drain Tank", TANK_INNER[0], TANK_INNER[1], TANK_WALL, "Materials/Water/TankRim",
             "Materials/Water/TankPane")
    (x0, y0), (x1, y1) = TANK_INNER
    t["children"].append(box_wall("Drain", ((x0 + x1) / 2, y0 + 0.08), (x1 - x0, 0.16),
                                  "Materials/Water/Drain", depth=0.8, tag="WaterDestroy",
                                  trigger=True))
    return t


def scene():
    return level(NAME, 3, [(RIGHT_GROUND, False), (LEFT_GROUND, False)], goal_x=GOAL_X,
                 spouts=[cork()], props=[pipe(), drain_tank(), pit()], immovable=IMMOVABLE,
                 follow={"distanceBeforeMove": 12.0},
                 # The tank and the pipe's feed from above stay in sight.
                 frame=[(TANK_INNER[0][0] - TANK_WALL, TANK_INNER[0][1] - TANK_WALL),
                        (PIPE_PIVOT[0], PIPE_PIVOT[1] + 3.2)])


def solution(camera):
    """Once the play view is live, tap the switch once."""
    return tap(camera, TAP_FRAME, SWITCH)
