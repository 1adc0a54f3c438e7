"""All three: the pipe from the third level pours into a drain tank until one tap on its switch
turns it to the right, where it pours into a basin; a bubble hangs over the basin, and a tap pops
it into the basin too. Either water alone leaves the basin short of its lip; the two together
fill it and run over the lip, down the ground, over the pink cork that plugs a hole on the way
(leave it alone) and into the glass, which wears the four rings that light up as the water
climbs. A second tap on the switch turns the pipe on past the basin, and tapping everything in
sight pops the cork and drains the pour. The one movable ground point cannot reach the water
that falls short."""
from level_input import tap
from level_parts import (cork, cork_material, drain_tank, level, pit, pour_blueprints,
                         turning_pipe)
from scene_parts import box_wall, bubble, mesh

NAME = "Level18"
SCORE = 4
# What the solution scores on an upright phone with the phone set-up.
PHONE_SCORE = 4

GOAL_X = 8.0
GOAL_Y = 0.4
# The ground in two pieces either side of the cork's hole (x decreasing): from the glass's rim
# up to the hole, and from the hole up to the ground's end, right of where the pipe pours when
# it points down; the ends at the hole reach into the cork. Only the left piece's middle point
# moves.
CORK = (5.1, 3.4, 0.0)
CORK_RADIUS = 0.85
RIGHT_GROUND = [(6.9, GOAL_Y + 3.0), (5.7, 3.9)]
LEFT_GROUND = [(4.6, 2.8), (3.8, 4.2), (3.0, 5.0)]
IMMOVABLE = [0, 1, 2, 4]
CORK_MATERIAL = "Materials/Water/Level18 Cork"
CORK_WATER = "Settings/Blueprints/Level18 Cork"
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
SWITCH_MATERIAL = "Materials/Props/Pipe Switch"
# The tank under the pipe, its whole floor a drain.
TANK_INNER = ((-4.9, -0.4), (-0.4, 0.9))
# The basin the turned pipe pours into: its right wall is lower, and water over it runs on.
BASIN_INNER = ((0.2, 3.4), (2.6, 5.4))
BASIN_WALL = 0.25
TANK_WALL = 0.25
# A slow, long pour: what passes while a burst of taps turns the pipe by is little.
PIPE_WATER = "Settings/Blueprints/Level18 Pipe"
# The bubble over the basin, and what it holds: about as much as the pipe.
BUBBLE = (1.7, 7.7, 0.0)
BUBBLE_RADIUS = 0.6
BUBBLE_WATER = "Settings/Blueprints/Level18 Bubble"
RINGS_TEMPLATE = "Prefabs/Goal/Rings"

TAP_FRAME = 110


def templates():
    return {**pour_blueprints(PIPE_WATER, 320, 275), **pour_blueprints(BUBBLE_WATER, 320, 275),
            CORK_MATERIAL: cork_material(),
            # The cork holds a few drops of its own, lost down the hole with the rest.
            **pour_blueprints(CORK_WATER, 12, 9)}


def pipe():
    """The third level's turning pipe and switch, here over the basin."""
    return turning_pipe(PIPE_PIVOT, POUR_START, ANGLES, PIPE_WATER, speed=2.0, width=0.3, seed=3,
                        switch=SWITCH, switch_radius=SWITCH_RADIUS,
                        switch_material=SWITCH_MATERIAL, turn_time=0.6)


def basin():
    (x0, y0), (x1, y1) = BASIN_INNER
    w = BASIN_WALL
    rim = "Materials/Water/TankRim"
    return {"name": "Basin", "children": [
        box_wall("Floor", ((x0 + x1) / 2, y0 - w / 2), (x1 - x0 + 2 * w, w), rim),
        box_wall("Left Wall", (x0 - w / 2, (y0 - w + y1 + 0.8) / 2), (w, y1 + 0.8 - y0 + w), rim),
        box_wall("Right Wall", (x1 + w / 2, (y0 - w + y1) / 2), (w, y1 - y0 + w), rim),
        mesh("Back Pane", "Quad", "Materials/Water/TankPane", ((x0 + x1) / 2, (y0 + y1) / 2, 0.45),
             (x1 - x0, y1 - y0, 1)),
        # The post it stands on.
        mesh("Post", "Box", "Materials/Props/Steel", ((x0 + x1) / 2, (y0 - w - 2.0) / 2, 0.3),
             (0.3, y0 - w + 2.0, 0.3))]}


def scene():
    water_bubble = bubble("Water Bubble", BUBBLE, BUBBLE_RADIUS, BUBBLE_WATER,
                          "Materials/Water/Bubble", "Materials/Water/BubbleWater", speed=2.0,
                          width=0.4)
    # Below the cork's hole, a pit with a drain a little wider than the hole.
    below = pit(LEFT_GROUND[0][0] - 0.6, RIGHT_GROUND[-1][0] + 0.6, floor_y=-0.9, drain_y=0.68)
    s = level(NAME, 1, [(RIGHT_GROUND, False), (LEFT_GROUND, False)], goal_x=GOAL_X, goal_y=GOAL_Y,
              spouts=[cork(CORK, CORK_RADIUS, CORK_WATER, CORK_MATERIAL), water_bubble],
              props=[pipe(), drain_tank(TANK_INNER, TANK_WALL), basin(), below],
              immovable=IMMOVABLE, follow={"distanceBeforeMove": 12.0},
              # The tank and the pipe's feed from above stay in sight.
              frame=[(TANK_INNER[0][0] - TANK_WALL, TANK_INNER[0][1] - TANK_WALL),
                     (PIPE_PIVOT[0], PIPE_PIVOT[1] + 3.2)])
    for o in s["objects"]:
        if o.get("template") == "Prefabs/Goal/Glass":
            o["template"] = RINGS_TEMPLATE
    return s


def solution(camera):
    """Once the play view is live, pop the bubble, then tap the switch once."""
    return tap(camera, TAP_FRAME, BUBBLE[:2]) + tap(camera, TAP_FRAME + 20, SWITCH)
