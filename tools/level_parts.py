"""The goal of a level, described once: the glass with its face, walls, trigger steps and float,
the end-of-level meter with its arrow, marks and bucket, and the confetti. Written out as the
template "Prefabs/Goal/Glass" by tools/make_scenes.py; levels place copies of it."""

import math

from scene_parts import box_wall, bubble, mesh, tank

# Inside of the glass (world units) and its wall thickness.
GLASS_WIDTH = 1.6
GLASS_HEIGHT = 2.6
WALL = 0.2
# Heights of the four trigger steps above the glass's floor.
STEP_HEIGHTS = (0.85, 1.3, 1.75, 2.2)
# Height of the float's rest above the floor.
FLOAT_REST = 0.2
# The arrow climbs 2 plus 2.75 per point of score; the marks sit where each score leaves it.
ARROW_START = 0.6
MARKS = [ARROW_START + 2 + 2.75 * s for s in range(5)]


def solid(name, center, size):
    """An unseen box that both the rigid world and the water meet (the glass's walls)."""
    return {"name": name, "position": [center[0], center[1], 0], "components": [
        {"type": "BoxCollider", "size": [size[0], size[1], 1.0]}, {"type": "FluidCollider"}]}


def confetti(name, position, angle):
    return {"name": name, "position": list(position), "rotation": [0, 0, angle], "components": [{
        "type": "ParticleEffect", "count": 90, "speedMin": 5, "speedMax": 9, "spreadDegrees": 35,
        "gravity": 9, "drag": 0.6, "lifetime": 2.6, "fadeTime": 0.8, "size": 0.16,
        "spinDegrees": 540, "seed": 3 if angle > 0 else 5,
        "colors": [[1, 0.3, 0.35, 1], [1, 0.8, 0.2, 1], [0.3, 0.8, 0.4, 1], [0.3, 0.6, 1, 1],
                   [0.85, 0.4, 0.95, 1]]}]}


# What the goal says at the start and at each step the water climbs, and how it moves.
GOAL_TEXTS = [
    ("Fill the glass!", "Wave", [1, 1, 1, 1]),
    ("Good", "Bounce", [1, 0.95, 0.6, 1]),
    ("Great!", "Swing", [1, 0.85, 0.35, 1]),
    ("Super!", "Wiggle", [1, 0.6, 0.3, 1]),
    ("Perfect!", "Rainbow", [1, 1, 1, 1]),
]


# Words over the level wear a dark outline, so that they read over sky, ground and water alike,
# and never shrink below 18 points on screen however far back a phone's view stands.
TEXT_OUTLINE = {"outlineColor": [0.03, 0.05, 0.12, 1], "outlineWidth": 0.1, "minScreenHeight": 18}


def goal_text(level):
    """A message of the goal: pops up, rises a little, then shrinks and fades."""
    text, effect, colour = GOAL_TEXTS[level]
    stay = 2.6 if level == 0 else 1.6
    return {"name": "Goal Text %d" % level, "components": [
        dict({"type": "WorldText", "text": text, "color": colour, "size": 0.75, "order": 5},
             **TEXT_OUTLINE),
        {"type": "GoalPopupText", "effect": effect,
         "scaleUp": {"delay": 0, "duration": 0.4, "ease": "OutBack"},
         "moveUpOnShow": True, "moveUpTarget": 1.2,
         "moveUp": {"delay": 0.1, "duration": stay, "ease": "OutQuad"},
         "scaleDown": {"delay": stay + 0.2, "duration": 0.3, "ease": "InBack"},
         "fadeOut": {"delay": stay, "duration": 0.5, "ease": "Linear"}}]}


