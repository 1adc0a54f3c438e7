#!/usr/bin/env python3
"""Writes the scene files that are described in code. Run from the repository root:
python3 tools/make_scenes.py"""
import json

from scene_parts import camera, ground_spline, mesh, spline_icons, touch_control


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


def write(path, scene):
    with open(path, "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    write("assets/Scenes/DragTest.json", drag_test())
