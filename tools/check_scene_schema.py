#!/usr/bin/env python3
"""Checks level files against docs/scene-schema.json (what an editor checks as one types).

    python3 tools/check_scene_schema.py FILE_OR_FOLDER...       every .json below, build.json aside
    python3 tools/check_scene_schema.py --expect-problems FOLDER  fails unless some file has one

Prints each problem as FILE: PATH: MESSAGE. Needs the jsonschema module; without it the check
says so and exits with 77 (a skipped test). `rivulet --check-assets` remains the full check: the
schema cannot see references, asset paths or template overrides.
"""
import json
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent


def files_of(paths):
    for p in map(pathlib.Path, paths):
        if p.is_dir():
            yield from sorted(f for f in p.rglob("*.json") if f.name != "build.json")
        else:
            yield p


def main(argv):
    try:
        import jsonschema
    except ImportError:
        print("check_scene_schema: the jsonschema module is not installed; nothing checked")
        return 77
    expect_problems = "--expect-problems" in argv
    paths = [a for a in argv if a != "--expect-problems"]
    schema = json.loads((ROOT / "docs" / "scene-schema.json").read_text())
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(schema)
    checked = problems = 0
    for f in files_of(paths):
        checked += 1
        try:
            data = json.loads(f.read_text())
        except ValueError as e:
            print(f"{f}: not valid JSON ({e})")
            problems += 1
            continue
        for error in validator.iter_errors(data):
            where = "/".join(str(p) for p in error.absolute_path) or "(top)"
            print(f"{f}: {where}: {error.message}")
            problems += 1
    print(f"{checked} files checked, {problems} problems")
    if checked == 0:
        return 1
    return (0 if problems else 1) if expect_problems else (1 if problems else 0)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