def goal_glass():
    """The goal as a template: its root stands on the ground at the glass's bottom centre."""
    half = GLASS_WIDTH / 2
    steps = []
    for i, h in enumerate(STEP_HEIGHTS):
        steps.append({"name": "Step %d" % i, "position": [0, h, 0], "components": [
            {"type": "BoxCollider", "isTrigger": True, "size": [GLASS_WIDTH, 0.1, 1]},
            {"type": "GoalTrigger", "index": i, "glassFaces": "Glass", "endTrigger": "Goal"}]})
    marks = [mesh("Mark %d" % s, "Box", "Materials/Goal/Mark", (0, y, -0.15), (1.1, 0.12, 0.12),
                  extra=[{"type": "BoxCollider", "size": [1, 1, 4]}])
             for s, y in enumerate(MARKS)]
    glass_faces = {"type": "GlassFaces", "punchForce": [0.25, 0.25, 0.25], "duration": 0.35,
                   "faces": ["Textures/Goal/Face %d" % i for i in range(1, 5)],
                   "textController": "Texts"}
    return {"name": "Goal Root", "components": [{
        "type": "GoalScore", "settings": "Settings/GameSettings", "bucket": "Meter/Bucket",
        "meter": "Meter", "triggers": "Triggers", "confetti0": "Confetti Left",
        "confetti1": "Confetti Right"}, {"type": "LostPour"}], "children": [
        # The glass's own renderer shows its face; the see-through body is its child, so a punch
        # of the glass shakes both.
        {"name": "Glass", "position": [0, GLASS_HEIGHT * 0.55, -0.62], "scale": [1.25, 1.25, 1],
         "components": [{"type": "MeshRenderer", "shape": "Quad", "material": "Materials/Goal/Face"},
                        glass_faces],
         "children": [mesh("Body", "Glass", "Materials/Goal/Glass",
                           (0, -GLASS_HEIGHT * 0.05 / 1.25, 0.62), (
                               (GLASS_WIDTH + 2 * WALL) / 1.25, GLASS_HEIGHT / 1.25, 1.2))]},
        solid("Floor", (0, -WALL / 2), (GLASS_WIDTH + 2 * WALL, WALL)),
        # The walls reach down past the floor's top: water resting on the floor slides along
        # it, and a seam between the two at that height would let it out.
        solid("Left Wall", (-half - WALL / 2, (GLASS_HEIGHT - WALL) / 2), (WALL, GLASS_HEIGHT + WALL)),
        solid("Right Wall", (half + WALL / 2, (GLASS_HEIGHT - WALL) / 2), (WALL, GLASS_HEIGHT + WALL)),
        # Across the glass's mouth: water pouring in touches it, and every touch holds the end
        # of the level off; water resting in the glass does not, nor water left lying on the
        # walls' tops or on ground that ends beside the glass (it keeps clear of the walls by
        # more than the water's contact reach).
        {"name": "Goal", "tag": "Goal", "position": [0, GLASS_HEIGHT + 0.3, 0], "components": [
            {"type": "BoxCollider", "isTrigger": True, "size": [GLASS_WIDTH - 0.3, 0.4, 1]},
            {"type": "FluidCollider"}, {"type": "GoalEndTrigger", "timeBeforeEnd": 3.0}]},
        {"name": "Triggers", "children": steps},
        # The float the water lifts through the steps: light, and free to move only up and down
        # (water pouring in would otherwise knock it into a corner, where it stays). It waits on
        # a rest that only the rigid world sees: lying on the floor it would seal it and the
        # water could not get under it to lift it.
        {"name": "Float Rest", "position": [0, FLOAT_REST / 2, 0], "components": [
            {"type": "BoxCollider", "size": [0.3, FLOAT_REST, 1.0]}]},
        mesh("Float", "Sphere", "Materials/Goal/Float", (0, FLOAT_REST + 0.26, 0), (0.5, 0.5, 0.5),
             tag="ScoreCheck", extra=[
                 {"type": "SphereCollider", "radius": 0.5}, {"type": "FluidCollider"},
                 {"type": "Rigidbody", "mass": 3.0, "positionAxes": [0, 1, 0],
                  "rotationAxes": [0, 0, 1]}]),
        # The meter waits off to the left and slides in once the ground has gone.
        {"name": "Meter", "position": [-24, 0, 0.3], "children": [
            mesh("Arrow", "Box", "Materials/Goal/Arrow", (0, ARROW_START, -0.3), (1.6, 0.25, 0.25),
                 extra=[{"type": "BoxCollider", "isTrigger": True, "size": [1, 1, 1]},
                        {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
                        # The marks bulge sideways only: a punch that also changed their height
                        # or depth would let the passing arrow slip out of a mark and in again,
                        # and each entry restarts the punch from the bigger scale, so a mark
                        # could swell over the whole meter.
                        {"type": "ArrowCollision", "punchForce": [0.6, 0, 0], "duration": 0.4}]),
            mesh("Board", "Box", "Materials/Goal/Board", (0, 7.6, 0.1), (1.4, 15.2, 0.2)),
            {"name": "Marks", "children": marks},
            mesh("Bucket", "Cylinder", "Materials/Goal/Bucket", (2.2, 12.5, 0), (1.2, 1.2, 1.2)),
        ]},
        # Where the goal's messages appear: above the glass, in front of everything.
        {"name": "Texts", "position": [0, GLASS_HEIGHT + 1.0, -1.5], "components": [
            {"type": "GoalTextController",
             "texts": ["Prefabs/Goal/Text %d" % i for i in range(len(GOAL_TEXTS))]}]},
        confetti("Confetti Left", (-half - 0.5, GLASS_HEIGHT + 0.3, -0.5), 30),
        confetti("Confetti Right", (half + 0.5, GLASS_HEIGHT + 0.3, -0.5), -30),
    ]}


def wide_goal(goal, meter_x):
    """A copy of the goal template `goal` (as goal_glass() builds it) whose meter waits at
    `meter_x` beside the glass before it slides in: a level wider than a screen, whose view
    follows the water past the meter's usual place, keeps it out of sight that way."""
    import copy
    goal = copy.deepcopy(goal)
    for child in goal["children"]:
        if child["name"] == "Meter":
            child["position"][0] = meter_x
    return goal


# ---- Level skeleton -------------------------------------------------------------------------

BLUEPRINTS = {size: "Settings/Blueprints/Pour %s" % size for size in ("Small", "Medium", "Large")}
MOBILE_BLUEPRINTS = {size: "Settings/Blueprints/Pour %s Mobile" % size
                     for size in ("Small", "Medium", "Large")}


def phone_blueprint(blueprint):
    """The phone's counterpart of a blueprint: fewer, larger particles holding the same water."""
    return blueprint + " Mobile"


def fluid_blueprint(count, radius=0.06):
    """A level's water: `count` particles of `radius`, at the game's usual density and
    viscosity, with no set lifespan."""
    return {"type": "FluidBlueprint", "particleCount": count, "particleRadius": radius,
            "restDensity": 1000, "viscosity": 0.05, "lifespan": 0}


def pour_blueprints(blueprint, count, phone_count):
    """The water `blueprint` and its phone counterpart: `count` particles of 0.06 on desktop,
    `phone_count` of 0.07 on phones (about the same amount of water)."""
    return {blueprint: fluid_blueprint(count, 0.06),
            phone_blueprint(blueprint): fluid_blueprint(phone_count, 0.07)}


def phone_tuning(blueprint, speed, spread):
    """How an emitter pours on phones: its phone blueprint at the speed and spread it pours
    with on desktop (phones carry fewer particles, not a different pour)."""
    return {"type": "EmitterPhoneTuning", "blueprint": phone_blueprint(blueprint),
            "speed": speed, "randomVelocity": spread}


def spout(name, position, angle, blueprint, speed=3.0, width=0.5, seed=1, emitting=True,
          phone=None):
    """A brass pipe that pours water of `blueprint` along its x axis turned `angle` degrees; on
    phones the `phone` blueprint (by default the lighter counterpart of `blueprint`)."""
    position = list(position) + [0] * (3 - len(position))
    return {"name": name, "position": position, "rotation": [0, 0, angle], "components": [
        {"type": "FluidEmitter", "blueprint": blueprint, "speed": speed, "width": width,
         "randomVelocity": 0.05, "seed": seed, "emitting": emitting},
        dict(phone_tuning(blueprint, speed, 0.05), **({"blueprint": phone} if phone else {})),
        {"type": "Emitter"}], "children": [
        mesh("Pipe", "Cylinder", "Materials/Props/Brass", (-0.55, 0, 0), (0.8, 1.2, 0.8),
             rotation=(0, 0, 90))]}


def water(children=()):
    """The level's water: the solver with its contact handler, the fixed-step updater with the
    phone set-up (which gives every emitter of the level its own phone tuning), the water's look,
    and the emitters below it (bubbles)."""
    return {"name": "Water", "components": [
        {"type": "FluidSolver"},
        {"type": "WaterCollision"},
        {"type": "FluidUpdater", "substeps": 4},
        {"type": "BlueprintMobileBuild", "settings": "Settings/GameSettings"},
        {"type": "FluidRenderer", "color": [0.12, 0.52, 0.98, 1], "edgeColor": [0.72, 0.93, 1.0, 1],
         "opacity": 0.88, "splatRadius": 3.4, "threshold": 0.45, "edgeWidth": 0.25}],
        "children": list(children)}


CAMERA_DISTANCE = 17.0
PHONE_CAMERA_DISTANCE = 33.0


# Room kept around what a view frames (world units), the share of the screen it spans along the
# axis that binds, and where the meter stands once it has slid in (its x beside the goal's, from
# the game settings' initialMeterPositionX; its board and the bucket beside it).
FRAME_MARGIN = 1.2
GOAL_FRAME_MARGIN = 1.5
FRAME_FILL = 0.95
# The band at the top of the screen kept clear of the level, for the buttons there.
FRAME_TOP_CLEAR = 0.1
METER_X = -7.0
METER_EXTENT = ((-0.9, -0.4), (3.0, 15.6))


def bounds(points, margin=FRAME_MARGIN):
    """The rectangle (min, max) around world points (x, y), widened by `margin` on every side."""
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return [min(xs) - margin, min(ys) - margin], [max(xs) + margin, max(ys) + margin]


def emitter_points(objects, place=(0.0, 0.0, 0.0, 1.0, 1.0)):
    """World x, y of every emitter among `objects` and their children. `place` is the parent's
    placement in the plane: x, y, turn about z (degrees) and scale in x and y."""
    px, py, turn, sx, sy = place
    c, s = math.cos(math.radians(turn)), math.sin(math.radians(turn))
    points = []
    for o in objects:
        lx, ly = o.get("position", [0, 0])[:2]
        x, y = px + c * lx * sx - s * ly * sy, py + s * lx * sx + c * ly * sy
        scale = o.get("scale", [1, 1, 1])
        here = (x, y, turn + o.get("rotation", [0, 0, 0])[2], sx * scale[0], sy * scale[1])
        if any(k.get("type") == "FluidEmitter" for k in o.get("components", [])):
            points.append((x, y))
        points += emitter_points(o.get("children", []), here)
    return points


def level_frames(ground, goal_x, goal_y, objects, extra=()):
    """What the play, goal and end views frame: the level (its ground, the goal's glass and
    every emitter among `objects`), the goal with the messages above it, and the goal with the
    meter slid in beside it."""
    half = GLASS_WIDTH / 2 + WALL
    glass = [(goal_x - half, goal_y - WALL), (goal_x + half, goal_y + GLASS_HEIGHT)]
    # The goal's messages stand above it, about seven units wide.
    texts = [(goal_x - 3.5, goal_y + GLASS_HEIGHT + 1.6), (goal_x + 3.5, goal_y + GLASS_HEIGHT + 1.6)]
    (lo, hi) = METER_EXTENT
    meter = [(goal_x + METER_X + lo[0], goal_y + lo[1]), (goal_x + METER_X + hi[0], goal_y + hi[1])]
    level_points = list(ground) + glass + texts + emitter_points(objects) + list(extra)
    # The end view comes as the ground slides away: it frames what is left, the glass, its
    # messages and confetti, and the meter beside it.
    return {"play": bounds(level_points), "goal": bounds(glass + texts, GOAL_FRAME_MARGIN),
            "end": bounds(glass + texts + meter)}


def level_cameras(play, goal, end, follow, fov=50, frames=None, follow_width=None):
    """The camera rig: play, goal and end views, then the same three for phones held upright
    (further back, so the level fits the narrow screen). Each play view sits in a rig on the
    water's plane that follows the water, so the dead zone is measured in that plane.
    `follow_width` (world units) makes a level wider than a screen: its play view frames the
    level's height and at least that much of its width, and follows the water along x."""
    def view(name, position, extra=()):
        return {"name": name, "position": list(position),
                "components": [{"type": "VirtualCamera", "fieldOfView": fov}] + list(extra)}

    def play_rig(name, distance):
        return {"name": name + " Rig", "position": [play[0], play[1], 0],
                "components": [dict({"type": "CameraFollow", "solver": "Water"}, **follow)],
                "children": [view(name, (0, 0, -distance))]}

    def back(p, by):
        return (p[0], p[1], p[2] - by)

    framing = {}
    for which, (lo, hi) in (frames or {}).items():
        framing[which + "BoundsMin"] = [round(v, 4) for v in lo]
        framing[which + "BoundsMax"] = [round(v, 4) for v in hi]
    if framing:
        framing["frameFill"] = FRAME_FILL
        framing["frameTopClear"] = FRAME_TOP_CLEAR
    if follow_width is not None:
        framing["playFollow"] = True
        framing["playFollowWidth"] = follow_width
    return {"name": "Cameras", "components": [
        dict({"type": "CameraSwitch", "settings": "Settings/GameSettings",
              "timeBeforeSwitch": 1.0}, **framing)],
        "children": [play_rig("Play Camera", CAMERA_DISTANCE), view("Goal Camera", goal),
                     view("End Camera", end),
                     play_rig("Phone Play Camera", PHONE_CAMERA_DISTANCE),
                     view("Phone Goal Camera", back(goal, 8)), view("Phone End Camera", back(end, 14))]}


def backdrop():
    """The theme's picture behind everything in the level: it covers the screen whatever its
    shape without stretching, and takes no presses (the ground in front of it does)."""
    whole = {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}
    return {"name": "Backdrop", "ui": whole, "components": [
        {"type": "Canvas", "behindScene": True}], "children": [
        {"name": "Picture", "ui": whole, "components": [
            {"type": "Image", "cover": True, "raycastTarget": False}]}]}


# How a level wider than the screen is followed: its play view shows the level's whole height and
# follows the water along x; an upright phone sees at least WIDE_PHONE_WIDTH of its width.
WIDE_PHONE_WIDTH = 24.0
WIDE_FOLLOW = {"distanceBeforeMove": 2.0, "followSpeedX": 1.5, "followSpeedY": 0.0,
               "XPosOffset": 5.0, "YPosOffset": 0.0, "XPosMax": 100.0, "boxSize": [36, 30, 1]}


def level(name, theme, splines, goal_x, spouts, props=(), immovable=(), extra_water=(),
          play=None, follow=None, goal_y=0.0, hint=None, frame=(), follow_width=None):
    """A whole level: camera, backdrop, ground splines, drag handles, touch control, the goal
    glass at (goal_x, goal_y), the water, props, the loader, analytics and theme; `hint`, a
    drag (from, to) in world x, y that the pointer hand shows until the player's first press;
    `frame`, more world points (x, y) the views keep in sight (props that must be seen);
    `follow_width`, for a level wider than a screen: the play view frames the level's height
    and at least this much of its width (world units) and follows the water along x, starting
    at `play`'s x."""
    from scene_parts import camera, ground_spline, spline_icons, touch_control
    ground = []
    for i, (points, joined) in enumerate(splines):
        ground.append(ground_spline("Spline %d" % i, points,
                                    connected_to=("Ground/Spline %d" % (i - 1)) if joined else None))
    xs = [x for points, _ in splines for x, _ in points] + [goal_x]
    mid = (min(xs) + max(xs)) / 2
    play = play or (mid, 3.0)
    play = (play[0], play[1], -CAMERA_DISTANCE)
    follow = follow or {}
    follow = dict({"distanceBeforeMove": 4.0, "followSpeedX": 0.6, "followSpeedY": 0.2,
                   "XPosOffset": 0.0, "YPosOffset": 1.0, "XPosMax": goal_x - 4,
                   "boxSize": [60, 40, 1]}, **follow)
    # The spouts pour into the same water from beside it; each carries its own phone tuning.
    pour = [{"name": "Pour", "children": list(spouts)}] if spouts else []
    return {"name": name, "objects": [
        camera(position=play),
        mesh("Hill", "Sphere", "Materials/Ground/Grass", (mid, -24, 9), (88, 42, 4)),
        {"name": "Ground", "children": ground},
        spline_icons(),
        dict(touch_control(goal="Goal Root", immovable=immovable)),
        {"template": "Prefabs/Goal/Glass", "name": "Goal Root", "position": [goal_x, goal_y, 0]},
        water(extra_water),
    ] + pour + [
        level_cameras(play, (goal_x - 0.5, goal_y + 2.2, -9), (goal_x - 4, goal_y + 7.5, -19),
                      follow, frames=level_frames(
                          [p for points, _ in splines for p in points], goal_x, goal_y,
                          [water(extra_water)] + pour + list(props), frame),
                      follow_width=follow_width),
        {"name": "Level Loader", "components": [{"type": "LevelLoader"}, {"type": "LevelAnalytics"}]},
        backdrop(),
        {"name": "Themes", "components": [{"type": "ThemesHandler", "themes": "Settings/ThemeSettings",
                                           "bgImage": "Backdrop/Picture",
                                           "groundMaterial": "Materials/Ground/Grass",
                                           "groundMesh": "Hill", "index": theme}]},
    ] + list(props) + ([{"name": "Hint", "components": [
        {"type": "DragHint", "from": list(hint[0]), "to": list(hint[1])}]}] if hint else [])}


def bubble_sphere(name, position, radius, blueprint, speed=2.0, width=0.4, seed=7,
                  material="Materials/Water/Bubble", text=None, tappable=True, aim=-90):
    """A bubble of the sphere kind: the tagged sphere (met by taps and by the water) is a child
    of the bubble, which grows and goes when it pops, letting its nozzle's water out. `text`
    (words, effect, colour) pops up above it as it bursts; `tappable` False leaves it to the
    water alone. On phones the nozzle pours the phone counterpart of `blueprint`."""
    d = 2 * radius
    sphere = {"type": "BubbleSphere", "scale": [1.6 * d, 1.6 * d, 1.6 * d], "duration": 0.25}
    if not tappable:
        sphere["raycastRange"] = 0.0
    children = []
    if text:
        words, effect, colour = text
        # Under the sphere, so the pop finds it; it leaves the bubble as it shows. Its scale
        # undoes the sphere's, so the words are as big as the goal's.
        children.append({"name": "Text", "position": [0, 0.75, -0.6 / d],
                         "scale": [1 / d, 1 / d, 1 / d], "components": [
            dict({"type": "WorldText", "text": words, "color": colour, "size": 0.6, "order": 5},
                 **TEXT_OUTLINE),
            # An animation of its own: the goal's messages do not freeze it, nor it them.
            {"type": "GoalPopupText", "effect": effect, "sequenceId": name + " Word",
             "scaleUp": {"delay": 0, "duration": 0.3, "ease": "OutBack"},
             "moveUpOnShow": True, "moveUpTarget": 0.5,
             "moveUp": {"delay": 0.05, "duration": 1.0, "ease": "OutQuad"},
             "scaleDown": {"delay": 1.1, "duration": 0.25, "ease": "InBack"},
             "fadeOut": {"delay": 0.9, "duration": 0.4, "ease": "Linear"}}]})
    return {"name": name, "position": list(position) + [0] * (3 - len(position)),
            "scale": [d, d, d], "children": [
                mesh("Sphere", "Sphere", material, (0, 0, 0), tag="Bubble",
                     extra=[{"type": "SphereCollider", "radius": 0.5},
                            {"type": "FluidCollider"}, sphere], children=children),
                mesh("Water Inside", "Sphere", "Materials/Water/BubbleWater", (0, -0.06, 0),
                     (0.68, 0.52, 0.68),
                     extra=[{"type": "BubbleWater", "duration": 1.1, "swayAngle": 18}]),
                {"name": "Nozzle", "rotation": [0, 0, aim], "components": [
                    {"type": "FluidEmitter", "blueprint": blueprint, "speed": speed,
                     "width": width, "emitting": False, "seed": seed},
                    phone_tuning(blueprint, speed, 0.0), {"type": "Emitter"}]}]}


# ---- Pieces several levels share -------------------------------------------------------------

# The cork's pink, see-through look.
CORK_LOOK = {"type": "Material", "shader": "Standard", "renderQueue": 3000,
             "properties": {"_Color": [1.0, 0.62, 0.78, 0.6], "_Glossiness": 0.95}}


def cork_material():
    """The material of a cork (a fresh copy, so a level may change its own)."""
    import copy
    return copy.deepcopy(CORK_LOOK)


def cork(position, radius, blueprint, material):
    """The pink bubble stuck in a hole in the ground: the water rolls over it while it stays, and
    a pop opens the hole. Empty to look at: its few drops of `blueprint` stay out of sight."""
    c = bubble("Cork", position, radius, blueprint, material, "Materials/Water/BubbleWater",
               speed=1.0)
    c["children"] = [k for k in c["children"] if k["name"] != "Water Inside"]
    return c


def pit(x0, x1, floor_y, drain_y, floor_height=3.0):
    """Below a hole in the ground, from x0 to x1: a dirt column standing on the hill (centred at
    `floor_y`, `floor_height` tall), with a drain lying at `drain_y` that takes the water away."""
    return {"name": "Pit", "children": [
        box_wall("Pit Floor", ((x0 + x1) / 2, floor_y), (x1 - x0, floor_height),
                 "Materials/Ground/Dirt"),
        box_wall("Drain", ((x0 + x1) / 2, drain_y), (x1 - x0 - 0.2, 0.16), "Materials/Water/Drain",
                 depth=0.8, tag="WaterDestroy", trigger=True)]}


def drain_post(x, foot, top, width, grate):
    """A post standing on the hill at `foot` up to `top`, `width` across, whose top `grate` is a
    drain: water that runs onto it is lost. (Standing on the hill below, it never hangs when the
    ground over it is lifted.)"""
    post_top = top - grate
    return {"name": "Drain Post", "children": [
        box_wall("Post", (x, (foot + post_top) / 2), (width - 0.1, post_top - foot),
                 "Materials/Water/TankRim"),
        box_wall("Grate", (x, post_top + grate / 2), (width, grate),
                 "Materials/Water/Drain", depth=0.8, tag="WaterDestroy", trigger=True)]}


def drain_tank(inner, wall):
    """A tank round `inner` ((x0, y0), (x1, y1)) with walls `wall` thick, its whole floor a
    drain: the water poured into it is lost."""
    (x0, _), (x1, _) = inner
    return tank("Drain Tank", inner[0], inner[1], wall, "Materials/Water/TankRim",
                "Materials/Water/TankPane", drain=(x0, x1), drain_material="Materials/Water/Drain")


def turning_pipe(pivot, start, angles, blueprint, speed, width, seed, switch, switch_radius,
                 switch_material, turn_time):
    """A brass pipe turning about `pivot`, fed from above by a fixed steel pipe, that pours
    `blueprint` from its spout at `speed` and `width`; it starts turned `start` degrees, and each
    tap on the switch at `switch` turns it in `turn_time` seconds to the next of `angles`. A rod
    joins the switch to the pipe, so the two read as one machine. It carries its own phone
    tuning: kept apart from the level's water object, it pours the same on every screen."""
    x, y = pivot
    rod_length = math.dist(switch, pivot) - 0.3
    rod_angle = math.degrees(math.atan2(switch[1] - y, switch[0] - x))
    return {"name": "Pipe Prop", "position": [x, y, 0], "children": [
        mesh("Feed", "Cylinder", "Materials/Props/Steel", (0, 1.6, 0.1), (0.55, 3.2, 0.55)),
        {"name": "Pipe", "rotation": [0, 0, start], "components": [
            {"type": "PipeRotate", "rotationDuration": turn_time}], "children": [
            mesh("Joint", "Sphere", "Materials/Props/Brass", (0, 0, 0), (0.85, 0.85, 0.85)),
            mesh("Barrel", "Cylinder", "Materials/Props/Brass", (0.55, 0, 0), (0.6, 1.1, 0.6),
                 rotation=(0, 0, 90)),
            {"name": "Spout", "position": [1.1, 0, 0], "components": [
                {"type": "FluidEmitter", "blueprint": blueprint, "speed": speed,
                 "width": width, "randomVelocity": 0.05, "seed": seed},
                phone_tuning(blueprint, speed, 0.05),
                {"type": "Emitter"}]}]},
        mesh("Switch", "Sphere", switch_material,
             (switch[0] - x, switch[1] - y, 0), (2 * switch_radius,) * 3, tag="PipeSwitch",
             extra=[{"type": "SphereCollider", "radius": 0.5},
                    {"type": "PipeRotationSwitch", "angles": list(angles),
                     "punchForce": [0.35, 0.35, 0.35], "punchDuration": 0.3}]),
        mesh("Rod", "Box", "Materials/Props/Steel",
             ((switch[0] - x) / 2, (switch[1] - y) / 2, 0.15), (rod_length, 0.14, 0.14),
             rotation=(0, 0, rod_angle)),
    ]}
