"""First pour: one ground spline with a dip in it. The water pools in the dip until the player
lifts it, then runs down to the glass."""
from level_input import drag
from level_parts import BLUEPRINTS, level, spout

NAME = "Level1"
SCORE = 4
# What the solution scores on an upright phone with the phone set-up.
PHONE_SCORE = 4


# The ground end on the glass's rim stays put: it lies past the goal limit of a drag (the goal's
# x plus the touch control's goalOffset), so a press on the glass near it would grab it and pull
# it back from the rim.
IMMOVABLE = [0]

# The dip where the water pools, and where the solution lifts it to.
DIP = (2.5, 0.8)
LIFTED_DIP = (2.5, 3.3)


def scene():
    return level(NAME, 0, [([(6.5, 3.0), (2.5, 0.8), (-1.2, 3.5), (-4.2, 4.6), (-6.4, 6.6)],
                            False)],
                 goal_x=7.6, immovable=IMMOVABLE,
                 spouts=[spout("Spout", (-3.4, 6.4), -60, BLUEPRINTS["Large"], speed=2.0)],
                 follow={"distanceBeforeMove": 12.0},
                 # The first drag of the game, shown until the player's first press.
                 hint=(DIP, LIFTED_DIP))


def solution(camera):
    """Pointer events that solve the level (the play view is live from about frame 100)."""
    return drag(camera, 110, DIP, LIFTED_DIP)
