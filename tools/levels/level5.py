"""Two bubbles. A spout fills a basin whose right lip is too high for the water to get over. A
bubble above the basin holds most of the water the glass needs: tap it. Then pull the lip down:
the basin empties down the slope, and the water bursts a second bubble lying in its way, which
lets out its own water on the way to the glass. A full glass needs all three, and the tapped
bubble most of all: without it the glass gets a trickle (so grabbing the lip by chance and
dragging it about earns nothing), and tapping it without lowering the lip only overfills the
basin, which spills away to the left."""
from level_input import drag, tap
from level_parts import level, phone_tuning, pour_blueprints, spout
from scene_parts import mesh

NAME = "Level5"
SCORE = 4
# What the solution scores on an upright phone with the phone set-up.
PHONE_SCORE = 4

GOAL_X = 6.4
# The ground, right (over the glass) to left: a slope down to the glass, the lip, the basin's
# floor, its left rim (lower than the lip, so a full basin spills away to the left) and the end.
GROUND = [(5.3, 3.0), (3.0, 4.0), (1.0, 6.6), (-1.5, 5.4), (-3.8, 6.4), (-5.6, 5.1)]
LIP = GROUND[2]
LIP_LOWERED = (1.0, 4.7)
# Only the lip moves: the ground end over the glass, the point before it, the basin's floor, its
# left rim and the far left end stay put.
IMMOVABLE = [0, 1, 3, 4, 5]

TAP_BUBBLE = (-1.2, 8.0, 0.0)
TAP_BUBBLE_RADIUS = 0.8
BURST_BUBBLE = (4.1, 4.2, 0.0)
BURST_BUBBLE_RADIUS = 0.55

# This level's water: the spout and the burst bubble hold a little each (together short of the
# glass's first step), the tapped bubble the most.
TRICKLE = "Settings/Blueprints/Level5 Trickle"
BUBBLE_WATER = "Settings/Blueprints/Level5 Bubble"
# The burst bubble is tinted pink, so it does not read as one more bubble to tap.
BURST_MATERIAL = "Materials/Water/Burst Bubble"


def templates():
    return {**pour_blueprints(TRICKLE, 16, 12), **pour_blueprints(BUBBLE_WATER, 300, 220),
            BURST_MATERIAL: {"type": "Material", "shader": "Standard", "renderQueue": 3000,
                             "properties": {"_Color": [1.0, 0.72, 0.82, 0.45],
                                            "_Glossiness": 0.95}}}


def nozzle(blueprint_path, speed, width, seed):
    """Off until its bubble pops; pours straight down."""
    return {"name": "Nozzle", "rotation": [0, 0, -90], "components": [
        {"type": "FluidEmitter", "blueprint": blueprint_path, "speed": speed, "width": width,
         "emitting": False, "seed": seed},
        phone_tuning(blueprint_path, speed, 0.0),
        {"type": "Emitter"}]}


def tap_bubble():
    """The bubble the player taps: it rocks while it waits."""
    d = 2 * TAP_BUBBLE_RADIUS
    return {"name": "Tap Bubble", "tag": "Bubble", "position": list(TAP_BUBBLE),
            "scale": [d, d, d], "components": [
                {"type": "MeshRenderer", "shape": "Sphere", "material": "Materials/Water/Bubble"},
                {"type": "SphereCollider", "radius": 0.5},
                {"type": "FluidCollider"},
                {"type": "Bubble", "scale": [1.5 * d, 1.5 * d, 1.5 * d], "duration": 0.3}],
            "children": [
                mesh("Water Inside", "Sphere", "Materials/Water/BubbleWater", (0, 0, 0),
                     (0.66, 0.55, 0.66),
                     extra=[{"type": "BubbleWater", "duration": 1.2, "swayAngle": 20}]),
                nozzle(BUBBLE_WATER, 2.5, 0.4, 7)]}


def burst_bubble():
    """The bubble the water bursts: the sphere (tagged, met by the water) is a child of the
    bubble, which grows and goes when it pops. Taps do not reach it: only water opens it."""
    d = 2 * BURST_BUBBLE_RADIUS
    return {"name": "Burst Bubble", "position": list(BURST_BUBBLE), "scale": [d, d, d],
            "children": [
                mesh("Sphere", "Sphere", BURST_MATERIAL, (0, 0, 0), tag="Bubble",
                     extra=[{"type": "SphereCollider", "radius": 0.5},
                            {"type": "FluidCollider"},
                            {"type": "BubbleSphere", "scale": [1.6 * d, 1.6 * d, 1.6 * d],
                             "duration": 0.25, "raycastRange": 0.0}]),
                mesh("Water Inside", "Sphere", "Materials/Water/BubbleWater", (0, -0.08, 0),
                     (0.7, 0.5, 0.7),
                     extra=[{"type": "BubbleWater", "duration": 0.9, "swayAngle": 15}]),
                nozzle(TRICKLE, 2.0, 0.4, 11)]}


def component(obj, kind):
    return next(c for c in obj["components"] if c["type"] == kind)


def scene():
    # The spout and the bubbles pour into the level's water from outside its hierarchy, so the
    # phone set-up (which turns every emitter below the water into a fast jet) leaves them as
    # they are: a jet would carry the spout's water over the lip by itself.
    pour = {"name": "Pour", "children": [
        spout("Spout", (-4.1, 8.6), -45, TRICKLE, speed=2.0, width=0.4), tap_bubble(),
        burst_bubble()]}
    s = level(NAME, 2, [(GROUND, False)], goal_x=GOAL_X, spouts=[], props=[pour],
              immovable=IMMOVABLE, play=(0.9, 4.5), follow={"distanceBeforeMove": 12.0})
    water = next(o for o in s["objects"] if o["name"] == "Water")
    # Water that meets the burst bubble pops it.
    component(water, "WaterCollision")["enableBubbleCollision"] = True
    return s


def solution(camera):
    """Tap the bubble, then pull the lip down while its water falls into the basin."""
    return (tap(camera, 120, TAP_BUBBLE[:2], TAP_BUBBLE[2])
            + drag(camera, 140, LIP, LIP_LOWERED))
