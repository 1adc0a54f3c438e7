"""The long run: wider than the screen, the view following the water, to the ring goal.
Nearly all the water waits in a bubble over the far left (a thin spout beside it trickles): tap
it, and the water runs down the long slope into a hollow held by a hump; lower the hump once the
view has followed the water to it, and the water runs down the last slope into the glass,
lighting the four rings round it as it climbs. Left alone, the trickle pools in the hollow; led
all the way on its own, it lights no ring; and no careless gesture does both: the taps that pop
the bubble drag nothing, and the drags pop nothing. The one other movable point, in the middle of
the long slope, must be left alone: dragged down it makes a dip that holds the pool between its
pinned neighbours, dragged up a bump. Both points are taken by their handles alone."""
from level_input import recorded
from level_parts import bubble_sphere, level, spout, wide_goal, WIDE_FOLLOW, WIDE_PHONE_WIDTH
from level7 import goal_rings

NAME = "Level19"
SCORE = 4
# What the solution scores on an upright phone with the phone set-up.
PHONE_SCORE = 4

GOAL = (17.6, -0.5)
# The ground, x decreasing: the end on the glass's rim, the hump and the hollow before it, the
# long slope with its one other movable point, and the far left under the bubble.
RIM = (16.6, 2.6)
HUMP = (10.6, 8.6)
HOLLOW = (7.4, 5.4)
MIDDLE = (0.4, 7.2)
GROUND = [RIM, (13.6, 3.4), HUMP, HOLLOW, (4.0, 6.3), MIDDLE, (-3.2, 8.1), (-6.4, 9.0),
          (-10.2, 9.9), (-13.4, 10.8), (-18.7, 12.6)]
IMMOVABLE = [0, 1, 3, 4, 6, 7, 8, 9, 10]
# Where the solution takes the hump.
HUMP_LOWERED = (10.6, 4.2)

# The bubble over the far left, and the water it holds.
BUBBLE = (-13.0, 12.6, 0.0)
BUBBLE_RADIUS = 0.7
BUBBLE_WATER = "Settings/Blueprints/Level19 Bubble"
# The thin spout's water: too little to light a ring on its own.
TRICKLE = "Settings/Blueprints/Level19 Trickle"

# A wide level: followed as every wide level is (level_parts.WIDE_FOLLOW).
PHONE_WIDTH = WIDE_PHONE_WIDTH
FOLLOW = WIDE_FOLLOW

GOAL_TEMPLATE = "Prefabs/Goal/Level19 Rings"


def blueprint(count, radius):
    return {"type": "FluidBlueprint", "particleCount": count, "particleRadius": radius,
            "restDensity": 1000, "viscosity": 0.05, "lifespan": 0}


def templates():
    # The meter waits left of the level's far end, out of the following view's sight.
    return {GOAL_TEMPLATE: wide_goal(goal_rings(), -GOAL[0] - 40.0),
            BUBBLE_WATER: blueprint(340, 0.06), BUBBLE_WATER + " Mobile": blueprint(330, 0.07),
            TRICKLE: blueprint(50, 0.06), TRICKLE + " Mobile": blueprint(37, 0.07)}


def scene():
    water_bubble = bubble_sphere("Water Bubble", BUBBLE, BUBBLE_RADIUS, BUBBLE_WATER, speed=3.0,
                                 width=0.6)
    s = level(NAME, 4, [(GROUND, False)], goal_x=GOAL[0], goal_y=GOAL[1], spouts=[spout("Spout", (-15.4, 12.5), -60, TRICKLE, speed=1.5, width=0.3), water_bubble],
              immovable=IMMOVABLE, play=(-18.7, 8.0), follow=FOLLOW, follow_width=PHONE_WIDTH)
    for o in s["objects"]:
        if o.get("template") == "Prefabs/Goal/Glass":
            o["template"] = GOAL_TEMPLATE
        if o["name"] == "TouchControl":
            o["components"][0]["pointSelection"] = "splineIcon"
    return s


def solution(camera):
    """Pop the bubble, then lower the hump once the view has followed the water to it (the events are the actions of level19_actions.txt played by
    rivulet-solve --play, which presses where the moving view shows each point)."""
    return recorded("tools/levels/level19_solution.txt")


def phone_solution(camera):
    return recorded("tools/levels/level19_phone_solution.txt")
