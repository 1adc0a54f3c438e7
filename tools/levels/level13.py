"""The tethered pair: only two points of the ground move, the bottom of a deep dip and the
shelf right of it, and each is held on a tether to the other: it goes no further than 4.5 units
from its partner, wherever it started. The water pools in the dip. To let it run on to the glass
the ground must fall all the way from the spout to the glass: the dip's point must end above the
shelf's, and the shelf's above the ground right of it. The player lifts the dip's point first,
as far as its tether to the low shelf lets it, and then the shelf up under it. The other way
round falls short: the shelf, tethered to the deep dip, cannot get above the ground right of it,
and the dip's point lifted after it leaves the shelf as a new dip that keeps part of the water
from the glass. Dragging both points to one height, high or middling, goes the wrong way round
too. (Since only the tether holds a point here, not its neighbours, one bold drag of the dip's
point far to the right, past the shelf, folds the ground into a chute that also works; the
solver found it.)"""
import json
import os

from level_input import drag
from level_parts import BLUEPRINTS, level, spout
from scene_parts import box_wall

NAME = "Level13"
SCORE = 4
# What the solution scores on an upright phone with the phone set-up.
PHONE_SCORE = 4

GOAL_X = 7.6
# The glass stands on a block, so its rim is high and the ground must be lifted a long way.
GOAL_Y = 1.6
# The ground, right (over the glass) to left: the rim end, the shoulder, the shelf, the dip's
# bottom, the slope's knee and the far left end. Only the shelf and the dip's bottom move.
SHELF = (1.8, 1.2)
DIP = (-1.2, -1.0)
GROUND = [(6.5, 4.4), (4.4, 4.55), SHELF, DIP, (-3.8, 7.4), (-6.2, 9.0)]
IMMOVABLE = [0, 1, 4, 5]
# How far a point may stray from its partner: the level's own touch settings.
TOUCH_SETTINGS = "Settings/Level13 Touch"
TETHER = 4.5

# Where the drags aim: the dip's bottom up and to the right (its tether to the shelf stops it
# short, near the shelf's x), then the shelf up under it.
DIP_LIFTED = (0.5, 7.5)
SHELF_LIFTED = (1.8, 5.0)

DRAG_FRAME = 110
SECOND_DRAG_FRAME = 190


def templates():
    """The game's settings with the short tether."""
    path = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "Settings",
                        "GameSettings.json")
    with open(path) as f:
        settings = json.load(f)
    settings["pointExtensionMax"] = TETHER
    return {TOUCH_SETTINGS: settings}


def block():
    """The block the glass stands on."""
    return box_wall("Block", (GOAL_X, GOAL_Y - 1.0), (2.6, 1.8), "Materials/Water/TankRim")


def scene():
    s = level(NAME, 4, [(GROUND, False)], goal_x=GOAL_X, goal_y=GOAL_Y,
              spouts=[spout("Spout", (-5.4, 10.6), -60, BLUEPRINTS["Medium"], speed=3.0)],
              props=[block()], immovable=IMMOVABLE, follow={"distanceBeforeMove": 12.0})
    touch = next(o for o in s["objects"] if o["name"] == "TouchControl")
    control = touch["components"][0]
    control["basePoint"] = "adjacentPoint"
    control["settings"] = TOUCH_SETTINGS
    return s


def solution(camera):
    """The dip's bottom up as far as its tether lets it, then the shelf up under it."""
    return (drag(camera, DRAG_FRAME, DIP, DIP_LIFTED)
            + drag(camera, SECOND_DRAG_FRAME, SHELF, SHELF_LIFTED))
