"""The short ground: a curtain hangs over the ground as the level opens and slides away to the
left once the play view is live, showing a ground that stops short of the glass. Two red drums
sit on the ground's two ends, so where it stops reads at a glance. A bubble above the far end
holds the water (a thin spout only trickles). The player taps the bubble and pulls the near
end, drum and all, out to the glass's wall: the water then runs off the end into it. Left where it
is, the end pours the water into a trough short of the glass; tapping the bubble alone wastes
its water there; dragging alone leads only the trickle."""
from level_input import drag, tap
from level_parts import level, pour_blueprints, spout
from scene_parts import box_wall, bubble, mesh

NAME = "Level15"
SCORE = 4
# What the solution scores on an upright phone with the phone set-up.
PHONE_SCORE = 4

GOAL_X = 7.6
# The ground (x decreasing): its near end, well short of the glass, a gentle slope, and the
# far end under the bubble.
NEAR_END = (3.4, 3.0)
NEAR_END_PULLED = (6.6, 3.0)
GROUND = [NEAR_END, (1.0, 3.2), (-2.0, 3.7), (-4.8, 4.7)]
IMMOVABLE = [3]
# A drag may take the near end out to the glass: it stops above the glass's near wall, so the
# ground cannot reach into the glass and shove its float up.
GOAL_OFFSET = -1.0

BUBBLE = (-2.0, 7.2)
BUBBLE_RADIUS = 0.8
BUBBLE_WATER = "Settings/Blueprints/Level15 Bubble"
TRICKLE = "Settings/Blueprints/Level15 Trickle"
DRUM = "Materials/Props/Level15 Drum"
CURTAIN = "Materials/Props/Level15 Curtain"

TAP_FRAME = 320
DRAG_FRAME = 250


def templates():
    return {**pour_blueprints(BUBBLE_WATER, 440, 322), **pour_blueprints(TRICKLE, 50, 37),
            DRUM: {"type": "Material", "shader": "Standard",
                   "properties": {"_Color": [0.9, 0.25, 0.22, 1], "_Glossiness": 0.5}},
            CURTAIN: {"type": "Material", "shader": "Standard",
                      "properties": {"_Color": [0.62, 0.2, 0.3, 1], "_Glossiness": 0.15}}}


def curtain():
    """A curtain over the ground that slides off to the left, 2.5 s after the level opens."""
    return {"name": "Curtain", "position": [0, 0, 0], "components": [
        {"type": "GroundMaskMove", "time": 2.5, "xPos": -14.0}], "children": [
        mesh("Cloth", "Box", CURTAIN, (-0.6, 3.6, -1.6), (9.6, 4.8, 0.1))]}


def trough():
    """Where the water lands when the end is left short: a trough on the floor below it."""
    rim = "Materials/Water/TankRim"
    return {"name": "Trough", "children": [
        box_wall("Floor", (4.5, -0.1), (3.8, 0.2), rim),
        box_wall("Left Wall", (2.7, 0.5), (0.2, 1.4), rim),
        box_wall("Right Wall", (6.35, 0.5), (0.2, 1.4), rim)]}


def scene():
    held = bubble("Bubble", (BUBBLE[0], BUBBLE[1], 0), BUBBLE_RADIUS, BUBBLE_WATER,
                  "Materials/Water/Bubble", "Materials/Water/BubbleWater", speed=2.5, width=0.5)
    s = level(NAME, 2, [(GROUND, False)], goal_x=GOAL_X,
              spouts=[held, spout("Spout", (-3.6, 6.2), -80, TRICKLE, speed=1.5, width=0.3)],
              props=[curtain(), trough()], immovable=IMMOVABLE, follow={"distanceBeforeMove": 12.0},
              # Sky kept above the bubble: the screen's middle stands clear of the near end, so
              # a press held there grabs nothing.
              frame=[(-5.0, 10.0)])
    touch = next(o for o in s["objects"] if o["name"] == "TouchControl")
    touch["components"][0]["goalOffset"] = GOAL_OFFSET
    touch["components"][0]["distanceBeforeControl"] = 2.0
    # The drums on the ground's ends: the first two children of the spline, placed on its first
    # and last points every frame.
    spline = next(o for o in s["objects"] if o["name"] == "Ground")["children"][0]
    spline["components"].append({"type": "EndCylinders"})
    spline["children"] = [
        mesh("Near Drum", "Cylinder", DRUM, (0, 0, 0), (0.7, 0.6, 0.7), rotation=(90, 0, 0)),
        mesh("Far Drum", "Cylinder", DRUM, (0, 0, 0), (0.7, 0.6, 0.7), rotation=(90, 0, 0)),
    ] + spline["children"]
    return s


def solution(camera):
    """Pull the near end out over the glass, then tap the bubble."""
    return drag(camera, DRAG_FRAME, NEAR_END, NEAR_END_PULLED) + tap(camera, TAP_FRAME, BUBBLE)
