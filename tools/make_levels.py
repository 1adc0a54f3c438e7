#!/usr/bin/env python3
"""Writes the goal template, the goal's texts and the levels (tools/levels/level*.py, one module
a level, each with NAME, SCORE (what its solution scores), scene(), solution(camera) and
optionally templates()) with their recorded solutions:

    python3 tools/make_levels.py [--out DIR] [--force] [LevelN ...]   (no names: all of them)

The files go to assets/ and tests/fixtures/levels/ of the repository, or of DIR with --out (a
test writes them to a folder of its own and compares them with the committed ones).

A level's module is its source until its scene file is edited (saved from the game's edit mode,
or changed by hand): the file's "generated" fingerprint then no longer matches, the file is the
level's source from then on, and it is left as it is (its solution is still written, placed by
the edited file's cameras). --force writes the module's scene over it, dropping the edit."""
import glob
import importlib
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "levels"))
import content_json  # noqa: E402
from level_input import PHONE_SCREEN, play_camera  # noqa: E402
from level_parts import GOAL_TEXTS, goal_glass, goal_text  # noqa: E402


ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    content_json.write(path, data)


def level_modules():
    names = sorted(os.path.basename(p)[:-3]
                   for p in glob.glob(os.path.join(os.path.dirname(__file__), "levels",
                                                   "level*.py")))
    return [importlib.import_module(n) for n in names]


def main(args):
    out = ROOT
    force = False
    while args[:1] in (["--out"], ["--force"]):
        if args[0] == "--force":
            force, args = True, args[1:]
            continue
        if len(args) < 2:
            sys.exit("make_levels: --out needs a folder")
        out, args = args[1], args[2:]
    wanted = set(args)
    known = {module.NAME for module in level_modules()}
    if wanted - known:
        sys.exit("make_levels: no level module for %s (known: %s)"
                 % (", ".join(sorted(wanted - known)), ", ".join(sorted(known))))
    assets = os.path.join(out, "assets")
    for module in level_modules():
        if wanted and module.NAME not in wanted:
            continue
        # A level may bring templates of its own (path without ".json" -> content).
        for path, data in getattr(module, "templates", lambda: {})().items():
            write(os.path.join(assets, "%s.json" % path), data)
        scene = content_json.marked(module.scene(), "tools/make_levels.py")
        # Whether the scene was edited is asked of the repository's file, also with --out.
        committed = os.path.join(ROOT, "assets", "Scenes", "%s.json" % module.NAME)
        if not force and content_json.edited_since_generated(committed):
            print("make_levels: assets/Scenes/%s.json was edited since it was generated: left as "
                  "it is (--force writes %s over it)"
                  % (module.NAME, os.path.relpath(module.__file__, ROOT)))
            scene = content_json.read(committed)
        else:
            write(os.path.join(assets, "Scenes", "%s.json" % module.NAME), scene)
        lines = ["# A solution of %s: pointer events replayed by the level tests." % module.NAME]
        # The score the level test expects the solution to reach (a level without one fails it).
        if hasattr(module, "SCORE"):
            lines.append("# score %d" % module.SCORE)
        lines += module.solution(play_camera(scene))
        fixture = os.path.join(out, "tests", "fixtures", "levels", "%s.txt" % module.NAME)
        os.makedirs(os.path.dirname(fixture), exist_ok=True)
        with open(fixture, "w") as f:
            f.write("\n".join(lines) + "\n")
        # The same moves on an upright phone, with the phone set-up (its lighter water may need
        # moves of its own: a level says so with phone_solution()).
        phone = getattr(module, "phone_solution", module.solution)
        lines = ["# A solution of %s on an upright %dx%d phone with the phone set-up." %
                 ((module.NAME,) + PHONE_SCREEN)]
        if hasattr(module, "PHONE_SCORE"):
            lines.append("# score %d" % module.PHONE_SCORE)
        lines += phone(play_camera(scene, PHONE_SCREEN))
        fixture = os.path.join(out, "tests", "fixtures", "levels", "phone", "%s.txt" % module.NAME)
        os.makedirs(os.path.dirname(fixture), exist_ok=True)
        with open(fixture, "w") as f:
            f.write("\n".join(lines) + "\n")
    write(os.path.join(assets, "Prefabs", "Goal", "Glass.json"), goal_glass())
    for level in range(len(GOAL_TEXTS)):
        write(os.path.join(assets, "Prefabs", "Goal", "Text %d.json" % level), goal_text(level))


if __name__ == "__main__":
    main(sys.argv[1:])
