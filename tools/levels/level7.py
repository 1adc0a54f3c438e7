"""Over the gap: the slope ends above a pit, and the glass waits on a ledge across it. The end
of the slope droops, so the water tips off it into the pit, where a drain takes it away; lift the
end into a level lip and the water flies across into the glass (an awning over the glass turns
back what flies too far). Four rings hang round the glass at its steps and light up, each with
its word, as the water climbs past them. Only the lip moves, and it is taken by its handle: a
press must land on it (or a thumb's width beside it), not merely near it, so a scribble, a sweep
or a pointer held and waved about the middle of the screen takes nothing (waving the lip up and
down flung enough water over the pit to light two rings), and every point dragged to one height
leaves the lip too high (the water pools behind it) or drooping."""
import copy

from level_input import drag
from level_parts import (BLUEPRINTS, GLASS_HEIGHT, GLASS_WIDTH, STEP_HEIGHTS, goal_glass,
                         TEXT_OUTLINE, goal_text, level, spout)
from scene_parts import box_wall, mesh

NAME = "Level7"
SCORE = 4
# What the solution scores on an upright phone with the phone set-up.
PHONE_SCORE = 4

GOAL = (5.0, -0.6)
# The end of the slope, drooping below the glass's mouth, and where the solution lifts it: just
# under the point before it, so the slope runs level into the jump with no dip to pool in.
LIP = (2.2, 0.6)
LIFTED_LIP = (2.2, 2.9)

# Only the lip moves: the slope behind it is set in the hillside.
IMMOVABLE = [1, 2, 3, 4]

RINGS_TEMPLATE = "Prefabs/Goal/Rings"
RING_MATERIAL = "Materials/Goal/Ring"
# Each ring's word (led by the tag of how its letters move) and colour, lowest first; a filled
# ring takes the colour of its word.
RING_WORDS = [
    ("<bounce>Good", [0.16, 0.78, 0.66, 1]),
    ("<wave>Great!", [0.25, 0.6, 1.0, 1]),
    ("<swing>Super!", [0.72, 0.4, 0.95, 1]),
    ("<wiggle>Perfect!", [1.0, 0.36, 0.5, 1]),
]
# A ring is a hoop round the glass, clear of its walls and its face.
RING_SCALE = (2.8, 0.9, 1.9)
# Tipped toward the camera, which looks at them almost edge-on.
RING_TILT = (-10, 0, 0)


def ring_material(index):
    return "Materials/Goal/Ring Filled %d" % index


def ring(index, height):
    """Ring `index` round the glass at the height of its step: when the float reaches that
    height the ring fills (its own trigger, the size of the glass's step trigger)."""
    sx, sy, sz = RING_SCALE
    reach = {"name": "Reach", "components": [
        {"type": "BoxCollider", "isTrigger": True, "size": [GLASS_WIDTH / sx, 0.1 / sy, 1 / sz]},
        {"type": "GoalTrigger", "index": index, "endTrigger": "Goal"}]}
    return mesh("Ring %d" % index, "Torus", RING_MATERIAL, (0, height, 0), RING_SCALE, RING_TILT,
                extra=[{"type": "GoalRing", "index": index, "material": ring_material(index),
                        "punchForce": [0.5, 0.5, 0.5], "duration": 0.45}],
                children=[reach])


def goal_rings():
    """The goal glass with rings: the stock glass (its steps still count the score and its face
    still changes), four rings round it that speak for the steps, and its own first message."""
    goal = copy.deepcopy(goal_glass())
    by_name = {c["name"]: c for c in goal["children"]}
    # The rings say the words of the steps, so the glass no longer asks the goal texts for them.
    for c in by_name["Glass"]["components"]:
        if c["type"] == "GlassFaces":
            del c["textController"]
    texts = by_name["Texts"]["components"][0]["texts"]
    texts[0] = "Prefabs/Goal/Rings Text 0"
    word = {"name": "Ring Word", "position": [0, GLASS_HEIGHT + 1.0, -1.5], "components": [
        dict({"type": "WorldText", "text": "", "color": [1, 1, 1, 0], "size": 0.8, "order": 6},
             **TEXT_OUTLINE),
        {"type": "GoalPopup", "texts": [w for w, _ in RING_WORDS],
         "colors": [c for _, c in RING_WORDS], "duration": 0.35, "ease": "OutBack",
         "timeBeforeHide": 1.1, "hideDuration": 0.25, "hideEase": "InBack"}]}
    goal["children"].append({"name": "Rings", "children": [
        ring(i, h) for i, h in enumerate(STEP_HEIGHTS)] + [word]})
    return goal


def rings_text():
    text = goal_text(0)
    text["name"] = "Rings Text 0"
    text["components"][0]["text"] = "Light the rings!"
    return text


def templates():
    materials = {RING_MATERIAL: {"type": "Material", "shader": "Standard", "renderQueue": 3000,
                                 "properties": {"_Color": [1, 1, 1, 0.45], "_Glossiness": 0.8}}}
    for i, (_, colour) in enumerate(RING_WORDS):
        glow = [c * 0.35 for c in colour[:3]] + [1]
        materials[ring_material(i)] = {
            "type": "Material", "shader": "Standard",
            "properties": {"_Color": colour, "_EmissionColor": glow, "_Glossiness": 0.7}}
    return dict(materials, **{RINGS_TEMPLATE: goal_rings(),
                              "Prefabs/Goal/Rings Text 0": rings_text()})


def scene():
    s = level(NAME, 4, [([LIP, (0.4, 3.0), (-1.8, 4.2), (-4.0, 5.4), (-5.6, 7.2)], False)],
              goal_x=GOAL[0], goal_y=GOAL[1],
              spouts=[spout("Spout", (-3.4, 6.8), -90, BLUEPRINTS["Medium"], speed=2.5)],
              props=[
                  # The ledge the glass stands on, and the pit in front of it with its drain.
                  box_wall("Ledge", (5.7, -2.1), (3.6, 3.0), "Materials/Ground/Grass"),
                  box_wall("Pit Floor", (2.8, -3.0), (2.6, 0.8), "Materials/Ground/Dirt"),
                  box_wall("Awning", (GOAL[0] + 0.2, GOAL[1] + 4.2), (2.8, 0.2),
                           "Materials/Props/Brass"),
                  box_wall("Drain", (2.8, -2.5), (2.4, 0.2), "Materials/Water/Drain",
                           tag="WaterDestroy", trigger=True),
              ],
              immovable=IMMOVABLE, play=(0.8, 2.5), follow={"distanceBeforeMove": 12.0})
    for o in s["objects"]:
        if o.get("template") == "Prefabs/Goal/Glass":
            o["template"] = RINGS_TEMPLATE
        if o["name"] == "TouchControl":
            # Dragged points keep this far short of the goal: the stock -4 would pull the lip back
            # from the pit's edge, 2.8 short of the glass.
            o["components"][0]["goalOffset"] = -2.5
            # The lip is taken by its handle alone: a press beside it takes nothing.
            o["components"][0]["pointSelection"] = "splineIcon"
    return s


def solution(camera):
    """Pointer events that solve the level (the play view is live from about frame 100)."""
    return drag(camera, 110, LIP, LIFTED_LIP)
