"""Two hills joined at a ridge. The water pours onto the left hill and pools in a hollow whose
bottom is pinned, so it cannot be lifted out the way the first level taught; the ridge at the
joint holds the pool in. Lower the ridge below the hollow and the water runs over into the valley
it leaves, up against a hump on the right hill (higher than the ridge was, so the rush does not
carry it over). Lower the hump too and the water runs on to the lip at the glass, which is pinned
as well. The point of the left hill's slope beside the hollow moves but must be left alone:
a gesture that drags every point it meets to one height sinks it below the hollow (and the pool
moves into the pit it leaves, behind the pinned hollow) or leaves the ridge above the hollow."""
from level_input import drag
from level_parts import BLUEPRINTS, level, spout

NAME = "Level4"
SCORE = 4
# What the solution scores on an upright phone with the phone set-up.
PHONE_SCORE = 4

# The right hill, from the lip at the glass (point 0) back to the ridge where the two meet.
LIP = (4.7, 2.6)
HUMP = (1.6, 6.4)
RIDGE = (-0.9, 5.8)
# The left hill, from the ridge out to its far end under the spout.
HOLLOW = (-3.0, 3.6)
LEFT_SLOPE = [(-4.6, 5.4), (-6.0, 7.4)]

# Global point indices (right hill first): the lip, the left hill's copy of the ridge (it always
# follows the right hill's last point, so only that one carries a handle), the hollow and the
# far end under the spout.
IMMOVABLE = [0, 3, 4, 6]

# Where the solution moves the ridge and the hump to: the ground then falls all the way from
# the hollow to the lip.
RIDGE_LOWERED = (RIDGE[0], 3.3)
HUMP_LOWERED = (HUMP[0], 2.9)


def scene():
    return level(NAME, 1, [([LIP, HUMP, RIDGE], False),
                           ([RIDGE, HOLLOW] + LEFT_SLOPE, True)],
                 goal_x=5.8, goal_y=-0.4,
                 spouts=[spout("Spout", (-5.0, 8.8), -60, BLUEPRINTS["Medium"], speed=2.0)],
                 immovable=IMMOVABLE, play=(0.45, 3.5),
                 follow={"distanceBeforeMove": 12.0})


def solution(camera):
    """Pointer events that solve the level (the play view is live from about frame 100): the
    ridge once the pool has gathered, the hump once the valley has caught the water."""
    return drag(camera, 150, RIDGE, RIDGE_LOWERED) + drag(camera, 330, HUMP, HUMP_LOWERED)

