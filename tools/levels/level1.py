"""First pour: one ground spline with a dip in it, and a drain standing in the dip. The water
pools in the dip and runs away down the drain until the player lifts the dip over it; then the
water runs down the ground to the glass. Only the dip moves, and it has to go to about the height
of the ground either side of it: not lifted over the drain's top, the water still finds the
drain; and the ground beyond it, towards the spout, rises to a low crest and ends just past it,
so a dip dragged much higher than that crest (to the middle of the screen or above) turns the
pour back over the crest and off the ground's far end."""
from level_input import drag
from level_parts import BLUEPRINTS, drain_post, level, spout

NAME = "Level1"
SCORE = 4
# What the solution scores on an upright phone with the phone set-up.
PHONE_SCORE = 4

GOAL_X = 7.6
# The dip where the water pools, and where the solution lifts it to: over the drain's top and
# below the pinned point before it, so the ground falls all the way to the glass.
DIP = (2.5, 0.8)
LIFTED_DIP = (2.5, 3.55)
# The ground (x decreasing): the end on the glass's rim, the dip, a pinned point a little above
# the rim, the crest and the far end, below the crest.
GROUND = [(6.5, 3.0), DIP, (-1.2, 3.6), (-4.4, 3.9), (-6.0, 3.4)]
# Everything but the dip stays put. The ground end on the glass's rim lies past the goal limit of
# a drag (the goal's x plus the touch control's goalOffset), so a press on the glass near it
# would grab it and pull it back from the rim.
IMMOVABLE = [0, 2, 3, 4]
# The drain: a post standing up through the dip with a grate on top, which the lifted ground
# covers.
DRAIN_TOP = 2.6
DRAIN_WIDTH = 0.6
GRATE = 0.2


def drain():
    return drain_post(DIP[0], -1.6, DRAIN_TOP, DRAIN_WIDTH, GRATE)


def scene():
    return level(NAME, 0, [(GROUND, False)], goal_x=GOAL_X, immovable=IMMOVABLE,
                 # Not far above the ground, pouring down and to the right, past the crest: the
                 # water arrives slowly enough to pool behind a dip lifted too high.
                 spouts=[spout("Spout", (-3.0, 5.9), -40, BLUEPRINTS["Large"], speed=2.0)],
                 props=[drain()], follow={"distanceBeforeMove": 12.0},
                 # Sky kept in view above the spout, so the middle of the screen stands well
                 # above the crest.
                 frame=[(-3.4, 9.0)],
                 # The first drag of the game, shown until the player's first press.
                 hint=(DIP, LIFTED_DIP))


def solution(camera):
    """Pointer events that solve the level (the play view is live from about frame 100)."""
    return drag(camera, 110, DIP, LIFTED_DIP)
