"""The reservoir: a tap above a glass-walled tank fills it, and the tank's water level rises
for all to see, but its outlet is shut by a gate. A tap on the red valve wheel swings the gate
open; the water then runs out onto the ground, which is heaped up into a hill that holds it back
until the player drags the hill's top down, and down the slope into the glass. Either move alone
leaves the water in the tank or behind the hill."""
import math

from level_input import drag, tap
from level_parts import BLUEPRINTS, level, spout
from scene_parts import box_wall, mesh

NAME = "Level8"
SCORE = 4
# What the solution scores on an upright phone with the phone set-up.
PHONE_SCORE = 4

GOAL_X = 5.4
# The glass stands a little low, so the ground runs down to it steeply enough to drain.
GOAL_Y = -0.5
# The tank's inside (x, y) and its wall thickness. Its right wall has an outlet a little above
# the floor, shut by a gate; below the outlet a sill keeps the last of the water in the tank.
TANK_INNER = ((-6.6, 5.6), (-4.0, 8.6))
TANK_WALL = 0.3
SILL = 0.2
OUTLET_HEIGHT = 1.0
# The gate hangs from a hinge at the top of the outlet and swings out to the right.
HINGE = (TANK_INNER[1][0] + TANK_WALL / 2, TANK_INNER[0][1] + SILL + OUTLET_HEIGHT)
GATE_OPEN = 90.0
# The valve's wheel stands above the tank's right wall, clear of where the end-of-level meter
# climbs (7 left of the glass), whose arrow would knock it.
VALVE = (-3.6, 9.6)
VALVE_RADIUS = 0.45
# The ground (x decreasing): from beside the glass's rim over a hill to under the tank's floor.
HILL = (0.4, 6.9)
HILL_DRAGGED = (0.4, 3.7)
GROUND = [(4.3, GOAL_Y + 3.0), HILL, (-4.4, 5.2)]
# The tank's water as drawn (over the real water, which it hides): its gauge keeps it at the
# level the real water in the tank would have at rest.
WATER_TINT = [0.14, 0.58, 1.0, 1]
FULL_TINT = [0.16, 0.7, 1.0, 1]

MATERIALS = {
    "Materials/Props/Reservoir Water": {
        "type": "Material", "shader": "Liquid", "renderQueue": 2000,
        "properties": {"_Tint": WATER_TINT, "_FillAmount": 0.0}},
    "Materials/Props/Valve Wheel": {
        "type": "Material", "shader": "Standard",
        "properties": {"_Color": [0.93, 0.24, 0.27, 1], "_Glossiness": 0.55}},
}

DRAG_FRAME = 110
TAP_FRAME = 200


def templates():
    return MATERIALS


def reservoir():
    """The tank: floor, walls, the pane behind, the drawn water that its gauge keeps at the real
    water's level, and the valve (wheel, rod and gate)."""
    (x0, y0), (x1, y1) = TANK_INNER
    w = TANK_WALL
    mid_x, mid_y = (x0 + x1) / 2, (y0 + y1) / 2
    rim = "Materials/Water/TankRim"
    top_of_outlet = y0 + SILL + OUTLET_HEIGHT
    water = mesh("Water Level", "Box", "Materials/Props/Reservoir Water", (mid_x, mid_y, 0),
                 (x1 - x0, y1 - y0, 0.9), extra=[
                     {"type": "FillAmount"},
                     {"type": "FillColor", "duration": 1.2, "ease": "OutQuad"},
                     {"type": "Wobble", "MaxWobble": 0.03, "WobbleSpeed": 0.8, "Recovery": 1.2},
                     {"type": "Liquid"},
                     {"type": "WaterGauge", "solver": "Water", "size": [x1 - x0, y1 - y0, 1],
                      "fillSpeed": 1.5, "stir": 1.0, "tintAt": 0.4,
                      "fullTint": FULL_TINT}])
    hx, hy = HINGE
    vx, vy = VALVE
    rod_length = math.dist(VALVE, HINGE) - VALVE_RADIUS
    rod_angle = math.degrees(math.atan2(vy - hy, vx - hx))
    valve = {"name": "Valve", "children": [
        {"name": "Gate", "position": [hx, hy, 0], "components": [
            {"type": "PipeRotate", "rotationDuration": 0.7}], "children": [
            # Overlaps the sill below and the wall above, so no water slips past its ends.
            box_wall("Leaf", (0, -OUTLET_HEIGHT / 2), (w, OUTLET_HEIGHT + 0.3),
                     "Materials/Props/Steel"),
            mesh("Hinge", "Cylinder", "Materials/Props/Brass", (0, 0, -0.3), (0.34, 0.2, 0.34),
                 rotation=(90, 0, 0))]},
        mesh("Rod", "Box", "Materials/Props/Steel",
             ((vx + hx) / 2, (vy + hy) / 2, -0.6), (rod_length, 0.14, 0.14),
             rotation=(0, 0, rod_angle)),
        mesh("Wheel", "Cylinder", "Materials/Props/Valve Wheel", (vx, vy, 0),
             (2 * VALVE_RADIUS, 0.25, 2 * VALVE_RADIUS), rotation=(90, 0, 0), tag="PipeSwitch",
             extra=[{"type": "SphereCollider", "radius": 0.6},
                    {"type": "PipeRotationSwitch", "angles": [GATE_OPEN, 0],
                     "punchForce": [0.35, 0.35, 0.35], "punchDuration": 0.3}]),
    ]}
    return {"name": "Reservoir", "children": [
        box_wall("Floor", (mid_x, y0 - w / 2), (x1 - x0 + 2 * w, w), rim),
        # The walls and the sill reach down into the floor, and the gate's leaf up into the
        # wall above it: water pressed into a seam between two boxes would slip through it.
        box_wall("Left Wall", (x0 - w / 2, (y0 - w + y1) / 2), (w, y1 - y0 + w), rim),
        box_wall("Right Wall", (x1 + w / 2, (top_of_outlet + y1) / 2), (w, y1 - top_of_outlet),
                 rim),
        box_wall("Sill", (x1 + w / 2, y0 + (SILL - w) / 2), (w, SILL + w), rim),
        mesh("Back Pane", "Quad", "Materials/Water/TankPane", (mid_x, mid_y, 0.48),
             (x1 - x0, y1 - y0, 1)),
        water, valve]}


def splash_guard():
    """A board standing on the glass's far rim: water running off the ground fast enough to fly
    over the glass hits it and drops in."""
    return box_wall("Splash Guard", (GOAL_X + 1.1, GOAL_Y + 3.3), (0.2, 1.6),
                    "Materials/Water/TankRim")


def scene():
    (x0, _), (x1, y1) = TANK_INNER
    tap_at = ((x0 + x1) / 2 - 0.3, y1 + 1.5)
    return level(NAME, 1, [(GROUND, False)], goal_x=GOAL_X, goal_y=GOAL_Y,
                 spouts=[spout("Tap", tap_at, -90, BLUEPRINTS["Small"], speed=4.0, width=0.6,
                               seed=6)],
                 props=[reservoir(), splash_guard()], immovable=[0, 2], play=(-0.6, 4.1),
                 follow={"distanceBeforeMove": 12.0})


def solution(camera):
    """Drag the hill's top down once the play view is live, then open the gate when the tank
    is nearly full."""
    return drag(camera, DRAG_FRAME, HILL, HILL_DRAGGED) + tap(camera, TAP_FRAME, VALVE)
