#!/usr/bin/env python3
"""Writes the scene files that are described in code:

    python3 tools/make_scenes.py [--out DIR] [--force]

into assets/Scenes of the repository (or of DIR). A scene edited since it was written (its
"generated" fingerprint no longer matches) is left as it is unless --force is given; see
tools/make_levels.py."""
import os
import sys

import content_json
from scene_parts import (bubble, camera, camera_rig, ground_spline, mesh, spline_icons, tank,
                         touch_control)


def drag_test():
    return {"name": "DragTest", "objects": [
        camera(),
        mesh("Backdrop Hill", "Sphere", "Materials/Ground/Grass", (-4, -9, 8), (26, 12, 4)),
        {"name": "Ground", "children": [
            ground_spline("Spline A", [(9, 3), (7, 2.5), (5, 2), (3, 1.8)]),
            ground_spline("Spline B", [(3, 1.8), (1, 0.5), (-1, 0), (-3, 0), (-5, 0.5)],
                          connected_to="Ground/Spline A"),
            ground_spline("Spline C", [(-6, -1), (-8, -1.5), (-10, -1)]),
        ]},
        spline_icons(),
        {"name": "Goal", "position": [13, 0, 0]},
        touch_control(immovable=[0]),
        {"name": "Pipe Prop", "position": [-8.5, 4.5, 0], "children": [
            mesh("Pipe", "Cylinder", "Materials/Props/Steel", (0, 0, 0), (0.6, 1.6, 0.6),
                 extra=[{"type": "PipeRotate", "rotationDuration": 0.8}]),
            mesh("Pipe Switch", "Sphere", "Materials/Props/Brass", (1.6, -0.6, 0), (0.7, 0.7, 0.7),
                 tag="PipeSwitch",
                 extra=[{"type": "SphereCollider", "radius": 0.5},
                        {"type": "PipeRotationSwitch", "angles": [90, 0], "punchForce": [0.3, 0.3, 0.3],
                         "punchDuration": 0.25}]),
        ]},
        mesh("Water Wheel", "Cylinder", "Materials/Props/Brass", (6, 5.5, 0.5), (1.8, 0.2, 1.8),
             rotation=(90, 0, 0), extra=[{"type": "WaterWheel", "duration": 4}]),
        mesh("Pushed Ball", "Sphere", "Materials/Props/Steel", (-1, 2.5, 0), (0.6, 0.6, 0.6),
             extra=[{"type": "SphereCollider", "radius": 0.5},
                    {"type": "Rigidbody", "mass": 1.0},
                    {"type": "AddForce", "force": [-900, 200, 0], "delay": 0.5}]),
    ]}


def fluid_test():
    """Water from a spout runs down a ground spline that can be dragged, into a tank with a drain;
    a bubble above the tank holds more water until it is tapped, and the camera follows the
    water."""
    water = "Settings/Blueprints/Water"
    return {"name": "FluidTest", "objects": [
        camera(position=(0.5, 0.8, -15.5), background=(0.56, 0.83, 0.98, 1)),
        mesh("Sun", "Sphere", "Materials/Water/Sun", (-9.5, 7.5, 14), (3, 3, 3)),
        mesh("Cloud A", "Sphere", "Materials/Water/Cloud", (-3, 7, 12), (4.5, 1.3, 1)),
        mesh("Cloud B", "Sphere", "Materials/Water/Cloud", (8, 8, 12), (5.5, 1.5, 1)),
        mesh("Backdrop Hill", "Sphere", "Materials/Ground/Grass", (-2, -10, 10), (34, 13, 4)),
        {"name": "Ground", "children": [
            ground_spline("Slide", [(2.6, 0.9), (0, 1.5), (-3, 2.5), (-6, 3.6), (-8.6, 4.1)]),
        ]},
        spline_icons(),
        {"name": "Goal", "position": [6.6, 0, 0]},
        touch_control(immovable=[0]),
        tank("Tank", (2.0, -3.4), (7.0, 0.2), 0.3, "Materials/Water/TankRim",
             "Materials/Water/TankPane", drain=(2.0, 2.9), drain_material="Materials/Water/Drain"),
        {"name": "Water", "components": [
            {"type": "FluidSolver"},
            {"type": "WaterCollision"},
            {"type": "FluidUpdater", "substeps": 4},
            {"type": "BlueprintMobileBuild", "settings": "Settings/GameSettings"},
            {"type": "FluidRenderer", "color": [0.12, 0.52, 0.98, 1],
             "edgeColor": [0.72, 0.93, 1.0, 1], "opacity": 0.88, "splatRadius": 2.5, "streak": 0.035,
             "threshold": 0.4, "edgeWidth": 0.25, "halfResolution": False}],
         "children": [
            {"name": "Spout", "position": [-5.8, 5.8, 0], "rotation": [0, 0, -35], "components": [
                {"type": "FluidEmitter", "blueprint": water, "speed": 3.5, "width": 0.6,
                 "randomVelocity": 0.05, "seed": 3},
                {"type": "EmitterPhoneTuning", "blueprint": water + " Mobile", "speed": 3.5,
                 "randomVelocity": 0.05},
                {"type": "Emitter"}], "children": [
                mesh("Pipe", "Cylinder", "Materials/Props/Brass", (-0.5, 0, 0), (0.7, 1.1, 0.7),
                     rotation=(0, 0, 90))]},
            bubble("Bubble", (4.6, 4.2, 0), 0.75, "Settings/Blueprints/BubbleWater",
                   "Materials/Water/Bubble", "Materials/Water/BubbleWater", speed=4.0, width=0.4),
        ]},
        camera_rig(play=(0.5, 0.8, -15.5), goal=(4.5, -0.8, -10), end=(2, 0.8, -17),
                   follow={"distanceBeforeMove": 1.5, "followSpeedX": 0.8, "followSpeedY": 0.3,
                           "XPosOffset": 1.5, "YPosOffset": -0.5, "XPosMax": 0.0,
                           "boxSize": [40, 30, 1]}),
    ]}


