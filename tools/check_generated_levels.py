#!/usr/bin/env python3
"""Checks that the committed level files are what tools/make_levels.py writes: it writes them
into a folder of its own and compares each file with the one in assets/ or
tests/fixtures/levels/. A hand edit of a generated file, or a level module changed without
running the generator, fails here with the file and the first line that differs; the fix is
`python3 tools/make_levels.py` (or moving the hand edit into the level's module)."""
import difflib
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def main():
    with tempfile.TemporaryDirectory(prefix="rivulet-levels-") as out:
        subprocess.run([sys.executable, os.path.join(ROOT, "tools", "make_levels.py"), "--out", out],
                       check=True)
        generated = sorted(os.path.relpath(os.path.join(d, f), out)
                           for d, _, files in os.walk(out) for f in files)
        stale = 0
        for rel in generated:
            with open(os.path.join(out, rel)) as f:
                made = f.read().splitlines(keepends=True)
            committed_path = os.path.join(ROOT, rel)
            if not os.path.exists(committed_path):
                print("%s: written by make_levels.py but not committed" % rel)
                stale += 1
                continue
            with open(committed_path) as f:
                committed = f.read().splitlines(keepends=True)
            if made != committed:
                stale += 1
                diff = list(difflib.unified_diff(committed, made, "committed " + rel,
                                                 "generated " + rel, n=1))
                print("%s: differs from what make_levels.py writes:" % rel)
                sys.stdout.writelines(diff[:12])
        print("%d generated files compared, %d differ" % (len(generated), stale))
        return 1 if stale or not generated else 0


if __name__ == "__main__":
    sys.exit(main())
