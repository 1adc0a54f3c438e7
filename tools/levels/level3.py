"""First switch: a brass pipe high on the left pours to the left, into a drain tank, and the
ground that leads to the glass starts to its right. A tap on the red switch beside it turns the
pipe to the right; its water lands on the ground, rolls over the pink cork that the level
before taught to leave alone (it plugs a hole in the ground), and runs down into the glass. The
switch has four settings, stepped through one a tap: right, then straight down, then two to the
left, the last three pouring into the tank. So one tap, early, fills the glass; a second tap
turns the pipe on past the right setting and the water is lost from then on, and a run of taps
rarely stops on it. Tapping everything in sight pops the cork too, and the water falls through
the hole. The one movable ground point cannot reach the water that falls short of the ground."""
from level_input import tap
from level_parts import (cork, cork_material, drain_tank, level, pit, pour_blueprints,
                         turning_pipe)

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
SWITCH_MATERIAL = "Materials/Props/Pipe Switch"
# The tank under the pipe, its whole floor a drain.
TANK_INNER = ((-4.9, -0.4), (-0.55, 0.9))
TANK_WALL = 0.25
# A slow, long pour: what passes while a burst of taps turns the pipe by is little.
PIPE_WATER = "Settings/Blueprints/Level3 Pipe"

TAP_FRAME = 110


def templates():
    return {**pour_blueprints(PIPE_WATER, 420, 308),
            CORK_MATERIAL: cork_material(),
            # The cork holds a few drops of its own, lost down the hole with the rest.
            **pour_blueprints(CORK_WATER, 12, 9)}


def pipe():
    """The turning pipe that starts pouring into the tank, with its switch: a slow pour, turned
    by quickly, so what passes while a burst of taps turns it by is little."""
    return turning_pipe(PIPE_PIVOT, POUR_START, ANGLES, PIPE_WATER, speed=2.0, width=0.3, seed=3,
                        switch=SWITCH, switch_radius=SWITCH_RADIUS,
                        switch_material=SWITCH_MATERIAL, turn_time=0.6)


def scene():
    # Below the cork's hole, a pit with a drain a little wider than the hole.
    below = pit(LEFT_GROUND[0][0] - 0.6, RIGHT_GROUND[-1][0] + 0.6, floor_y=-0.9, drain_y=0.68)
    return level(NAME, 3, [(RIGHT_GROUND, False), (LEFT_GROUND, False)], goal_x=GOAL_X,
                 spouts=[cork(CORK, CORK_RADIUS, CORK_WATER, CORK_MATERIAL)],
                 props=[pipe(), drain_tank(TANK_INNER, TANK_WALL), below], immovable=IMMOVABLE,
                 follow={"distanceBeforeMove": 12.0},
                 # The tank and the pipe's feed from above stay in sight.
                 frame=[(TANK_INNER[0][0] - TANK_WALL, TANK_INNER[0][1] - TANK_WALL),
                        (PIPE_PIVOT[0], PIPE_PIVOT[1] + 3.2)])


def solution(camera):
    """Once the play view is live, tap the switch once."""
    return tap(camera, TAP_FRAME, SWITCH)
