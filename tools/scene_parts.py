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
        {"type": "GroundQuads", "quad": "Prefabs/Ground/Quad", "quadZero": "Prefabs/Ground/Quad",
         "quadOne": "Prefabs/Ground/Quad", "quadEnd": "Prefabs/Ground/End", "offsetY": 0.0},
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
