"""The long run: a level wider than the screen (about a third more than a desktop screen shows,
two thirds more than an upright phone's). The spout pours at the far left and the glass waits at
the far right; the view follows the water along the way. By the spout the water pools in a dip:
lift it. Further on a hump holds the water back in a hollow: lower it, and the water runs down the
last slope into the glass. The two moves go opposite ways, so a gesture that lifts (or lowers)
everything alike leaves one of them in the water's way; dragging every point to one height sinks
the dip below the pinned shoulder beside it, which then holds the pool; and on a phone the hump
comes into sight only once the view has followed the water to it. Only the dip, the hump and two
points of the slope move."""
from level_input import drag, recorded
from level_parts import BLUEPRINTS, goal_glass, level, spout, wide_goal, WIDE_FOLLOW, WIDE_PHONE_WIDTH
from scene_parts import box_wall

NAME = "Level16"
SCORE = 4
# What the solution scores on an upright phone with the phone set-up.
PHONE_SCORE = 4

GOAL = (17.6, -0.5)
# The ground, x decreasing: the end on the glass's rim, the hump and the hollow before it, the
# long middle, the dip, and the far left behind the spout.
RIM = (16.6, 2.6)
HUMP = (9.1, 9.2)
DIP = (-10.4, 6.6)
GROUND = [RIM, (12.8, 3.9), HUMP, (6.4, 6.4), (2.6, 7.4), (-1.3, 8.3), (-5.8, 9.2), DIP,
          (-13.3, 10.9), (-15.5, 11.5), (-18.7, 12.6)]
IMMOVABLE = [0, 1, 3, 5, 6, 8, 10]
# Where the solution takes them.
DIP_LIFTED = (-10.4, 10.2)
HUMP_LOWERED = (9.1, 5.2)

# A wide level: followed as every wide level is (level_parts.WIDE_FOLLOW).
PHONE_WIDTH = WIDE_PHONE_WIDTH
FOLLOW = WIDE_FOLLOW


GOAL_TEMPLATE = "Prefabs/Goal/Level16 Glass"
# The phone's water: more than the small pour's phone counterpart holds, since its larger
# particles leave more of it behind on the long slope (and no more: the last of a bigger pour
# trickles in for seconds and holds the end off).
PHONE_POUR = "Settings/Blueprints/Level16 Pour Mobile"


def templates():
    # The meter waits left of the level's far end, out of the following view's sight.
    return {GOAL_TEMPLATE: wide_goal(goal_glass(), -GOAL[0] - 40.0),
            PHONE_POUR: {"type": "FluidBlueprint", "particleCount": 260, "particleRadius": 0.07,
                         "restDensity": 1000, "viscosity": 0.05, "lifespan": 0}}


def splash_guard():
    """A board on the glass's far rim: water running fast off the long slope hits it and drops
    in."""
    return box_wall("Splash Guard", (GOAL[0] + 1.1, GOAL[1] + 3.5), (0.2, 2.0),
                    "Materials/Water/TankRim")


def scene():
    s = level(NAME, 2, [(GROUND, False)], goal_x=GOAL[0], goal_y=GOAL[1],
                 spouts=[spout("Spout", (-14.6, 12.9), -60, BLUEPRINTS["Small"], speed=3.0,
                               width=0.9, phone=PHONE_POUR)],
                 immovable=IMMOVABLE, props=[splash_guard()], play=(-18.7, 8.0), follow=FOLLOW,
                 follow_width=PHONE_WIDTH)
    for o in s["objects"]:
        if o.get("template") == "Prefabs/Goal/Glass":
            o["template"] = GOAL_TEMPLATE
    return s


def solution(camera):
    """Lift the dip while the view is still at the start; lower the hump once the view has
    followed the water to it (the events are the actions of level16_actions.txt played by
    rivulet-solve --play, which presses where the moving view shows the hump)."""
    return recorded("tools/levels/level16_solution.txt")


def phone_solution(camera):
    return recorded("tools/levels/level16_phone_solution.txt")
