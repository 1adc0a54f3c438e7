#!/usr/bin/env python3
"""Draws the levels' pictures in docs/levels/ (desktop, 1280x720) and docs/levels/phone/ (an
upright 390x844 phone with the phone set-up): each level of the build list played headless with
its recorded solution, drawn a few seconds after the solution's last move, while the water runs
to the glass.

    python3 tools/level_pictures.py [--game build/rivulet] [--after SECONDS] [LevelN ...]

Without names it draws every level of assets/build.json."""
import argparse
import json
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PHONE = (390, 844)


def last_frame(solution):
    """The frame of the solution's last event (0 for a solution without any)."""
    last = 0
    with open(solution) as f:
        for line in f:
            words = line.split()
            if words and not line.startswith("#") and words[0].isdigit():
                last = max(last, int(words[0]))
    return last


def draw(game, index, solution, picture, after, phone):
    frame = last_frame(solution) + int(after * 60)
    command = [game, "--headless", "--start", str(index), "--input", solution,
               "--screenshot", picture, "--screenshot-frame", str(frame)]
    if phone:
        command += ["--size", "%dx%d" % PHONE,
                    "--override", "Settings/GameSettings:mobileBuild=true"]
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit("level_pictures: %s failed:\n%s" % (" ".join(command), result.stderr[-2000:]))
    print("%s (frame %d)" % (os.path.relpath(picture, ROOT), frame))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", default=os.path.join(ROOT, "build", "rivulet"))
    parser.add_argument("--after", type=float, default=3.0,
                        help="seconds after the solution's last move (default 3)")
    parser.add_argument("levels", nargs="*")
    args = parser.parse_args()
    with open(os.path.join(ROOT, "assets", "build.json")) as f:
        scenes = json.load(f)["scenes"]
    levels = {s.split("/")[-1]: i for i, s in enumerate(scenes) if s.startswith("Scenes/Level")}
    unknown = [name for name in args.levels if name not in levels]
    if unknown:
        sys.exit("level_pictures: not in the build list: %s" % ", ".join(unknown))
    fixtures = os.path.join(ROOT, "tests", "fixtures", "levels")
    for name in args.levels or sorted(levels, key=levels.get):
        draw(args.game, levels[name], os.path.join(fixtures, name + ".txt"),
             os.path.join(ROOT, "docs", "levels", name + ".png"), args.after, False)
        draw(args.game, levels[name], os.path.join(fixtures, "phone", name + ".txt"),
             os.path.join(ROOT, "docs", "levels", "phone", name + ".png"), args.after, True)


if __name__ == "__main__":
    main()
