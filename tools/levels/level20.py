"""The last pour: two hills joined in a valley, a drain standing in the valley's bottom, and the
water the glass needs held in a bubble over the left hill's slope. A thin trickle from the spout
shows where water goes as the level stands: down the slope into the valley and away down the drain.
Lift the joint (the valley's bottom, one handle for both hills) over the drain, and the ground
falls from the left hill's pinned crest over the right hill's pinned crest and down to the glass,
which wears the four rings; then tap the bubble and its water runs that way. The joint has a band
to go to, from just over the drain's grate to about the left hill's crest: lifted above that crest,
the ground under the bubble tips the other way and the water runs back over the crest and off the
left hill's far end; left at the bottom, the drain takes it all (and the bubble pours out again
what the drain takes, so a joint lifted late still gets the water). The two moves are of two kinds,
a drag and a tap, and neither scores alone: a gesture that drags the joint (to any height) leaves
the water in the bubble, and tapping the bubble, or everything in sight, while the joint is down
pours it into the drain (a drain lower or narrower than the valley's bottom let a quick pour pile
up and spill over the right hill's crest). The joint is taken by its handle alone, so a pointer
waved about the screen does not catch it."""
from level_input import drag, tap
from level_parts import bubble_sphere, drain_post, level, pour_blueprints, spout
from scene_parts import box_wall

NAME = "Level20"
SCORE = 4
# What the solution scores on an upright phone with the phone set-up.
PHONE_SCORE = 4

GOAL = (8.2, -0.6)
# The right hill, x decreasing: the end over the glass's rim, a knee, the crest, and the joint
# at the valley's bottom, where the left hill begins.
RIM = (GOAL[0] - 1.0, GOAL[1] + 3.1)
KNEE = (4.6, 3.7)
RIGHT_CREST = (1.6, 5.6)
JOINT = (-0.6, 2.2)
RIGHT_HILL = [RIM, KNEE, RIGHT_CREST, JOINT]
# The left hill, from the joint up to its crest and down to its far end.
LEFT_CREST = (-3.2, 8.0)
LEFT_END = (-6.2, 5.2)
LEFT_HILL = [JOINT, LEFT_CREST, LEFT_END]
# Global point indices (the right hill first): everything but the joint (3; the left hill's copy
# of it, 4, follows it, so only that one carries a handle).
IMMOVABLE = [0, 1, 2, 4, 5, 6]
# Where the solution takes the joint: level with the right hill's crest, the middle of its band.
JOINT_LIFTED = (JOINT[0], 5.6)

# The drain: a post standing under the valley, its grate filling the valley's bottom (a drain
# narrower or lower than that lets a quick pour pile up and spill over the right hill's crest),
# which the lifted joint covers.
DRAIN_TOP = JOINT[1] + 1.3
DRAIN_WIDTH = 1.2
GRATE = 1.3

# The bubble over the left hill's slope, between its crest and the joint.
BUBBLE = (-2.3, 10.2)
BUBBLE_RADIUS = 0.75

# The water: a trickle from the spout, and the bubble's, which fills the glass with some to
# spare after what the slopes keep.
TRICKLE = "Settings/Blueprints/Level20 Trickle"
BUBBLE_WATER = "Settings/Blueprints/Level20 Bubble"
RINGS_TEMPLATE = "Prefabs/Goal/Rings"

DRAG_FRAME = 110
TAP_FRAME = 200


def templates():
    return {**pour_blueprints(TRICKLE, 40, 30), **pour_blueprints(BUBBLE_WATER, 400, 300)}


def drain():
    return drain_post(JOINT[0], -1.8, DRAIN_TOP, DRAIN_WIDTH, GRATE)


def backboard():
    """A board standing beyond the glass, clear of its rings: water running fast off the last
    slope hits it and drops in."""
    return box_wall("Backboard", (GOAL[0] + 1.75, GOAL[1] + 2.3), (0.25, 6.6),
                    "Materials/Water/TankRim")


def scene():
    s = level(NAME, 0, [(RIGHT_HILL, False), (LEFT_HILL, True)], goal_x=GOAL[0], goal_y=GOAL[1],
              spouts=[spout("Spout", (-5.0, 11.0), -15, TRICKLE, speed=3.0, width=0.3),
                      bubble_sphere("Bubble", BUBBLE, BUBBLE_RADIUS, BUBBLE_WATER, speed=2.0,
                                    width=0.7)],
              props=[drain(), backboard()],
              immovable=IMMOVABLE, follow={"distanceBeforeMove": 12.0})
    for o in s["objects"]:
        if o.get("template") == "Prefabs/Goal/Glass":
            o["template"] = RINGS_TEMPLATE
        if o["name"] == "TouchControl":
            # The joint is taken by its handle alone: a pointer waved about the screen would
            # otherwise catch it.
            o["components"][0]["pointSelection"] = "splineIcon"
    return s


def solution(camera):
    """The joint into its band first, then the bubble (the play view is live from about frame
    100)."""
    return (drag(camera, DRAG_FRAME, JOINT, JOINT_LIFTED)
            + tap(camera, TAP_FRAME, BUBBLE))
