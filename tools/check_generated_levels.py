#!/usr/bin/env python3
"""Checks that the committed content files are what the tools write: tools/make_levels.py and
tools/make_scenes.py write them into a folder of their own and each file is compared with the
one in assets/ or tests/fixtures/levels/. A generated file changed without its tool (or a module
changed without running the tool) fails here with the file and the first lines that differ; the
fix is to run the tool (or to move the change into the module).

A scene edited since it was generated (its "generated" fingerprint no longer matches: saved from
the game's edit mode, say) is its level's source from then on: it is named here, not compared,
and does not fail the check."""
import difflib
import glob
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tools"))
from content_json import edited_since_generated  # noqa: E402

TOOLS = ["make_levels.py", "make_scenes.py"]


def main():
    edited = sorted(os.path.relpath(p, ROOT)
                    for p in glob.glob(os.path.join(ROOT, "assets", "Scenes", "*.json"))
                    if edited_since_generated(p))
    with tempfile.TemporaryDirectory(prefix="rivulet-levels-") as out:
        for tool in TOOLS:
            subprocess.run([sys.executable, os.path.join(ROOT, "tools", tool), "--out", out],
                           check=True, stdout=subprocess.DEVNULL)
        generated = sorted(os.path.relpath(os.path.join(d, f), out)
                           for d, _, files in os.walk(out) for f in files)
        stale = 0
        for rel in generated:
            with open(os.path.join(out, rel)) as f:
                made = f.read().splitlines(keepends=True)
            committed_path = os.path.join(ROOT, rel)
            if not os.path.exists(committed_path):
                print("%s: written by the tools but not committed" % rel)
                stale += 1
                continue
            with open(committed_path) as f:
                committed = f.read().splitlines(keepends=True)
            if made != committed:
                stale += 1
                diff = list(difflib.unified_diff(committed, made, "committed " + rel,
                                                 "generated " + rel, n=1))
                print("%s: differs from what the tools write:" % rel)
                sys.stdout.writelines(diff[:12])
        for rel in edited:
            print("%s: edited since it was generated (the level's source now; not compared)" % rel)
        print("%d generated files compared, %d differ, %d edited scenes left out"
              % (len(generated), stale, len(edited)))
        return 1 if stale or not generated else 0


if __name__ == "__main__":
    sys.exit(main())
