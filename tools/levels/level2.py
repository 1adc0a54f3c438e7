"""First bubble: the water the glass needs is held in a bubble high on the left; a tap pops it
and its water runs down the ground to the glass. On the way the ground has a hole in it, and a
second, pink bubble sits in the hole like a cork. A little spout trickles from the start and its
water gathers in front of the cork, too little to get over it: the bubble's water fills that
pool and runs on over the cork. Pop the cork and the hole opens: the pool and everything after
it fall through into a drain. So the player taps the bubble full of water and leaves the cork
alone; tapping everything drains the pour. The ground needs no drag: this level is about the
tap alone (two of its points move, but no drag takes water over the cork)."""
from level_input import tap
from level_parts import cork, cork_material, level, pit, pour_blueprints, spout
from scene_parts import bubble

NAME = "Level2"
SCORE = 4
# What the solution scores on an upright phone with the phone set-up.
PHONE_SCORE = 4

GOAL_X = 6.2
# The ground, in two pieces either side of the hole (x decreasing): from the glass's rim up to
# the hole's right edge, and from its left edge up to the far end under the bubble. The ends at
# the hole reach into the cork, so no water slips between them and it.
RIGHT_GROUND = [(5.1, 3.0), (3.4, 3.5), (2.0, 3.9)]
LEFT_GROUND = [(0.9, 2.8), (-0.6, 4.7), (-3.0, 5.6), (-5.4, 6.4)]
# Everything is pinned but the left piece's two middle points.
IMMOVABLE = list(range(len(RIGHT_GROUND) + 1)) + [len(RIGHT_GROUND) + len(LEFT_GROUND) - 1]

WATER_BUBBLE = (-2.5, 8.3, 0.0)
WATER_BUBBLE_RADIUS = 0.8
CORK = (1.4, 3.4, 0.0)
CORK_RADIUS = 0.85

CORK_MATERIAL = "Materials/Water/Level2 Cork"
CORK_WATER = "Settings/Blueprints/Level2 Cork"
TRICKLE = "Settings/Blueprints/Level2 Trickle"
# What the bubble holds: enough to fill the glass with some to spare, not so much that it stands
# over the glass's mouth (where it would hold the end off).
BUBBLE_WATER = "Settings/Blueprints/Level2 Bubble"

TAP_FRAME = 120


def templates():
    return {CORK_MATERIAL: cork_material(),
            # The cork holds a few drops of its own, lost down the hole with the rest.
            **pour_blueprints(CORK_WATER, 12, 9), **pour_blueprints(TRICKLE, 16, 12),
            **pour_blueprints(BUBBLE_WATER, 340, 248)}


def scene():
    # Below the hole, a dirt floor with a drain a little wider than the hole.
    below = pit(LEFT_GROUND[0][0] - 0.6, RIGHT_GROUND[-1][0] + 0.6, floor_y=-0.3, drain_y=1.28)
    return level(NAME, 2, [(RIGHT_GROUND, False), (LEFT_GROUND, False)], goal_x=GOAL_X,
                 spouts=[spout("Trickle", (-4.6, 7.6), -60, TRICKLE, speed=1.5, width=0.3),
                         bubble("Water Bubble", WATER_BUBBLE, WATER_BUBBLE_RADIUS,
                                BUBBLE_WATER, "Materials/Water/Bubble",
                                "Materials/Water/BubbleWater", speed=2.0, width=0.4),
                         cork(CORK, CORK_RADIUS, CORK_WATER, CORK_MATERIAL)],
                 props=[below], immovable=IMMOVABLE, follow={"distanceBeforeMove": 12.0})


def solution(camera):
    """Once the play view is live, tap the bubble full of water (and only that one)."""
    return tap(camera, TAP_FRAME, WATER_BUBBLE[:2])
