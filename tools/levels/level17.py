"""The valley run: a level wider than the screen, its ground two hills joined in a valley. The
spout pours at the far left, onto the left hill, and the water gathers in the valley where the
hills meet; the view follows the water along the way. Lift the joint (the valley's bottom, one
handle for both hills) and the water runs over the right hill's pinned shoulder and down its
long slope into a hollow, held there by a crest: lower the crest, and the water runs down the last
slope into the glass. The two moves go opposite ways, so a gesture that lifts (or lowers)
everything alike leaves the valley or the crest in the water's way; dragging every point to one
height either sinks the point of the left hill's slope into a new dip (the pinned points beside it
hold the pool) or lifts the joint above the left hill's pinned point beside it; and on a phone the
crest comes into sight only once the view has followed the water to it. Only the joint, the crest
and one point of the left hill's slope move, each taken by its handle alone: a pointer wandering
about the screen once caught the joint and, yanking it down and up, flung the pool over the
crest."""
from level_input import recorded
from level_parts import goal_glass, level, spout, wide_goal, WIDE_FOLLOW, WIDE_PHONE_WIDTH
from scene_parts import box_wall

NAME = "Level17"
SCORE = 4
# What the solution scores on an upright phone with the phone set-up.
PHONE_SCORE = 4

GOAL = (17.6, -0.5)
# The right hill, x decreasing: the end on the glass's rim, the crest and the hollow before it,
# the long slope, the shoulder, and the joint in the valley where the left hill begins.
RIM = (16.6, 2.6)
CREST = (10.2, 9.0)
HOLLOW = (7.0, 5.6)
SHOULDER = (0.0, 7.8)
JOINT = (-2.6, 5.2)
RIGHT_HILL = [RIM, (13.4, 3.4), CREST, HOLLOW, (3.0, 6.9), SHOULDER, JOINT]
# The left hill, from the joint out to its far end behind the spout.
SLOPE = (-9.6, 9.6)
LEFT_HILL = [JOINT, (-6.4, 9.4), SLOPE, (-13.4, 11.0), (-18.7, 12.6)]
# Global point indices (the right hill first): everything but the crest (2), the joint (6; the
# left hill's copy of it, 7, follows it, so only this one carries a handle) and the slope (9).
IMMOVABLE = [0, 1, 3, 4, 5, 7, 8, 10, 11]
# Where the solution takes them.
JOINT_LIFTED = (-2.6, 8.8)
CREST_LOWERED = (10.2, 4.4)

# A wide level: followed as every wide level is (level_parts.WIDE_FOLLOW).
PHONE_WIDTH = WIDE_PHONE_WIDTH
FOLLOW = WIDE_FOLLOW

GOAL_TEMPLATE = "Prefabs/Goal/Level17 Glass"
# The water: more than the small pour holds, so the glass fills with water to spare after what
# the two long slopes keep (on a phone more still: its larger particles leave more behind).
POUR = "Settings/Blueprints/Level17 Pour"
PHONE_POUR = "Settings/Blueprints/Level17 Pour Mobile"


def blueprint(count, radius):
    return {"type": "FluidBlueprint", "particleCount": count, "particleRadius": radius,
            "restDensity": 1000, "viscosity": 0.05, "lifespan": 0}


def templates():
    # The meter waits left of the level's far end, out of the following view's sight.
    return {GOAL_TEMPLATE: wide_goal(goal_glass(), -GOAL[0] - 40.0),
            POUR: blueprint(340, 0.06), PHONE_POUR: blueprint(330, 0.07)}


def splash_guard():
    """A board on the glass's far rim: water running fast off the last slope hits it and drops
    in."""
    return box_wall("Splash Guard", (GOAL[0] + 1.1, GOAL[1] + 3.5), (0.2, 2.0),
                    "Materials/Water/TankRim")


def scene():
    s = level(NAME, 3, [(RIGHT_HILL, False), (LEFT_HILL, True)], goal_x=GOAL[0], goal_y=GOAL[1],
              spouts=[spout("Spout", (-14.6, 12.9), -60, POUR, speed=3.0,
                            width=0.9, phone=PHONE_POUR)],
              immovable=IMMOVABLE, props=[splash_guard()], play=(-18.7, 8.0), follow=FOLLOW,
              follow_width=PHONE_WIDTH)
    for o in s["objects"]:
        if o.get("template") == "Prefabs/Goal/Glass":
            o["template"] = GOAL_TEMPLATE
        if o["name"] == "TouchControl":
            # The points are taken by their handles alone: a pointer wandering about the middle
            # of the screen would otherwise catch the joint and, yanked down and up, fling the
            # pool over the crest.
            o["components"][0]["pointSelection"] = "splineIcon"
    return s


def solution(camera):
    """Lift the joint once the valley has caught the water; lower the crest once the view has
    followed the water to it (the events are the actions of level17_actions.txt played by
    rivulet-solve --play, which presses where the moving view shows each point)."""
    return recorded("tools/levels/level17_solution.txt")


def phone_solution(camera):
    return recorded("tools/levels/level17_phone_solution.txt")
