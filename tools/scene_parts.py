"""Building blocks for the game's scene files, so levels are described in a few lines and the
JSON stays consistent. Used by tools/make_scenes.py."""


def camera(position=(0, 1, -16), fov=50, background=(0.55, 0.8, 0.95, 1)):
    return {"name": "Main Camera", "tag": "MainCamera", "position": list(position),
            "components": [{"type": "Camera", "fieldOfView": fov, "background": list(background)}]}


def ground_spline(name, points, connected_to=None, settings="Settings/GameSettings"):
    """A ground spline through `points` (x decreasing), with its collider chain, quads, joint
    and guide line. `connected_to` names the spline (path) whose last point this one starts on."""
    components = [
        {"type": "Spline", "smoothTangents": True,
         "localPoints": [{"position": [x, y, 0], "normal": [0, 1, 0]} for x, y in points]},
        {"type": "SplinePositioner"},
        {"type": "SplineCollider", "offsetY": -0.25, "thickness": 1.0, "width": 0.5, "length": 1.0},
        # The first quad is placed lower than the rest (by the collider's offset and a little
        # more); its own template lifts its blocks back into line.
        {"type": "GroundQuads", "quad": "Prefabs/Ground/Quad",
         "quadZero": "Prefabs/Ground/Quad Zero", "quadOne": "Prefabs/Ground/Quad", "quadEnd": "Prefabs/Ground/End", "offsetY": 0.0},
    ]
    if connected_to:
        components.append({"type": "SplineGround", "connectedSpline": connected_to})
    return {"name": name, "components": components,
            "children": [{"name": "Guide", "components": [
                {"type": "SplineLines", "settings": settings, "line": "Prefabs/Spline/Line"}]}]}


def touch_control(goal="Goal", immovable=(), mode="nearestPoint", settings="Settings/GameSettings"):
    return {"name": "TouchControl", "components": [{
        "type": "TouchControl", "settings": settings, "pointSelection": mode,
        "pointLayer": [8], "ground": "Ground", "goal": goal,
        "immovablePointsIndexes": list(immovable), "_splineIcons": "SplineIcons"}]}


def spline_icons(settings="Settings/GameSettings"):
    return {"name": "SplineIcons", "components": [{
        "type": "SplineIcons", "settings": settings, "splineIcon": "Prefabs/Spline/Handle",
        "lastPointXOffset": 0.0}]}


def mesh(name, shape, material, position, scale=(1, 1, 1), rotation=(0, 0, 0), extra=(), **keys):
    o = {"name": name, "position": list(position), "rotation": list(rotation), "scale": list(scale),
         "components": [{"type": "MeshRenderer", "shape": shape, "material": material}] + list(extra)}
    o.update(keys)
    return o


def box_wall(name, center, size, material, depth=1.0, tag=None, trigger=False):
    """A box the water meets (and the rigid world too), drawn as a box mesh of the same size in
    the plane z = 0; `depth` is its size toward the camera."""
    o = mesh(name, "Box", material, (center[0], center[1], 0), (size[0], size[1], depth),
             extra=[{"type": "BoxCollider", "size": [1, 1, 1], "isTrigger": trigger},
                    {"type": "FluidCollider"}])
    if tag:
        o["tag"] = tag
    return o


def tank(name, inner_min, inner_max, wall, rim_material, pane_material, drain=None,
         drain_material=None):
    """A glass-like tank open at the top: floor and side walls of `wall` thickness round the
    inside [inner_min, inner_max], a see-through pane behind the water, and optionally a drain:
    a trigger tagged "WaterDestroy" lying on the floor from drain[0] to drain[1] (x), where the
    water is taken away."""
    (x0, y0), (x1, y1) = inner_min, inner_max
    mid_x, span_x = (x0 + x1) / 2, x1 - x0
    children = [
        box_wall("Floor", (mid_x, y0 - wall / 2), (span_x + 2 * wall, wall), rim_material),
        box_wall("Left Wall", (x0 - wall / 2, (y0 + y1) / 2), (wall, y1 - y0), rim_material),
        box_wall("Right Wall", (x1 + wall / 2, (y0 + y1) / 2), (wall, y1 - y0), rim_material),
        mesh("Back Pane", "Quad", pane_material, (mid_x, (y0 + y1) / 2, 0.45),
             (span_x, y1 - y0, 1)),
    ]
    if drain:
        d0, d1 = drain
        grate = box_wall("Drain", ((d0 + d1) / 2, y0 + 0.08), (d1 - d0, 0.16), drain_material,
                         depth=0.8, tag="WaterDestroy", trigger=True)
        children.append(grate)
    return {"name": name, "children": children}


def camera_rig(play, goal, end, solver="Water", follow=None, settings="Settings/GameSettings",
               fov=50):
    """The three views a level switches between (goal view first, then play, then end); the play
    view follows the water of `solver` with the CameraFollow settings in `follow`."""
    def view(name, position, extra=()):
        return {"name": name, "position": list(position),
                "components": [{"type": "VirtualCamera", "fieldOfView": fov}] + list(extra)}
    follow_component = dict({"type": "CameraFollow", "solver": solver}, **(follow or {}))
    return {"name": "Cameras", "components": [{"type": "CameraSwitch", "settings": settings}],
            "children": [view("Play Camera", play, [follow_component]),
                         view("Goal Camera", goal), view("End Camera", end)]}


def bubble(name, position, radius, blueprint, material, water_material, speed=2.0, width=0.3,
           aim=-90):
    """A bubble holding water back until a tap pops it: a see-through sphere the water meets,
    a little swaying water inside, and a nozzle (off until the pop) aimed `aim` degrees about z
    (-90 pours straight down)."""
    d = 2 * radius
    return {"name": name, "tag": "Bubble", "position": list(position), "scale": [d, d, d],
            "components": [
                {"type": "MeshRenderer", "shape": "Sphere", "material": material},
                {"type": "SphereCollider", "radius": 0.5},
                {"type": "FluidCollider"},
                {"type": "Bubble", "scale": [1.5 * d, 1.5 * d, 1.5 * d], "duration": 0.3}],
            "children": [
                mesh("Water Inside", "Sphere", water_material, (0, 0, 0), (0.62, 0.5, 0.62),
                     extra=[{"type": "BubbleWater", "duration": 1.2, "swayAngle": 20}]),
                {"name": "Nozzle", "rotation": [0, 0, aim], "components": [
                    {"type": "FluidEmitter", "blueprint": blueprint, "speed": speed,
                     "width": width, "emitting": False, "seed": 7},
                    {"type": "EmitterPhoneTuning", "blueprint": blueprint + " Mobile",
                     "speed": speed, "randomVelocity": 0.0},
                    {"type": "Emitter"}]}]}
