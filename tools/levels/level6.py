"""Turn the pipe: a brass pipe up on the left pours into a drain tank until the player taps its
red switch and turns it to the right. Its water then lands on the ground just past a dip, runs
back into the dip and pools there, and what overflows runs off the ground's left end into the
tank; so the dip has to be lifted too, and then the water runs down the ground into the glass."""
import math

from level_input import drag, tap
from level_parts import BLUEPRINTS, level, phone_tuning
from scene_parts import box_wall, mesh, tank

NAME = "Level6"
SCORE = 4
# What the solution scores on an upright phone with the phone set-up.
PHONE_SCORE = 4

GOAL_X = 5.4
# The ground (x decreasing): from the glass's rim up a little, down into a dip and up again to
# its end above the tank. Only the two middle points can be dragged, and neither can pass its
# neighbours, so the ground cannot be pulled under the pipe's left-hand stream: the switch is
# always needed. Lifting the dip keeps the ground about as long as it was, so its collider chain
# stays closed.
GROUND = [(4.3, 3.0), (1.1, 3.6), (-2.9, 0.9), (-4.2, 2.6)]
LOW = GROUND[2]
LIFTED = (-2.9, 4.3)
# The tank the water is lost in: its whole floor is a drain.
TANK_INNER = ((-6.4, -1.3), (-3.3, 0.1))
TANK_WALL = 0.25
BACKBOARD_HEIGHT = 3.2
# Where the pipe turns, and its angles (degrees about z; 0 pours to the right). The pipe and its
# switch stay left of where the end-of-level meter slides in (7 left of the glass).
PIPE_PIVOT = (-3.6, 6.6)
POUR_LEFT = -120.0
POUR_RIGHT = -45.0
SWITCH = (-5.6, 7.6)
SWITCH_RADIUS = 0.45
ROD_LENGTH = math.dist(SWITCH, PIPE_PIVOT) - 0.3
ROD_ANGLE = math.degrees(math.atan2(SWITCH[1] - PIPE_PIVOT[1], SWITCH[0] - PIPE_PIVOT[0]))
SWITCH_MATERIAL = "Materials/Props/Pipe Switch"
DRAG_FRAME = 110
TAP_FRAME = 180


def templates():
    return {SWITCH_MATERIAL: {"type": "Material", "shader": "Standard", "properties": {
        "_Color": [0.92, 0.22, 0.25, 1], "_Glossiness": 0.5}}}


def pipe():
    """The turning pipe with its spout, the fixed pipe that feeds it from above and the switch
    beside them. It stands apart from the level's water object on purpose: the phone set-up
    would pour it at its fixed phone speed, which sprays the water past the ground and the
    glass at this size; kept out of its reach, the pipe pours the same on every screen."""
    x, y = PIPE_PIVOT
    return {"name": "Pipe Prop", "position": [x, y, 0], "children": [
        mesh("Feed", "Cylinder", "Materials/Props/Steel", (0, 1.6, 0.1), (0.55, 3.2, 0.55)),
        {"name": "Pipe", "rotation": [0, 0, POUR_LEFT], "components": [
            {"type": "PipeRotate", "rotationDuration": 0.8}], "children": [
            mesh("Joint", "Sphere", "Materials/Props/Brass", (0, 0, 0), (0.85, 0.85, 0.85)),
            mesh("Barrel", "Cylinder", "Materials/Props/Brass", (0.55, 0, 0), (0.6, 1.1, 0.6),
                 rotation=(0, 0, 90)),
            {"name": "Spout", "position": [1.1, 0, 0], "components": [
                {"type": "FluidEmitter", "blueprint": BLUEPRINTS["Small"], "speed": 2.5,
                 "width": 0.45, "randomVelocity": 0.05, "seed": 4},
                phone_tuning(BLUEPRINTS["Small"], 2.5, 0.05),
                {"type": "Emitter"}]}]},
        mesh("Switch", "Sphere", SWITCH_MATERIAL,
             (SWITCH[0] - x, SWITCH[1] - y, 0), (2 * SWITCH_RADIUS,) * 3, tag="PipeSwitch",
             extra=[{"type": "SphereCollider", "radius": 0.5},
                    {"type": "PipeRotationSwitch", "angles": [POUR_RIGHT, POUR_LEFT],
                     "punchForce": [0.35, 0.35, 0.35], "punchDuration": 0.3}]),
        # The rod from the switch to the pipe, so the two read as one machine.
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
    # A tall back wall on the far side: water that overflows the dip leaves the ground's end
    # with speed, and the wall turns it down into the tank.
    top = y1 + BACKBOARD_HEIGHT
    t["children"].append(box_wall("Backboard", (x0 - TANK_WALL / 2, (y0 + top) / 2),
                                  (TANK_WALL, top - y0), "Materials/Water/TankRim"))
    return t


def scene():
    return level(NAME, 3, [(GROUND, False)], goal_x=GOAL_X,
                 spouts=[], props=[pipe(), drain_tank()], immovable=[0, len(GROUND) - 1],
                 play=(-0.1, 3.0), follow={"distanceBeforeMove": 12.0},
                 # The drain's tank and the pipe's feed from above stay in sight.
                 frame=[(TANK_INNER[0][0] - TANK_WALL, TANK_INNER[0][1] - TANK_WALL),
                        (PIPE_PIVOT[0], PIPE_PIVOT[1] + 3.2)])


def solution(camera):
    """Once the play view is live, lift the ground's low point, then tap the switch."""
    return drag(camera, DRAG_FRAME, LOW, LIFTED) + tap(camera, TAP_FRAME, SWITCH)