def ui(name, anchor_min, anchor_max, position=(0, 0), size=(0, 0), pivot=(0.5, 0.5), components=(),
       children=()):
    return {"name": name, "ui": {"anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
                                 "pivot": list(pivot), "anchoredPosition": list(position),
                                 "sizeDelta": list(size)},
            "components": list(components), "children": list(children)}


# Texts over the sky wear a dark outline so they read against it.
LABEL_OUTLINE = {"outlineColor": [0.04, 0.12, 0.28, 1], "outlineWidth": 3}


def loading():
    return {"name": "Loading", "objects": [
        camera(background=(0.36, 0.66, 0.9, 1)),
        mesh("Hill", "Sphere", "Materials/Ground/Grass", (0, -9, 6), (30, 12, 4)),
        {"name": "Canvas", "ui": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
         "components": [{"type": "Canvas"}], "children": [
            # Above the hill's top (about a third of the way up, whatever the screen's shape,
            # since the view's height is what the lens fixes), white with a dark outline.
            ui("Title", (0.5, 0.72), (0.5, 0.72), size=(900, 160), components=[
                dict({"type": "Label", "text": "Rivulet", "fontSize": 128, "color": [1, 1, 1, 1]},
                     **LABEL_OUTLINE)]),
            ui("Tagline", (0.5, 0.575), (0.5, 0.575), size=(900, 60), components=[
                dict({"type": "Label", "text": "Lead the water home", "fontSize": 40,
                      "color": [0.9, 0.96, 1, 1]}, **LABEL_OUTLINE)]),
            ui("Bar", (0.5, 0.47), (0.5, 0.47), size=(520, 28), components=[
                {"type": "Image", "sprite": "Textures/Panel", "border": 12,
                 "color": [0.1, 0.25, 0.45, 0.55]}], children=[
                ui("Fill", (0, 0), (0, 1), components=[
                    {"type": "Image", "sprite": "Textures/Panel", "border": 12,
                     "color": [1, 0.8, 0.25, 1]}])]),
         ]},
        # The analytics back ends are registered here, so the social SDK has finished starting
        # up by the time level 1 reports its start.
        {"name": "Level Loader", "components": [
            {"type": "LevelLoader"}, {"type": "LevelAnalytics"},
            {"type": "LoadingScreen", "levelLoadDelay": 1.0},
            {"type": "LoadingBar", "fill": "Canvas/Bar/Fill"}]},
    ]}


ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def main(args):
    out, force = ROOT, "--force" in args
    args = [a for a in args if a != "--force"]
    if args[:1] == ["--out"]:
        if len(args) < 2:
            sys.exit("make_scenes: --out needs a folder")
        out = args[1]
    os.makedirs(os.path.join(out, "assets", "Scenes"), exist_ok=True)
    for name, scene in (("DragTest", drag_test()), ("FluidTest", fluid_test()),
                        ("Loading", loading())):
        committed = os.path.join(ROOT, "assets", "Scenes", name + ".json")
        if not force and content_json.edited_since_generated(committed):
            print("make_scenes: assets/Scenes/%s.json was edited since it was generated: left as "
                  "it is (--force writes it anew)" % name)
            continue
        content_json.write(os.path.join(out, "assets", "Scenes", name + ".json"),
                           content_json.marked(scene, "tools/make_scenes.py"))


# The levels are written by tools/make_levels.py.
if __name__ == "__main__":
    main(sys.argv[1:])
